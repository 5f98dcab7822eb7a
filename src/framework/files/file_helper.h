// Whole objects and texts in files of the persistent data folder, text assets among the built-in
// resources, and whole-file text at any path. Every write replaces its file durably, so a failed
// write leaves the old file whole. A file name relative to the data folder must stay inside it:
// one that is absolute or climbs out with ".." is refused, as it may come from outside input.
#pragma once

#include "platform/files/durable_file.h"
#include "platform/files/paths.h"
#include "platform/object_stream/object_stream.h"

#include <memory>
#include <optional>
#include <span>
#include <string>

class FileHelper {
 public:
  FileHelper() = delete;

  // The file's path in the persistent data folder; none when the name would leave the folder
  // (empty, absolute, or holding a ".." part).
  static std::optional<std::string> InDataFolder(const std::string& fileName);

  // Writes the object graph as an object stream; false on any failure (logged with its cause).
  template <platform::DeclaredClass T>
  static bool SaveObject(const std::string& fileName, const T& obj) {
    auto bytes = platform::WriteObject(obj);
    if (!bytes) {
      FailedSave(fileName, bytes.Error());
      return false;
    }
    return SaveBytes(fileName, bytes.Value());
  }

  // None in the value when the file does not exist; a damaged file or an object of another
  // type is a failed result that says why.
  template <platform::DeclaredClass T>
  static platform::StreamResult<std::shared_ptr<T>> LoadObject(const std::string& fileName) {
    auto bytes = LoadBytes(fileName);
    if (!bytes) return std::shared_ptr<T>();
    return platform::ReadObject<T>(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
  }

  // A stream whose root is one string record.
  static bool SaveString(const std::string& fileName, const std::string& content);
  // None in the value when the file does not exist; a stream that holds no string fails.
  static platform::StreamResult<std::optional<std::string>> LoadString(const std::string& fileName);

  // The text asset at `path` among the built-in resources, logged; "" when there is none.
  static std::string ReadFileFromAsset(const std::string& path);
  // The whole file as UTF-8 text (a byte-order mark is dropped); none on any failure.
  static std::optional<std::string> ReadFile(const std::string& path);
  // Replaces the file with the text, without a byte-order mark; a failure is logged.
  static void WriteFile(const std::string& path, const std::string& content);

 private:
  static bool SaveBytes(const std::string& fileName, std::span<const uint8_t> bytes);
  static std::optional<std::string> LoadBytes(const std::string& fileName);
  static void FailedSave(const std::string& fileName, const std::string& why);
};
