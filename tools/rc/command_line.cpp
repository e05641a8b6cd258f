// The vuvrc command line and the atomic write of its output.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "rc.h"

namespace vuvrc {

namespace fs = std::filesystem;

// Writes a temporary file next to the target and renames it over the target, so a reader finds the
// old file or the complete new one. Being in the same folder keeps the rename within one file
// system.
bool WriteFileAtomically(const fs::path& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
  std::string temp = path.string() + ".tmp-XXXXXX";
  // mkstemp replaces the X's in place, so temp then holds the real name.
  int fd = mkstemp(temp.data());
  if (fd < 0) {
    error = "cannot create " + temp + ": " + std::strerror(errno);
    return false;
  }
  std::size_t written = 0;
  while (written < bytes.size()) {
    // A write may take only part of the bytes, so the loop goes on from where it stopped.
    ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  // Flushed before the rename, so that the new name does not come to stand for data not yet on
  // disk.
  bool ok = written == bytes.size() && fsync(fd) == 0;
  int saved = errno;
  // close comes first in the condition so that it runs even after a failed write.
  ok = close(fd) == 0 && ok;
  // mkstemp makes the file private; the bundle is an ordinary build product.
  ok = ok && chmod(temp.c_str(), 0644) == 0;
  ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    error = "cannot write " + path.string() + ": " + std::strerror(saved ? saved : errno);
    unlink(temp.c_str());
  }
  return ok;
}

// Returns 0 on success, 1 when the resources are refused or the output cannot be written, and 2
// for a wrong command line.
int RunCommandLine(const std::vector<std::string>& args, std::string& diagnostics) {
  const char* usage = "usage: vuvrc --program NAME -o OUT.vuvres RESOURCE_DIR [GENERATED_FILE...]\n";
  std::string program;
  fs::path output;
  std::vector<fs::path> inputs;
  for (std::size_t i = 0; i < args.size(); ++i) {
    bool valued = args[i] == "--program" || args[i] == "-o";
    if (valued && i + 1 == args.size()) return diagnostics += usage, 2;
    if (args[i] == "--program")
      program = args[++i];
    else if (args[i] == "-o")
      output = args[++i];
    else if (args[i].starts_with("-"))
      return diagnostics += "vuvrc: unknown option " + args[i] + "\n" + usage, 2;
    else
      inputs.emplace_back(args[i]);
  }
  if (program.empty() || output.empty() || inputs.empty()) return diagnostics += usage, 2;

  std::vector<std::uint8_t> bundle;
  std::vector<std::string> errors;
  // The first input is the resource folder, the rest are generated files.
  bool compiled = CompileFolder(inputs[0], {inputs.begin() + 1, inputs.end()}, bundle, errors);
  for (const std::string& e : errors) diagnostics += e + "\n";
  if (!compiled) return diagnostics += "vuvrc: " + program + ": resources refused\n", 1;
  std::string error;
  if (!WriteFileAtomically(output, bundle, error)) return diagnostics += "vuvrc: " + program + ": " + error + "\n", 1;
  return 0;
}

}  // namespace vuvrc
