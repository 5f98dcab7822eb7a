/*
 * Moves bytes, texts and object streams between memory and files. Names relative to the data
 * folder pass through InDataFolder before the disk is touched, and the saves then share SaveBytes,
 * which swaps in the whole file. ReadFile and WriteFile skip that check and take the path as
 * given.
 */
#include "framework/files/file_helper.h"

#include "engine/assets/assets.h"
#include "engine/core/log.h"

#include <filesystem>
#include <string_view>

std::optional<std::string> FileHelper::InDataFolder(const std::string& fileName) {
  std::filesystem::path name(fileName);
  if (fileName.empty() || name.is_absolute() || name.has_root_name()) return std::nullopt;
  // Parts are compared whole: "a/../b" is refused even though it would end up inside the folder,
  // while "a..b" passes.
  for (const auto& part : name) {
    if (part == "..") return std::nullopt;
  }
  return platform::Paths::Join({platform::Paths::PersistentData(), fileName});
}

void FileHelper::FailedSave(const std::string& fileName, const std::string& why) {
  engine::Log::Errorf("FileHelper: {} was not saved: {}", fileName, why);
}

bool FileHelper::SaveBytes(const std::string& fileName, std::span<const uint8_t> bytes) {
  auto path = InDataFolder(fileName);
  if (!path) {
    FailedSave(fileName, "the name leaves the data folder");
    return false;
  }
  auto written = platform::ReplaceFile(
      *path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!written) FailedSave(fileName, written.error);
  return written.ok;
}

std::optional<std::string> FileHelper::LoadBytes(const std::string& fileName) {
  auto path = InDataFolder(fileName);
  if (!path) {
    engine::Log::Errorf("FileHelper: {} was not read: the name leaves the data folder", fileName);
    return std::nullopt;
  }
  return platform::ReadWholeFile(*path);
}

bool FileHelper::SaveString(const std::string& fileName, const std::string& content) {
  platform::StreamDocument document;
  // The root holds the address of the record that AddString returns, so the document must outlive
  // the WriteStream call.
  document.root = platform::StreamValue::Of(&document.AddString(content));
  auto bytes = platform::WriteStream(document);
  if (!bytes) {
    FailedSave(fileName, bytes.Error());
    return false;
  }
  return SaveBytes(fileName, bytes.Value());
}

platform::StreamResult<std::optional<std::string>> FileHelper::LoadString(const std::string& fileName) {
  using Result = platform::StreamResult<std::optional<std::string>>;
  auto bytes = LoadBytes(fileName);
  // A refused name ends here too: the result is a success holding none, distinct from a damaged
  // stream but not from an absent file.
  if (!bytes) return std::optional<std::string>();
  auto document = platform::ReadStream(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
  if (!document) return Result::Failure(document.Error());
  const platform::StreamValue& root = document.Value().root;
  if (!root.node || root.node->kind != platform::NodeKind::String) {
    return Result::Failure(fileName + " holds no text");
  }
  return std::optional<std::string>(root.node->text);
}

std::string FileHelper::ReadFileFromAsset(const std::string& path) {
  auto asset = engine::Assets::Instance().Resource(path, engine::AssetType::Text);
  if (!asset) {
    // An absent asset and an empty one both give "", so only the log tells them apart.
    engine::Log::Info("ReadFileFromAsset: textAsset is null. path=" + path);
    return "";
  }
  std::string text(asset->Text());
  engine::Log::Info(path + ">>\n" + text);
  return text;
}

std::optional<std::string> FileHelper::ReadFile(const std::string& path) {
  auto text = platform::ReadWholeFile(path);
  // The mark takes three bytes in UTF-8 and would otherwise become the first character of the
  // text.
  if (text && text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
  return text;
}

void FileHelper::WriteFile(const std::string& path, const std::string& content) {
  auto written = platform::ReplaceFile(path, content);
  if (!written) engine::Log::Error("WriteFile: fail to write to path=" + path + " (" + written.error + ")");
}
