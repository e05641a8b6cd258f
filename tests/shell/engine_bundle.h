// The test game's resources with the engine's own (VUV/resources) and a
// fixture folder of a test's, compiled into one bundle in a scratch folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rc.h"

inline std::vector<std::uint8_t> EngineBundle(const std::string& fixture) {
  namespace fs = std::filesystem;
  const fs::path here = fs::path(__FILE__).parent_path();
  const fs::path scratch = fs::temp_directory_path() / ("vuv-bundle-" + fixture + "-" + std::to_string(::getpid()));
  fs::remove_all(scratch);
  for (const fs::path& from : {here / "resources", here / "../../VUV/resources", here / fixture}) {
    fs::copy(from, scratch, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  std::vector<std::uint8_t> bundle;
  std::vector<std::string> errors;
  bool compiled = vuvrc::CompileFolder(scratch, {}, bundle, errors);
  fs::remove_all(scratch);
  EXPECT_TRUE(compiled) << (errors.empty() ? "" : errors[0]);
  return bundle;
}
