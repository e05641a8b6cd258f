// The test game's resources with the engine's own (VUV/resources) and a
// fixture folder of a test's, compiled into one bundle.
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
  std::vector<fs::path> more;
  for (const fs::path& folder : {here / "../../VUV/resources", here / fixture}) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) more.push_back(entry.path());
  }
  std::vector<std::uint8_t> bundle;
  std::vector<std::string> errors;
  bool compiled = vuvrc::CompileFolder(here / "resources", more, bundle, errors);
  EXPECT_TRUE(compiled) << (errors.empty() ? "" : errors[0]);
  return bundle;
}
