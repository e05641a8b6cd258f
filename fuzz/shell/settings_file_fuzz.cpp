// The settings database file's reader on arbitrary bytes. Whatever it takes
// must write out and read back to the same header, blocks and records.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "settings_file.h"

using vuv::settings::FileBlock;
using vuv::settings::FileRecord;

bool Same(const FileBlock& a, const FileBlock& b) {
  return a.size == b.size && (a.size == 0 || std::memcmp(a.data, b.data, a.size) == 0);
}
using vuv::settings::ParsedFile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of exactly the input's size, so any read past it is caught.
  std::vector<std::uint8_t> bytes(data, data + size);
  ParsedFile parsed;
  if (vuv::settings::ParseSettingsFile(bytes.data(), bytes.size(), parsed) != 0) return 0;
  std::vector<std::uint8_t> written =
      vuv::settings::EncodeSettingsHead(parsed.header, parsed.appInfo.size, parsed.sortInfo.size, parsed.records);
  if (written.empty()) std::abort();  // what was read always fits
  for (const FileBlock* b : {&parsed.appInfo, &parsed.sortInfo})
    written.insert(written.end(), b->data, b->data + b->size);
  for (const FileRecord& r : parsed.records) written.insert(written.end(), r.data, r.data + r.size);
  ParsedFile reread;
  if (vuv::settings::ParseSettingsFile(written.data(), written.size(), reread) != 0) std::abort();
  if (std::memcmp(&reread.header.name, &parsed.header.name, sizeof parsed.header.name) != 0 ||
      reread.header.creator != parsed.header.creator || reread.records.size() != parsed.records.size() ||
      !Same(reread.appInfo, parsed.appInfo) || !Same(reread.sortInfo, parsed.sortInfo))
    std::abort();
  for (std::size_t i = 0; i < parsed.records.size(); ++i) {
    const FileRecord& a = parsed.records[i];
    const FileRecord& b = reread.records[i];
    if (a.type != b.type || a.id != b.id || a.size != b.size || (a.size && std::memcmp(a.data, b.data, a.size)))
      std::abort();
  }
  return 0;
}
