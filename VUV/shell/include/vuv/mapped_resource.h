// The program's resources as the engine reaches them: by four-character type
// tag and number, or by a logical id that the resource-id list (kRIL) maps to
// a number for the current graphics mode and UI language; and the
// per-language texts (kSTR), Windows-1252 with a zero byte at the end.
#pragma once

#include <cstdint>

namespace vuv {

// A type tag: four ASCII characters, the first in the high byte.
constexpr std::uint32_t ResourceTag(const char (&name)[5]) {
  return static_cast<std::uint32_t>(static_cast<std::uint8_t>(name[0])) << 24 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(name[1])) << 16 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(name[2])) << 8 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(name[3]));
}
constexpr std::uint32_t kTagResourceList = ResourceTag("kRIL");
constexpr std::uint32_t kTagText = ResourceTag("kSTR");

}  // namespace vuv

// A handle on one resource, usually on the caller's stack. Resources are
// used in place and stay valid for the whole run; only a string loaded by
// loadString is a buffer of the handle's own, freed by release.
class ZQMappedResource {
 public:
  ZQMappedResource() = default;
  ~ZQMappedResource() { destroy(); }
  ZQMappedResource(const ZQMappedResource&) = delete;
  ZQMappedResource& operator=(const ZQMappedResource&) = delete;

  void init();  // empty, owning nothing
  void destroy() { release(); }
  void release();  // frees an owned buffer; empty afterwards

  // The resource of this tag and number; null (and empty) when it does not
  // exist.
  const void* load(std::uint32_t tag, std::uint16_t number);
  // The same by type name and resource name (each may be a number made with
  // MAKEINTRESOURCE).
  const void* loadNamed(const char16_t* type, const char16_t* name);
  // The resource the list maps this logical id to for the current graphics
  // mode and UI language; null when nothing is mapped.
  const void* loadMapped(std::uint32_t tag, std::uint16_t logicalId);
  // STRING `id` into a buffer of 1024 characters of the handle's own (at
  // most 1023 and a terminator); null, and empty, when missing or empty.
  const char16_t* loadString(std::uint16_t id);

  // The number the list's first matching record gives: a record matches when
  // its tag and logical id are these, its mode is `mode` or 0 (any), and its
  // language is `language` or 0 (any). 0xFFFF stands for the current mode
  // (ZQGetGraphicsMode) or language (ZQGetUILanguage). Record fields of 32768
  // and above never match. -1 when nothing matches or there is no usable
  // list (kRIL 1: version 2, records of at least 12 bytes, all inside it).
  static std::int16_t getMappedID(std::uint32_t tag, std::uint16_t logicalId, std::uint16_t mode,
                                  std::uint16_t language);

  const void* data() const { return data_; }
  std::uint32_t size() const { return size_; }  // bytes; for a string, those of its characters
  bool owned() const { return owned_ != 0; }

 private:
  const void* data_ = nullptr;
  std::uint8_t owned_ = 0;
  std::uint32_t size_ = 0;
};

// The current graphics mode, as resource lookups see it: 0xFFFF (none) until
// the screen layer chooses one, so that only records for any mode match.
std::uint16_t ZQGetGraphicsMode();

namespace vuv {
// Called by the screen layer when it sets or forgets the graphics mode.
void SetCurrentGraphicsMode(std::uint16_t mode);
}  // namespace vuv

// The kSTR text the logical id maps to (current mode and language), as UTF-16
// in `destination`: at most capacity - 1 characters, always terminated. 1; 0
// with the destination untouched when the mapping or the resource is
// missing, or the capacity is 0.
int ZQGetResourceString(std::uint16_t logicalId, char16_t* destination, std::uint32_t capacity);
// The bytes of that text before its zero byte (or the resource's end); 0
// when missing.
std::uint32_t ZQGetResourceStringLength(std::uint16_t logicalId);
// The length of STRING `id` as a buffer of 1024 characters holds it (at most
// 1023); 0 when missing.
int ZQGetStringResourceLength(std::uint16_t id);
// STRING `id` into `destination` (at most capacity - 1 characters and a
// terminator); 1 when at least one character was loaded, else 0.
int ZQLoadStringResource(std::uint16_t id, char16_t* destination, int capacity);
