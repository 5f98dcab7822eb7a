// The persistent key-value settings store: text, integer and float values under fixed keys,
// each read with a default. The store lives in one file that is written durably; a damaged file
// is set aside and the defaults apply.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace platform {

class SettingsStore {
 public:
  // The store of the running game; Open() chooses its file.
  static SettingsStore& Instance();

  // Reads the file (missing: empty store). A damaged file is renamed aside with a warning.
  void Open(const std::string& path);
  const std::string& Path() const { return path_; }

  bool HasKey(const std::string& key) const { return values_.count(key) > 0; }
  void DeleteKey(const std::string& key);
  void DeleteAll();

  void SetString(const std::string& key, const std::string& value);
  void SetInt(const std::string& key, int32_t value);
  void SetFloat(const std::string& key, float value);
  // A value stored under another type reads as the default, as it would on the device.
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0) const;

  // Writes the file when something changed since the last write; false when writing failed.
  bool Save();
  bool Dirty() const { return dirty_; }
  // Forgets everything without writing; part of the engine's shutdown.
  void Reset();

 private:
  using Value = std::variant<std::string, int32_t, float>;
  std::map<std::string, Value> values_;
  std::string path_;
  bool dirty_ = false;
};

}  // namespace platform
