#include "stubs.h"

#include <map>

#include "stub_log.h"

namespace vuv::stub {
namespace {

struct Log {
  std::map<std::string, ZQStatus> results;
  std::vector<std::string> calls;
};

Log& TheLog() {
  static Log log;
  return log;
}

}  // namespace

namespace detail {

ZQStatus Called(const std::string& name, const std::string& argument) {
  Log& log = TheLog();
  log.calls.push_back(argument.empty() ? name : name + "(" + argument + ")");
  auto it = log.results.find(name);
  return it == log.results.end() ? vuv::status::kOk : it->second;
}

Store& Stored() {
  static Store store;
  return store;
}

}  // namespace detail

ScreenGeometry& Geometry() { return detail::Stored().geometry; }
std::vector<std::string>& Calls() { return TheLog().calls; }
void FailWith(const std::string& name, ZQStatus status) { TheLog().results[name] = status; }

void Reset() {
  TheLog() = Log{};
  detail::Stored() = detail::Store{};
}

const std::array<std::array<std::uint8_t, 3>, 256>& ColourTable() {
  static const auto table = [] {
    std::array<std::array<std::uint8_t, 3>, 256> t{};
    auto level = [](int d) { return static_cast<std::uint8_t>(255 - 51 * d); };
    for (int id = 0; id < 215; ++id) {
      int h = id / 108, j = id % 108, red = j / 18, k = j % 18, blue = 3 * h + k / 6, green = k % 6;
      t[id] = {level(red), level(green), level(blue)};
    }
    const std::uint8_t greys[10] = {0x11, 0x22, 0x44, 0x55, 0x77, 0x88, 0xAA, 0xBB, 0xDD, 0xEE};
    for (int i = 0; i < 10; ++i) t[215 + i] = {greys[i], greys[i], greys[i]};
    t[225] = {0xC0, 0xC0, 0xC0};
    t[226] = {0x80, 0, 0};
    t[227] = {0x80, 0, 0x80};
    t[228] = {0, 0x80, 0};
    t[229] = {0, 0x80, 0x80};
    for (int id = 230; id < 255; ++id) t[id] = {0, 0, 1};
    t[255] = {0, 0, 0};
    return t;
  }();
  return table;
}

}  // namespace vuv::stub
