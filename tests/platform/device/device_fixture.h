// What the device-service tests share: a fresh folder per test, and stand-ins for the desktop's
// helper programs that write down the arguments they were run with.
#pragma once

#include "support/world_fixture.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace device_test {

namespace fs = std::filesystem;

inline fs::path FreshFolder(const char* kind) {
  auto folder =
      fs::temp_directory_path() / ("aerivale-" + std::string(kind) + "-" + std::to_string(::getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// A program that writes its arguments, one a line, to `record` (whole, through a rename) and
// prints `output`.
inline fs::path RecordingProgram(const fs::path& folder, const std::string& name, const fs::path& record,
                                 const std::string& output = "") {
  auto program = folder / name;
  std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                         << record.string() << ".tmp'\nmv '" << record.string() << ".tmp' '"
                         << record.string() << "'\nprintf '%s\\n' '" << output << "'\n";
  fs::permissions(program, fs::perms::owner_all);
  return program;
}

// Detached programs finish in their own time: wait, within a bound, for the file they write.
inline std::vector<std::string> WaitForLines(const fs::path& file) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fs::exists(file) && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace device_test
