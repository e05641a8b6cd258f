// Fixed-size fields at a byte offset, with the byte order in the name: the
// settings database and the resource-id list are big-endian, the engine's
// own records little-endian. Callers check the bounds first.
#pragma once

#include <cstdint>

namespace vuv::shell {

inline std::uint16_t ReadU16BE(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }
inline std::uint32_t ReadU32BE(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}
inline void WriteU16BE(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 8);
  p[1] = static_cast<std::uint8_t>(v);
}
inline void WriteU32BE(std::uint8_t* p, std::uint32_t v) {
  WriteU16BE(p, static_cast<std::uint16_t>(v >> 16));
  WriteU16BE(p + 2, static_cast<std::uint16_t>(v));
}

inline std::uint16_t ReadU16LE(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
inline std::uint32_t ReadU32LE(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(ReadU16LE(p)) | static_cast<std::uint32_t>(ReadU16LE(p + 2)) << 16;
}
inline void WriteU16LE(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void WriteU32LE(std::uint8_t* p, std::uint32_t v) {
  WriteU16LE(p, static_cast<std::uint16_t>(v));
  WriteU16LE(p + 2, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace vuv::shell
