// The blob ids, menus and commands of the menu demo, shared by its program
// and the generator of its blob sets (the menu source names the same ids).
#pragma once

#include <cstdint>

namespace menudemo {

constexpr std::uint16_t kFont = 1000;
constexpr std::uint16_t kButton = 1200, kButtonPressed = 1201;
constexpr std::uint16_t kFrame[8] = {1210, 1211, 1212, 1213, 1214, 1215, 1216, 1217};
constexpr std::uint16_t kArrows[2] = {1220, 1221};
constexpr std::uint16_t kSeparator = 1230;

constexpr std::uint16_t kSoftKeys = 300;
constexpr std::uint16_t kOpenForm = 912;  // the command that opens the demo's form

}  // namespace menudemo
