// The resource compiler: a folder of plain-text sources (and files that other
// build steps generated) into one resource bundle.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vuvrc {

// Compiles every source under `folder`, recursively, skipping files named
// README*. Files of no known format are left alone: manifests may name them.
// On failure `errors` holds lines "file:line: reason" and `bundle` is empty.
bool CompileFolder(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& generated,
                   std::vector<std::uint8_t>& bundle, std::vector<std::string>& errors);

// Replaces `path` in one step (a temporary file beside it, then a rename), so
// a reader never sees half a file.
bool WriteFileAtomically(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                         std::string& error);

// `--program NAME -o OUT.vuvres RESOURCE_DIR [GENERATED_FILE...]`, without the
// program's own name. Returns the exit status (0 written, 1 refused or not
// written, 2 bad command line); every message goes to `diagnostics`, one a line.
int RunCommandLine(const std::vector<std::string>& args, std::string& diagnostics);

}  // namespace vuvrc
