// What every source format of the resource compiler works with: the lines of
// one source file, and the build that its resources go into.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bundle.h"

namespace vuvrc {

using ce::bundle::Key;

// Where a resource or a string came from, for messages.
struct Location {
  std::string file;
  int line = 0;
};

// Why a source was refused; `line` counts from 1.
struct Refusal {
  int line = 0;
  std::string reason;
};

struct SourceFile {
  std::filesystem::path path;
  std::string name;                // as shown in messages
  std::vector<std::string> lines;  // without line ends or a leading byte-order mark
};

struct Resource {
  Key type;
  Key name;
  std::vector<std::uint8_t> data;
  Location where;
};

struct StringDef {
  std::u16string text;
  Location where;
};

// A record of the resource-id list (kRIL 1): the list's own source
// (`*.ril`) gives most of them, and formats whose resources are always mapped
// for any mode and language (forms) add theirs. The list is written once the
// whole folder is read.
struct ListRecord {
  std::uint32_t tag = 0;
  unsigned logicalId = 0;
  unsigned number = 0;
  unsigned mode = 0;
  unsigned language = 0;
  Location where;
};

// Everything compiled so far from the folder. STRING texts are gathered from
// every file first, since one block of 16 can draw on several files.
struct Build {
  std::vector<Resource> resources;
  std::map<unsigned, StringDef> strings;
  std::vector<std::filesystem::path> generated;  // files that other build steps wrote
  std::vector<ListRecord> listRecords;
  std::optional<Location> listSource;  // the resource-id list's source, once one was read

  // A file a manifest names: relative to the manifest's folder, else the
  // generated file of that base name. Nothing when neither exists.
  std::optional<std::filesystem::path> Resolve(const SourceFile& manifest, const std::string& path) const;
};

// The whole content of a file; false when it cannot be read.
bool ReadBytes(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes);

// A format compiles one source file into `build`, or refuses it.
using CompileFn = std::optional<Refusal> (*)(const SourceFile& source, Build& build);

// Why the folder as a whole was refused, and where.
struct FolderRefusal {
  Location where;
  std::string reason;
};

// A format's step once every source is compiled, for checks that need the
// whole folder (references between resources); before the list is written.
using FinishFn = std::optional<FolderRefusal> (*)(Build& build);

struct Format {
  const char* match;  // a file name ending, or, with wholeName, a whole file name
  bool wholeName;
  CompileFn compile;
  FinishFn finish = nullptr;
};

// Writes kRIL 1 from the list records, if there are any; false, with the
// reasons in `errors`, when two give the same mapping or there are too many.
bool AddResourceList(Build& build, std::vector<std::string>& errors);

// The formats, in the order they are tried (formats.cpp).
const std::vector<Format>& Formats();

}  // namespace vuvrc
