// The engine's result type: a signed 16-bit status, 0 for success and
// negative for an error, passed up unchanged; nothing is thrown.
#pragma once

#include <cstdint>

using ZQStatus = std::int16_t;

namespace vuv::status {

constexpr ZQStatus kOk = 0;
constexpr ZQStatus kFailed = -1;            // failure, not found
constexpr ZQStatus kNoRoom = -2;            // a table or pool is full, or too little memory for the game
constexpr ZQStatus kNoPlane = -3;           // no such plane
constexpr ZQStatus kMissingResource = -5;   // resource missing
constexpr ZQStatus kGraphicsStore = -7;     // the graphics store failed
constexpr ZQStatus kWrongDepth = -8;        // wrong colour depth
constexpr ZQStatus kOutOfMemory = -9;       // out of memory
constexpr ZQStatus kStorageLow = -10;       // storage memory too low
constexpr ZQStatus kAlreadyShown = -11;     // failed, and the failing step has already shown its own alert
constexpr ZQStatus kNoSettingsFile = -12;   // no settings file
constexpr ZQStatus kHighscoreChecksum = -13;  // high-score table checksum mismatch
constexpr ZQStatus kHighscoreRefused = -14;   // high-score table version or encoding not accepted
constexpr ZQStatus kAnotherCopy = -16;      // another copy of the program is running
constexpr ZQStatus kNoScreenMode = -17;     // no usable screen mode
constexpr ZQStatus kUnsupported = -18;      // unsupported format or facility

}  // namespace vuv::status
