// A fresh device storage folder for each test of the storage services, with
// the profile pointed at it and the services' state forgotten.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "install.h"
#include "profile.h"

class TempStorage : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "vuv-storage-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    ce::Profile profile;
    profile.storageRoot = root_;
    profile.programName = "kabloomo";
    ce::SetCurrentProfile(profile);
    ce::detail::ResetStorageState();
  }
  void TearDown() override {
    ce::detail::ResetStorageState();
    std::filesystem::remove_all(root_);
  }

  std::string root_;
};
