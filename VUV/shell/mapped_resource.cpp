// Resource handles, the mapping of logical ids through the resource-id list,
// and the per-language texts.
#include "vuv/mapped_resource.h"

#include <new>

#include "ce/resources.h"
#include "resource_list.h"
#include "resource_text.h"
#include "vuv/app.h"
#include "vuv/system.h"

namespace {

constexpr int kStringCapacity = 1024;
// Passed to getMappedID as mode or language, it stands for the current graphics mode or UI
// language.
constexpr std::uint16_t kCurrent = 0xFFFF;
constexpr std::uint16_t kResourceListNumber = 1;

// Until SetCurrentGraphicsMode is called the mode is 0xFFFF. The list's mode fields are read as
// signed, so none equals 65535 and only records with mode 0 match.
std::uint16_t& GraphicsMode() {
  static std::uint16_t mode = 0xFFFF;
  return mode;
}

struct TypeName {
  char16_t text[5];
};

// The tag's high byte becomes the first character: 0x41424344 gives "ABCD". The fifth character
// stays zero from the initialisation and ends the name.
TypeName NameOf(std::uint32_t tag) {
  TypeName name{};
  for (int i = 0; i < 4; ++i) name.text[i] = static_cast<char16_t>((tag >> (24 - 8 * i)) & 0xFF);
  return name;
}

}  // namespace

// Forgets the data without freeing it; release() is the call for an object that may own a buffer.
void ZQMappedResource::init() {
  data_ = nullptr;
  owned_ = 0;
  size_ = 0;
}

// Only loadString's buffer is owned and deleted here. Bytes from loadNamed belong to the module's
// resources and are merely forgotten.
void ZQMappedResource::release() {
  if (data_ && owned_) delete[] static_cast<const char16_t*>(data_);
  init();
}

// The old data is released before the search, so a pointer from an earlier load of a string is
// dead even when this load fails.
const void* ZQMappedResource::loadNamed(const char16_t* type, const char16_t* name) {
  release();
  ce::HINSTANCE instance = ZQGetInstance();
  ce::HRSRC found = ce::FindResource(instance, name, type);
  if (!found) return nullptr;
  const void* bytes = ce::LockResource(ce::LoadResource(instance, found));
  if (!bytes) return nullptr;
  data_ = bytes;
  size_ = ce::SizeofResource(instance, found);
  return data_;
}

const void* ZQMappedResource::load(std::uint32_t tag, std::uint16_t number) {
  // No numbered resource has number 0 (it would read as a null name).
  if (number == 0) {
    release();
    return nullptr;
  }
  // The temporary TypeName lives until the end of this full expression, so its text stays valid
  // throughout loadNamed.
  return loadNamed(NameOf(tag).text, ce::MAKEINTRESOURCE(number));
}

const void* ZQMappedResource::loadMapped(std::uint32_t tag, std::uint16_t logicalId) {
  std::int16_t number = getMappedID(tag, logicalId, kCurrent, kCurrent);
  // Besides -1 for no mapping, this turns away resource numbers of 32768 and above, which read as
  // negative.
  if (number < 0) {
    release();
    return nullptr;
  }
  return load(tag, static_cast<std::uint16_t>(number));
}

std::int16_t ZQMappedResource::getMappedID(std::uint32_t tag, std::uint16_t logicalId, std::uint16_t mode,
                                           std::uint16_t language) {
  if (mode == kCurrent) mode = ZQGetGraphicsMode();
  if (language == kCurrent) language = ZQGetUILanguage();
  // The list goes into a local object, leaving this object's data alone. It is loaded by its fixed
  // number, since loadMapped would call back into this method.
  ZQMappedResource list;
  if (!list.load(vuv::kTagResourceList, kResourceListNumber)) {
    ZQTrace(vuv::trace::kError,
            "ZQMappedResource::getMappedID(type '%lx, id %hu, mode %hu, lang %hx): kRIL resource not found",
            static_cast<unsigned long>(tag), logicalId, mode, language);
    return -1;
  }
  std::int16_t number = vuv::shell::FindResourceMapping(static_cast<const std::uint8_t*>(list.data()), list.size(), tag,
                                                        logicalId, mode, language);
  if (number == -1) {
    ZQTrace(vuv::trace::kError,
            "ZQMappedResource::getMappedID(type '%lx, id %hu, mode %hu, lang %hx): resource mapping not found",
            static_cast<unsigned long>(tag), logicalId, mode, language);
  } else {
    ZQTrace(vuv::trace::kInfo, "ZQMappedResource::getMappedID: resource mapped to id %hd", number);
  }
  return number;
}

const char16_t* ZQMappedResource::loadString(std::uint16_t id) {
  release();
  auto* buffer = new (std::nothrow) char16_t[kStringCapacity];
  if (!buffer) return nullptr;
  int length = ce::LoadString(ZQGetInstance(), id, buffer, kStringCapacity);
  if (length <= 0) {
    delete[] buffer;
    return nullptr;
  }
  data_ = buffer;
  owned_ = 1;
  // The size is in bytes and leaves out the terminator: 5 characters give 10.
  size_ = static_cast<std::uint32_t>(length) * sizeof(char16_t);
  return buffer;
}

std::uint16_t ZQGetGraphicsMode() { return GraphicsMode(); }
void vuv::SetCurrentGraphicsMode(std::uint16_t mode) { GraphicsMode() = mode; }

int ZQGetResourceString(std::uint16_t logicalId, char16_t* destination, std::uint32_t capacity) {
  // DecodeResourceText subtracts 1 from the capacity, so 0 must not reach it. On either failure
  // the destination is left untouched.
  if (capacity == 0) return 0;
  ZQMappedResource text;
  if (!text.loadMapped(vuv::kTagText, logicalId)) return 0;
  vuv::shell::DecodeResourceText(static_cast<const std::uint8_t*>(text.data()), text.size(), destination, capacity);
  return 1;
}

// A missing text and an empty one both answer 0. The terminator is not counted, so a buffer for
// ZQGetResourceString needs one character more.
std::uint32_t ZQGetResourceStringLength(std::uint16_t logicalId) {
  ZQMappedResource text;
  if (!text.loadMapped(vuv::kTagText, logicalId)) return 0;
  return static_cast<std::uint32_t>(
      vuv::shell::ResourceTextLength(static_cast<const std::uint8_t*>(text.data()), text.size()));
}

int ZQGetStringResourceLength(std::uint16_t id) {
  char16_t buffer[kStringCapacity];
  return ce::LoadString(ZQGetInstance(), id, buffer, kStringCapacity);
}

// Answers whether any text was loaded, not its length: an empty string counts as missing, and the
// capacity is in characters.
int ZQLoadStringResource(std::uint16_t id, char16_t* destination, int capacity) {
  if (!destination || capacity < 1) return 0;
  return ce::LoadString(ZQGetInstance(), id, destination, capacity) > 0 ? 1 : 0;
}
