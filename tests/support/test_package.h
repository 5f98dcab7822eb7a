// Writes small asset packages for tests: a zip file with the given entries.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct PackageEntry {
  std::string path;
  std::string bytes;
};

// Writes the package and returns its path; the file lives in the test output folder.
std::string WriteTestPackage(const std::string& name, const std::vector<PackageEntry>& entries);

}  // namespace testing_support
