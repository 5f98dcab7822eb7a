// A bake of small content written by the test into a temporary folder of its own, removed after.
#pragma once

#include "bake_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace bake_test {

class BakeFixture : public testing::Test {
 protected:
  // The folder's name starts with `prefix` and holds the process and the test's name.
  explicit BakeFixture(const std::string& prefix) {
    root = std::filesystem::temp_directory_path() /
           (prefix + std::to_string(::getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "content");
  }
  ~BakeFixture() override { std::filesystem::remove_all(root); }

  // A content file, its folders made as needed.
  std::filesystem::path Write(const std::string& relative, const std::string& text) {
    std::filesystem::path file = root / "content" / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  // Bakes the content into `out` beside it, on four threads.
  bake::BakeReport Run() {
    bake::BakeOptions options;
    options.content = root / "content";
    options.out = root / "out";
    options.threads = 4;
    return bake::Bake(options);
  }

  std::filesystem::path root;
};

}  // namespace bake_test
