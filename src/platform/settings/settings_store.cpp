/*
 * Keeps typed values in memory and moves them to and from one JSON file. Open fills the map, the
 * setters and deletions change it and raise the dirty flag, and Save writes the whole map back and
 * lowers the flag. Nothing reaches the file between those calls, so a change lasts only if Save
 * runs before Reset or another Open, both of which drop the map.
 */
#include "platform/settings/settings_store.h"

#include "engine/core/log.h"
#include "platform/files/durable_file.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace platform {

SettingsStore& SettingsStore::Instance() {
  static SettingsStore store;
  return store;
}

void SettingsStore::Open(const std::string& path) {
  values_.clear();
  dirty_ = false;
  path_ = path;
  auto text = ReadWholeFile(path);
  if (!text) return;
  try {
    // Each value is kept with its type: {"Language": {"text": "ENG"}, "BGM_ON": {"int": 1}}.
    auto root = nlohmann::json::parse(*text);
    for (auto& [key, entry] : root.items()) {
      if (entry.contains("text")) {
        values_[key] = entry["text"].get<std::string>();
      } else if (entry.contains("int")) {
        values_[key] = entry["int"].get<int32_t>();
      } else if (entry.contains("float")) {
        values_[key] = entry["float"].get<float>();
      } else {
        throw std::runtime_error("a value of key " + key + " has no type");
      }
    }
  } catch (const std::exception& e) {
    // Entries read before the faulty one are already in the map; clearing them keeps a damaged
    // file from applying in part.
    values_.clear();
    std::string aside = path + ".damaged";
    std::error_code error;
    std::filesystem::rename(path, aside, error);
    engine::Log::Warningf("The settings file {} is damaged ({}); it was moved to {} and the defaults apply.",
                          path, e.what(), aside);
  }
}

// erase returns the number of entries removed, so deleting an absent key does not mark a change,
// and |= keeps an earlier unsaved change marked.
void SettingsStore::DeleteKey(const std::string& key) { dirty_ |= values_.erase(key) > 0; }

void SettingsStore::DeleteAll() {
  dirty_ |= !values_.empty();
  values_.clear();
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  dirty_ = true;
}

void SettingsStore::SetInt(const std::string& key, int32_t value) {
  values_[key] = value;
  dirty_ = true;
}

void SettingsStore::SetFloat(const std::string& key, float value) {
  values_[key] = value;
  dirty_ = true;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const auto* value = std::get_if<std::string>(&it->second);
  return value ? *value : defaultValue;
}

int32_t SettingsStore::GetInt(const std::string& key, int32_t defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const auto* value = std::get_if<int32_t>(&it->second);
  return value ? *value : defaultValue;
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const auto* value = std::get_if<float>(&it->second);
  return value ? *value : defaultValue;
}

bool SettingsStore::Save() {
  if (!dirty_) return true;
  if (path_.empty()) return false;
  // Starting from an explicit object makes an emptied store write {} instead of null.
  nlohmann::json root = nlohmann::json::object();
  for (auto& [key, value] : values_) {
    if (auto* text = std::get_if<std::string>(&value)) root[key] = {{"text", *text}};
    if (auto* integer = std::get_if<int32_t>(&value)) root[key] = {{"int", *integer}};
    // A float widens to double exactly, so 0.1f is written as 0.10000000149011612 and narrows back
    // to the same float on reading.
    if (auto* real = std::get_if<float>(&value)) root[key] = {{"float", *real}};
  }
  MakeFolders(std::filesystem::path(path_).parent_path().string());
  auto result = ReplaceFile(path_, root.dump(2) + "\n");
  if (!result) {
    engine::Log::Errorf("The settings were not saved: {}", result.error);
    return false;
  }
  // Cleared only after a successful replacement, so Save can be called again after a failure and
  // still writes.
  dirty_ = false;
  return true;
}

void SettingsStore::Reset() {
  values_.clear();
  path_.clear();
  dirty_ = false;
}

}  // namespace platform
