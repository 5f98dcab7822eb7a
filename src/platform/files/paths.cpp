#include "platform/files/paths.h"

#include <cstdlib>

namespace platform {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value && *value == '/' ? value : "";  // XDG says relative values are ignored
}

std::string Home() {
  const char* home = std::getenv("HOME");
  return home && *home ? home : ".";
}

std::string Base(const char* variable, const char* fallback) {
  std::string from = Environment(variable);
  return from.empty() ? Home() + "/" + fallback : from;
}

}  // namespace

void Paths::Configure(const std::optional<std::string>& dataDir) {
  if (dataDir) {
    data_ = *dataDir;
    config_ = Join({*dataDir, "config"});
    cache_ = Join({*dataDir, "cache"});
  } else {
    data_ = Base("XDG_DATA_HOME", ".local/share") + "/aerivale";
    config_ = Base("XDG_CONFIG_HOME", ".config") + "/aerivale";
    cache_ = Base("XDG_CACHE_HOME", ".cache") + "/aerivale";
  }
  files_ = Join({data_, "files"});
}

const std::string& Paths::PersistentData() {
  if (data_.empty()) Configure(std::nullopt);
  return data_;
}
const std::string& Paths::PrivateFiles() {
  if (data_.empty()) Configure(std::nullopt);
  return files_;
}
const std::string& Paths::Config() {
  if (data_.empty()) Configure(std::nullopt);
  return config_;
}
const std::string& Paths::Cache() {
  if (data_.empty()) Configure(std::nullopt);
  return cache_;
}

std::string Paths::Join(std::initializer_list<std::string> parts) {
  std::string path;
  for (const auto& part : parts) {
    if (part.empty()) continue;
    if (part.front() == '/' || path.empty()) {
      path = part;
    } else {
      if (path.back() != '/') path += '/';
      path += part;
    }
  }
  return path;
}

}  // namespace platform
