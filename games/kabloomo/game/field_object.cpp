/*
 * Converts a field object to and from its 88-byte little-endian record, and reads and writes the
 * kind-specific bytes inside it. Both conversions run the same walk over fields and offsets, so
 * they cannot disagree on the layout. The specific bytes are copied as they are, because the
 * accessors already keep them little-endian in memory.
 */
#include "field_object.h"

#include <cstring>

#include "record_bytes.h"

namespace kabloomo {

namespace {

// Object is const when writing and plain when reading; the Io type sets the direction. A new field
// needs a line here, or it is neither saved nor restored.
template <class Io, class Object>
void WalkFieldObject(Io& io, std::uint32_t base, Object& o) {
  namespace f = field_offset;
  io.field(base + f::kKind, o.kind);
  io.field(base + f::kState, o.state);
  io.field(base + f::kRegionMask, o.regionMask);
  io.field(base + f::kPrevX, o.prevX);
  io.field(base + f::kPrevY, o.prevY);
  io.field(base + f::kX, o.x);
  io.field(base + f::kY, o.y);
  io.field(base + f::kTargetX, o.targetX);
  io.field(base + f::kTargetY, o.targetY);
  io.field(base + f::kWidth, o.width);
  io.field(base + f::kHeight, o.height);
  io.field(base + f::kVx, o.vx);
  io.field(base + f::kVy, o.vy);
  io.field(base + f::kAngle, o.angle);
  for (std::uint32_t i = 0; i < 6; ++i) io.field(base + f::kLinks + 2 * i, o.links[i]);
  io.bytes(base + f::kSpecific, o.specific, sizeof o.specific);
}

}  // namespace

void WriteFieldObject(const FieldObject& object, std::uint8_t* out) {
  // The walk skips reserved bytes 10-11 and 66-67, so this is what makes them 0.
  std::memset(out, 0, kFieldObjectSize);
  detail::LittleEndianWriter io(out);
  WalkFieldObject(io, 0, object);
}

void ReadFieldObject(const std::uint8_t* in, FieldObject* object) {
  *object = FieldObject{};
  detail::LittleEndianReader io(in);
  WalkFieldObject(io, 0, *object);
}

// Offsets count from the record's start, so 72 means specific[4]; four bytes fit only from 68 to
// 84. Bytes 1, 2, 0, 0 give 1 + 2 * 256 = 513 on a host of either byte order.
std::uint32_t SpecificU32(const FieldObject& o, int offset) {
  const std::uint8_t* p = o.specific + (offset - 68);
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t SpecificU16(const FieldObject& o, int offset) {
  const std::uint8_t* p = o.specific + (offset - 68);
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint8_t SpecificU8(const FieldObject& o, int offset) { return o.specific[offset - 68]; }

void SetSpecificU32(FieldObject& o, int offset, std::uint32_t value) {
  std::uint8_t* p = o.specific + (offset - 68);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void SetSpecificU16(FieldObject& o, int offset, std::uint16_t value) {
  std::uint8_t* p = o.specific + (offset - 68);
  p[0] = static_cast<std::uint8_t>(value);
  p[1] = static_cast<std::uint8_t>(value >> 8);
}

void SetSpecificU8(FieldObject& o, int offset, std::uint8_t value) { o.specific[offset - 68] = value; }

}  // namespace kabloomo
