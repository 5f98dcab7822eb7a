/*
 * Reads TOML text into a Config and gives its settings back as text, driven by one table that ties
 * each key name to a member, a secrecy mark and a check. LoadFile hands the bytes to LoadText,
 * which looks up, checks and stores the values in a copy, and replaces the live ones just when
 * everything passed. Report and KeyNames walk the same table, so one new row lets a new text, flag
 * or number be read and listed. SetEdition bypasses the table and sets two flags directly.
 */
#include "platform/config/config.h"

#include "platform/net/address.h"

#include <toml++/toml.h>

#include <fmt/format.h>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <variant>

namespace platform {
namespace {

// Rules a row can ask for. Invalid applies those for texts, while Positive is tested in LoadText,
// where the number is at hand.
enum class Check { None, WebAddress, FolderAddress, Mail, Path, Name, Positive };

// The variant's active member pointer tells which type the value must have; LoadText and Report
// branch on it, so a field of a fourth type needs a branch in both.
struct Key {
  std::string_view name;
  std::variant<std::string Config::*, bool Config::*, double Config::*> field;
  bool secret = false;
  Check check = Check::None;
};

// Every key of the file, in its order; the default file under content/config documents each.
const std::vector<Key>& Keys() {
  // Built once and never changed, so pointers from FindKey stay valid. A row that leaves out the
  // last columns is not secret and has no check beyond its type.
  static const std::vector<Key> keys = {
      {"storage.endpoint", &Config::storageEndpoint, false, Check::WebAddress},
      {"storage.keyId", &Config::storageKeyId, true},
      {"storage.keySecret", &Config::storageKeySecret, true},
      {"storage.region", &Config::storageRegion, false, Check::Name},
      {"storage.bucket", &Config::storageBucket, false, Check::Name},
      {"storage.publicAddress", &Config::storagePublicAddress, false, Check::WebAddress},
      {"content.address", &Config::contentAddress, false, Check::FolderAddress},
      {"publisher.address", &Config::publisherAddress, false, Check::WebAddress},
      {"publisher.timePath", &Config::publisherTimePath, false, Check::Path},
      {"publisher.gameId", &Config::publisherGameId},
      {"publisher.signingCode", &Config::publisherSigningCode, true},
      {"maker.mail", &Config::makerMail, false, Check::Mail},
      {"links.video", &Config::linkVideo, false, Check::WebAddress},
      {"links.lifestyle", &Config::linkLifestyle, false, Check::WebAddress},
      {"links.blog", &Config::linkBlog, false, Check::WebAddress},
      {"links.gameStore", &Config::linkGameStore, false, Check::WebAddress},
      {"links.chatGroup", &Config::linkChatGroup, false, Check::WebAddress},
      {"links.microblog", &Config::linkMicroblog, false, Check::WebAddress},
      {"links.storeHost", &Config::storeHost, false, Check::Name},
      {"links.storeAppId", &Config::storeAppId},
      {"edition.forChina", &Config::forChina},
      {"edition.chinaTest", &Config::chinaTest},
      {"edition.liteVersion", &Config::liteVersion},
      {"developer.unlockAllMemories", &Config::unlockAllMemories},
      {"developer.console", &Config::developerConsole},
      {"net.requestTimeout", &Config::requestTimeout, false, Check::Positive},
      {"net.responseCache", &Config::responseCache},
      {"local.folder", &Config::localFolder},
  };
  return keys;
}

const Key* FindKey(std::string_view name) {
  for (const auto& key : Keys())
    if (key.name == name) return &key;
  return nullptr;
}

// Why a text value is not acceptable, or none. An empty text is always allowed: not configured.
std::optional<std::string> Invalid(Check check, const std::string& value) {
  // The early return also lets the cases below call front() and back() without testing for an
  // empty text.
  if (value.empty()) return std::nullopt;
  switch (check) {
    case Check::None:
    case Check::Positive: return std::nullopt;
    case Check::WebAddress:
      if (!IsWebAddress(value)) return "is not an http or https address";
      return std::nullopt;
    case Check::FolderAddress:
      if (!IsWebAddress(value)) return "is not an http or https address";
      if (value.back() != '/') return "must end with \"/\"";
      return std::nullopt;
    case Check::Mail: {
      auto at = value.find('@');
      // At least one character is needed on each side of the "@": "a@b" passes with at = 1 and 2 <
      // 3, while "@b" fails at > 0 and "a@" fails because 2 < 2 is false.
      bool ok = at != std::string::npos && at > 0 && at + 1 < value.size() &&
                value.find_first_of(" \t\r\n?&:/<>") == std::string::npos;
      if (!ok) return "is not a mail address";
      return std::nullopt;
    }
    case Check::Path:
      if (value.front() != '/') return "must start with \"/\"";
      return std::nullopt;
    case Check::Name:
      // The cast matters: isalnum is undefined for negative values, which a plain char can give
      // for bytes above 127.
      for (char c : value)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_'))
          return "may hold only letters, digits, \"-\", \".\" and \"_\"";
      return std::nullopt;
  }
  return std::nullopt;
}

std::string Quoted(const toml::node& node) {
  std::ostringstream text;
  if (auto s = node.as_string())
    text << '"' << s->get() << '"';
  else
    node.visit([&](const auto& value) { text << value; });
  return text.str();
}

}  // namespace

std::optional<std::string> Config::LoadText(std::string_view text, std::string_view source) {
  toml::table table;
  try {
    table = toml::parse(text, source);
  } catch (const toml::parse_error& error) {
    return fmt::format("{}:{}: {}", source, error.source().begin.line, error.description());
  }
  // Values go into a copy, so a return from inside the loops leaves this object as it was, even
  // when earlier keys were fine.
  Config next = *this;
  std::optional<std::string> fault;
  for (const auto& [section, node] : table) {
    // A key written above the first section header is a plain value here, not a table, and is
    // refused by this test.
    const auto* inner = node.as_table();
    if (!inner) return fmt::format("{}: \"{}\" is not a known section", source, section.str());
    for (const auto& [name, value] : *inner) {
      // Section and name are joined into the table's form: requestTimeout under [net] becomes
      // net.requestTimeout.
      std::string full = std::string(section.str()) + "." + std::string(name.str());
      const Key* key = FindKey(full);
      if (!key) return fmt::format("{}: {}: not a known key", source, full);
      auto wrong = [&](std::string_view what) {
        // A secret's value is not repeated, not even a wrong one.
        std::string shown = key->secret ? "the value" : Quoted(value);
        return fmt::format("{}: {}: {} {}", source, full, shown, what);
      };
      if (auto text_ = std::get_if<std::string Config::*>(&key->field)) {
        auto s = value.value<std::string>();
        if (!value.is_string() || !s) return wrong("is not a text");
        if (auto why = Invalid(key->check, *s)) return wrong(*why);
        next.*(*text_) = *s;
      } else if (auto flag = std::get_if<bool Config::*>(&key->field)) {
        // The type is tested before the value is read, so 1 is refused and not converted to true.
        if (!value.is_boolean()) return wrong("is not true or false");
        next.*(*flag) = *value.value<bool>();
      } else if (auto number = std::get_if<double Config::*>(&key->field)) {
        // Whole numbers count as numbers: 30 is stored as 30.0. For a Positive key, 0, negatives,
        // infinity and NaN are refused.
        auto d = value.value<double>();
        if (!value.is_number() || !d) return wrong("is not a number");
        if (key->check == Check::Positive && !(std::isfinite(*d) && *d > 0)) return wrong("must be above 0");
        next.*(*number) = *d;
      }
    }
  }
  *this = std::move(next);
  return std::nullopt;
}

std::optional<std::string> Config::LoadFile(const std::string& path) {
  std::string text;
  {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return fmt::format("{}: cannot be read: {}", path, std::strerror(errno));
    char buffer[8192];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    std::fclose(file);
  }
  return LoadText(text, path);
}

// Each accepted name sets both flags, so the result does not depend on an earlier edition: after
// china, lite turns forChina off again. chinaTest is left alone, and an unknown name changes
// nothing.
std::optional<std::string> Config::SetEdition(std::string_view edition) {
  if (edition == "store") {
    forChina = false;
    liteVersion = false;
  } else if (edition == "china") {
    forChina = true;
    liteVersion = false;
  } else if (edition == "lite") {
    forChina = false;
    liteVersion = true;
  } else {
    return fmt::format("--edition: \"{}\" is not store, china or lite", edition);
  }
  return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> Config::Report() const {
  std::vector<std::pair<std::string, std::string>> lines;
  for (const auto& key : Keys()) {
    std::string value;
    if (auto text = std::get_if<std::string Config::*>(&key.field)) {
      value = this->*(*text);
      // An empty secret stays empty, so a report still tells a missing key from one that is set.
      if (key.secret && !value.empty()) value = "(set, hidden)";
    } else if (auto flag = std::get_if<bool Config::*>(&key.field)) {
      value = this->*(*flag) ? "true" : "false";
    } else if (auto number = std::get_if<double Config::*>(&key.field)) {
      value = fmt::format("{}", this->*(*number));
    }
    lines.emplace_back(key.name, value);
  }
  return lines;
}

std::vector<std::string> Config::KeyNames() {
  std::vector<std::string> names;
  for (const auto& key : Keys()) names.emplace_back(key.name);
  return names;
}

}  // namespace platform
