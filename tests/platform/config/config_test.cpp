// The configuration file and the command line: shipped values, bad values named in one line,
// --edition over the file, and secrets that never show.
#include "platform/config/config.h"
#include "platform/config/options.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using platform::Config;
using platform::Options;

// Feeds TOML text to Config::LoadText and argument lists to Options::Parse, and checks what each
// leaves behind. A default-built Config is the baseline: its Report() shows which values the code
// has by itself, so comparing reports tells whether a load changed a visible value. LoadText
// returns an error text or nothing, while Parse returns a result whose stop, message and
// exitStatus say whether the program should go on. The last test joins both paths, parsing
// arguments first and then letting the parsed options fill a Config.
constexpr const char* kShipped = AERIVALE_TEST_DATA "/../../content/config/aerivale.toml";

TEST(Config, TheShippedFileDocumentsEveryKeyWithTheBuiltInValues) {
  std::ifstream in(kShipped);
  std::string text(std::istreambuf_iterator<char>(in), {});
  // A file that cannot be opened also reads as empty text, so a wrong path stops here and does not
  // pass as a file without overrides.
  ASSERT_FALSE(text.empty());
  Config config;
  auto error = config.LoadText(text, "aerivale.toml");
  ASSERT_FALSE(error) << *error;
  // Ties the file to the code: a default changed in only one of them makes the reports differ.
  EXPECT_EQ(config.Report(), Config().Report());
  std::string section;
  for (const auto& name : Config::KeyNames()) {
    // Names have the form section.key. For storage.bucket the text must hold "[storage]" and a
    // line starting with "bucket = "; the leading newline keeps a commented-out key or the tail of
    // a longer key from matching.
    auto dot = name.find('.');
    EXPECT_NE(text.find("[" + name.substr(0, dot) + "]"), std::string::npos) << name;
    EXPECT_NE(text.find("\n" + name.substr(dot + 1) + " = "), std::string::npos) << name;
  }
  // Literal values, because the report comparison would still pass if the file and the built-in
  // defaults were changed together.
  EXPECT_EQ(config.storageBucket, "mvrq");
  EXPECT_EQ(config.publisherTimePath, "/Api/Normal/getTime");
  EXPECT_EQ(config.requestTimeout, 9999);
  EXPECT_FALSE(config.responseCache);
}

TEST(Config, AFileOverridesSomeKeysAndKeepsTheRest) {
  Config config;
  auto error = config.LoadText(R"(
[storage]
endpoint = "https://store.example.test"
bucket = "other"
[edition]
forChina = true
[net]
requestTimeout = 30
)",
                               "game.toml");
  ASSERT_FALSE(error) << *error;
  EXPECT_EQ(config.storageEndpoint, "https://store.example.test");
  EXPECT_EQ(config.storageBucket, "other");
  EXPECT_TRUE(config.forChina);
  EXPECT_EQ(config.requestTimeout, 30);
  // Not in the text above, so the built-in value must survive the load.
  EXPECT_EQ(config.storageRegion, "us-east-1");
}

TEST(Config, ABadValueIsNamedInOneLineAndChangesNothing) {
  struct Case {
    const char* toml;
    const char* named;
  };
  // The rows cover wrong types, malformed values, misspelt keys, unknown sections, a key outside
  // its section and broken syntax. NaN has its own row because every ordered comparison with it is
  // false, so a check such as value < 0 would let it pass. In the last row the unclosed header is
  // on the third line, hence game.toml:3.
  const Case cases[] = {
      {"[storage]\nendpoint = \"ftp://store\"", "storage.endpoint"},
      {"[storage]\nbucket = 42", "storage.bucket"},
      {"[storage]\nbucket = \"a/b\"", "storage.bucket"},
      {"[storage]\nendpiont = \"https://x\"", "storage.endpiont"},
      {"[content]\naddress = \"https://content.test/dlc\"", "content.address"},
      {"[publisher]\ntimePath = \"Api/Normal/getTime\"", "publisher.timePath"},
      {"[maker]\nmail = \"not a mail\"", "maker.mail"},
      {"[links]\nvideo = \"javascript:alert(1)\"", "links.video"},
      {"[edition]\nforChina = \"yes\"", "edition.forChina"},
      {"[net]\nrequestTimeout = -1", "net.requestTimeout"},
      {"[net]\nrequestTimeout = nan", "net.requestTimeout"},
      {"[sound]\nvolume = 1", "sound"},
      {"bucket = \"mvrq\"", "bucket"},
      {"[storage]\nendpoint = \"https://x\"\n[storage", "game.toml:3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.toml);
    Config config;
    auto error = config.LoadText(c.toml, "game.toml");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find(c.named), std::string::npos) << *error;
    EXPECT_NE(error->find("game.toml"), std::string::npos) << *error;
    EXPECT_EQ(error->find('\n'), std::string::npos) << *error;
    // A rejected text must leave no partial result: the last row sets a valid endpoint before its
    // syntax error, and that endpoint must not be kept.
    EXPECT_EQ(config.Report(), Config().Report());
  }
}

