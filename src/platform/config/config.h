// The game's configuration: every address, id, key and switch that the game calls a setting,
// with the values the game ships with, read over those from one TOML file. An empty address means
// "not configured": the loopback services stand in for it. Secrets never reach a log line or an
// error report: Report() masks them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct Config {
  // [storage] the object store of song packs, voice packs and the art album
  std::string storageEndpoint;
  std::string storageKeyId;
  std::string storageKeySecret;
  std::string storageRegion = "us-east-1";
  std::string storageBucket = "mvrq";
  std::string storagePublicAddress;  // the bucket's public request address; keys are appended
  // [content] the content server
  std::string contentAddress;  // ends with "/"
  // [publisher] the publisher's services of the China edition
  std::string publisherAddress;  // its API host, with scheme
  std::string publisherTimePath = "/Api/Normal/getTime";
  std::string publisherGameId;
  std::string publisherSigningCode;
  // [maker]
  std::string makerMail;  // contact address of the error report and song comments
  // [links] pages of the settings window and the store page of the rating link
  std::string linkVideo, linkLifestyle, linkBlog, linkGameStore, linkChatGroup, linkMicroblog;
  std::string storeHost;
  std::string storeAppId;
  // [edition]
  bool forChina = false;
  bool chinaTest = false;
  bool liteVersion = false;
  // [developer]
  bool unlockAllMemories = false;
  bool developerConsole = false;  // the in-game console (and the developer controls that follow it)
  // [net]
  double requestTimeout = 9999;
  bool responseCache = false;
  // [local] the loopback services
  std::string localFolder;  // the folder they serve; empty: the program's choice

  // Reads a TOML file over the current values. On failure returns one line that names the file
  // and the key or line at fault; the values are then unchanged.
  std::optional<std::string> LoadFile(const std::string& path);
  std::optional<std::string> LoadText(std::string_view text, std::string_view source);

  // Applies an edition name: "store", "china" or "lite".
  std::optional<std::string> SetEdition(std::string_view edition);

  // Every key with its value as text, secrets masked: for reports and diagnostics.
  std::vector<std::pair<std::string, std::string>> Report() const;

  // The names of every key, in file order.
  static std::vector<std::string> KeyNames();
};

}  // namespace platform