TEST(Config, SecretsAreMaskedInTheReportAndInErrors) {
  Config config;
  // The three secret values share the marker VISIBLE-NOWHERE, so one search of the report covers
  // them all.
  ASSERT_FALSE(config.LoadText(R"(
[storage]
keyId = "KEYID-VISIBLE-NOWHERE-24"
keySecret = "SECRET-VISIBLE-NOWHERE-30chars"
[publisher]
gameId = "1042"
signingCode = "SIGNING-VISIBLE-NOWHERE"
)",
                               "game.toml"));
  std::string report;
  for (const auto& [key, value] : config.Report()) report += key + "=" + value + "\n";
  EXPECT_EQ(report.find("VISIBLE-NOWHERE"), std::string::npos) << report;
  EXPECT_NE(report.find("storage.keySecret=(set, hidden)"), std::string::npos) << report;
  EXPECT_NE(report.find("publisher.gameId=1042"), std::string::npos) << report;
  // The loop ends each entry with a newline, so "=" followed directly by one proves that an unset
  // value is shown as empty.
  EXPECT_NE(report.find("storage.endpoint=\n"), std::string::npos) << report;

  // An unquoted number is a TOML integer, not a string, so it is rejected; the message may name
  // the key but must not quote the value.
  auto error = config.LoadText("[storage]\nkeySecret = 12345678", "game.toml");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->find("12345678"), std::string::npos) << *error;
}

class OptionsTest : public ::testing::Test {
 protected:
  static Options::Parsed Parse(std::vector<std::string> args) {
    // Options::Parse takes arguments in the form main gets them, with the program name first.
    // Insert before collecting pointers: argv borrows the strings' memory, and a later insertion
    // could move them.
    args.insert(args.begin(), "aerivale");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    return Options::Parse(static_cast<int>(argv.size()), argv.data());
  }
};

TEST_F(OptionsTest, EveryOptionIsRead) {
  auto parsed =
      Parse({"--data-dir", "/tmp/game", "--config", "a.toml", "--edition", "lite", "--size", "1280x720",
             "--quit-after", "2.5", "--language", "ENG", "--seed", "18446744073709551615"});
  ASSERT_FALSE(parsed.stop) << parsed.message;
  const auto& o = parsed.options;
  EXPECT_EQ(o.dataDir, "/tmp/game");
  EXPECT_EQ(o.configFile, "a.toml");
  EXPECT_EQ(o.edition, "lite");
  ASSERT_TRUE(o.size);
  EXPECT_EQ(o.size->width, 1280);
  EXPECT_EQ(o.size->height, 720);
  EXPECT_EQ(o.quitAfter, 2.5);
  EXPECT_EQ(o.language, "ENG");
  // The largest unsigned 64-bit value; reading it through a signed integer or a double would not
  // give it back exactly.
  EXPECT_EQ(o.seed, 18446744073709551615u);
  EXPECT_FALSE(Parse({}).stop);
  auto help = Parse({"--help"});
  EXPECT_TRUE(help.stop);
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_NE(help.message.find("--quit-after"), std::string::npos);
}

TEST_F(OptionsTest, ABadOptionIsNamedInOneLineWithAFailingStatus) {
  struct Case {
    std::vector<std::string> args;
    const char* named;
  };
  // Some rows look valid to lenient parsers: 0x720 reads as hexadecimal 1824, and strtoull accepts
  // -3 by wrapping it to a huge number. The long seed exceeds the 64-bit maximum, and the final
  // row ends before its value.
  const std::vector<Case> cases = {
      {{"--edition", "deluxe"}, "--edition"},
      {{"--size", "1280"}, "--size"},
      {{"--size", "0x720"}, "--size"},
      {{"--size", "1280x720x2"}, "--size"},
      {{"--quit-after", "-1"}, "--quit-after"},
      {{"--quit-after", "soon"}, "--quit-after"},
      {{"--seed", "-3"}, "--seed"},
      {{"--seed", "99999999999999999999"}, "--seed"},
      {{"--language", "en gb"}, "--language"},
      {{"--data-dir", ""}, "--data-dir"},
      {{"--volume", "3"}, "--volume"},
      {{"--size"}, "--size"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    auto parsed = Parse(c.args);
    EXPECT_TRUE(parsed.stop);
    EXPECT_NE(parsed.exitStatus, 0);
    EXPECT_NE(parsed.message.find(c.named), std::string::npos) << parsed.message;
    EXPECT_EQ(parsed.message.find('\n'), std::string::npos) << parsed.message;
  }
}

TEST_F(OptionsTest, TheEditionOptionWinsOverTheFile) {
  auto file = fs::temp_directory_path() / ("aerivale-options-" + std::to_string(::getpid()) + ".toml");
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // LoadConfig reads it.
  std::ofstream(file) << "[edition]\nforChina = true\nchinaTest = true\n";
  Config config;
  auto parsed = Parse({"--config", file.string(), "--edition", "store"});
  ASSERT_FALSE(parsed.options.LoadConfig(config));
  // The store edition replaces the file's forChina, while chinaTest, which the option does not
  // govern, keeps the file's true.
  EXPECT_FALSE(config.forChina);
  EXPECT_TRUE(config.chinaTest);
  EXPECT_FALSE(config.liteVersion);
  fs::remove(file);

  // The file has just been removed: a path given with --config must exist, or the error names it.
  auto missing = Parse({"--config", file.string()}).options.LoadConfig(config);
  ASSERT_TRUE(missing);
  EXPECT_NE(missing->find(file.string()), std::string::npos) << *missing;
}

}  // namespace
