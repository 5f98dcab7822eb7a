// Texts by key in the current language: lookups, formatting, Arabic, table loads and the bound
// texts they refresh.
#include "ui/localisation/localization_manager.h"

#include "data/csv/csv_factory.h"
#include "engine/assets/asset_package.h"
#include "engine/widgets/text.h"
#include "support/test_package.h"
#include "support/world_fixture.h"
#include "ui/localisation/language_loader.h"
#include "ui/localisation/localized_text.h"

namespace {

// Keeps the language in a public field, so a test can switch it without going through the manager.
// The loader is held by reference and must outlive the host.
class TestHost : public LocalizationHost {
 public:
  explicit TestHost(LanguageLoader& loader) : loader_(loader) {}
  const std::string& CurrentLanguage() const override { return language; }
  void SetCurrentLanguage(const std::string& code) override { language = code; }
  bool ForChina() const override { return false; }
  LanguageLoader* Loader() override { return &loader_; }
  std::string language = "ENG";

 private:
  LanguageLoader& loader_;
};

class LocalizationTest : public testing_support::WorldFixture {
 protected:
  LocalizationTest() {
    // The English rows each set up a case: a quoted value containing a comma, a placeholder {1}
    // that a single argument cannot fill, an empty value, a repeated key, and a key with spaces
    // around it.
    auto path = testing_support::WriteTestPackage(
        "languages-test",
        {{"TEXT_ENG.csv",
          "key,value\nTitle,The island\nGreet,\"Hello, {0}\"\nBroken,{1} seeds\nEmpty,\n"
          "Title,A second title\n  padded  ,Padded text\n"},
         {"TEXT_SC.csv", "key,value\nTitle,天空之岛\n"},
         {"TEXT_AR.csv",
          "key,value\nTitle,\xD8\xAC\xD9\x8E\xD8\xB2\xD9\x90\xD9\x8A\xD8\xB1\xD9\x8E\xD8\xA9 {0}\n"}});
    auto& holder = scene().AddRoot("Global Manager");
    loader = &holder.Add<LanguageLoader>();
    // The package is handed over directly and marked as loaded, so the tests need no loading by
    // the loader itself.
    loader->languageBundle = engine::AssetPackage::Open(path);
    loader->loaded = true;
    host = std::make_unique<TestHost>(*loader);
    // The host is made current before the manager is added, so that it is in place whenever the
    // manager first asks for it.
    LocalizationHost::current = host.get();
    manager = &holder.Add<LocalizationManager>();
    Step();
    manager->SetLang("ENG");
    manager->LoadLanguages("TEXT_ENG");
  }
  // The body runs before the members are destroyed, so the static pointer is cleared while the
  // host still exists.
  ~LocalizationTest() override { LocalizationHost::current = nullptr; }

  // The Build scope lets the key be set before the component's hooks run. Callers run a Step
  // before they read the shown text.
  LocalizedText& Bound(const std::string& name, const std::string& key) {
    engine::World::Build build;
    auto& object = scene().AddRoot(name);
    object.transform.MakeRect();
    object.Add<engine::Text>();
    auto& bound = object.Add<LocalizedText>();
    bound.key = key;
    return bound;
  }

  LanguageLoader* loader = nullptr;
  std::unique_ptr<TestHost> host;
  LocalizationManager* manager = nullptr;
};

TEST_F(LocalizationTest, LookupsJoinKeysAndAMissingKeyStandsForItself) {
  EXPECT_EQ(LocalizationManager::GetValue({"Title", "Nowhere"}), "The islandNowhere");
  EXPECT_EQ(LocalizationManager::GetValue("Empty"), "Empty");       // an empty value is skipped
  EXPECT_EQ(LocalizationManager::GetValue("Title"), "The island");  // the first of a repeat
  EXPECT_TRUE(log.Contains("Title is repeat", engine::LogLevel::Info));
  EXPECT_EQ(LocalizationManager::FormatValues("Greet", "Veyla"), "Hello, Veyla");
  // The one argument fills {0}, but the text asks for {1}. Formatting fails, and the raw text
  // comes back instead of an error.
  EXPECT_EQ(LocalizationManager::FormatValues("Broken", 3), "{1} seeds");
  std::string value;
  // The result tells that the key is missing, but the output is written all the same, with the
  // given fallback.
  EXPECT_FALSE(LocalizationManager::TryGetValue("Nowhere", value, "fallback"));
  EXPECT_EQ(value, "fallback");
}

TEST_F(LocalizationTest, APlaceholderPieceOfAJoinedFormatIsNoMissingKey) {
  std::vector<std::string> missing;
  // The callback is static and captures a local list by reference, so it must be cleared before
  // the test returns.
  LocalizationManager::onMissingText = [&](std::string_view key) { missing.emplace_back(key); };
  // The placeholder piece passes through unchanged, leading space included, so the joined text can
  // still be used as a format. Of the two pieces without an entry, only "Nowhere" is reported.
  EXPECT_EQ(LocalizationManager::GetValue({"Title", " {0:00}", "Nowhere"}), "The island {0:00}Nowhere");
  LocalizationManager::onMissingText = nullptr;
  EXPECT_EQ(missing, std::vector<std::string>{"Nowhere"});
}

TEST_F(LocalizationTest, AMissingTableKeepsThePreviousTexts) {
  manager->LoadLanguages("TEXT_XX");
  EXPECT_TRUE(log.Contains("Language not loaded : TEXT_XX does not exist", engine::LogLevel::Info));
  EXPECT_EQ(LocalizationManager::GetValue("Title"), "The island");
  // The flag still stands for the English table loaded by the fixture, which the failed load
  // leaves in use.
  EXPECT_TRUE(manager->languageLoaded);
}

TEST_F(LocalizationTest, ArabicDropsItsMarksBeforeValuesAreFilledIn) {
  // The language is set as well as the table, because the Arabic treatment has to follow the
  // current language and not the table's name.
  host->language = "AR";
  manager->LoadLanguages("TEXT_AR");
  // The fatha and kasra are gone; the inserted number keeps its Western digits.
  EXPECT_EQ(LocalizationManager::FormatValues("Title", 12), "\xD8\xAC\xD8\xB2\xD9\x8A\xD8\xB1\xD8\xA9 12");
  auto& bound = Bound("Label", "Nowhere");
  Step();
  bound.SetText("7");
  EXPECT_EQ(bound.ContentText()->text, "\xD9\xA7");  // bound texts show Eastern Arabic digits
}

TEST_F(LocalizationTest, BoundTextsFollowTableLoadsButNotSetLang) {
  auto& title = Bound("Title", "Title");
  auto& padded = Bound("Padded", "  padded  ");
  auto& missing = Bound("Missing", " Nowhere ");
  Step();
  EXPECT_EQ(title.ContentText()->text, "The island");
  EXPECT_EQ(padded.ContentText()->text, "Padded text");  // looked up untrimmed
  EXPECT_EQ(missing.ContentText()->text, " Nowhere ");
  manager->SetLang("SC");
  EXPECT_EQ(title.ContentText()->text, "The island");  // SetLang loads nothing
  // The bound text changes within this call; no Step is needed before the check.
  manager->LoadLanguages("TEXT_SC");
  EXPECT_EQ(title.ContentText()->text, "天空之岛");
}

TEST_F(LocalizationTest, APlainTextOnAnInactiveObjectShowsWhenItIsEnabled) {
  auto& label = Bound("Label", "Title");
  Step();
  label.GetObject().SetActive(false);
  // On an inactive object the new text is kept but not yet shown, so the label still holds its old
  // content.
  label.SetText("Seven seeds");
  EXPECT_EQ(label.ContentText()->text, "The island");
  manager->LoadLanguages("TEXT_ENG");  // the inactive text waits
  // Enabling shows the stored text at once. It also wins over the key: the table load in between
  // does not bring "The island" back.
  label.GetObject().SetActive(true);
  EXPECT_EQ(label.ContentText()->text, "Seven seeds");
}

TEST_F(LocalizationTest, TheLoaderNamesMissingDialogueTables) {
  Tabra::CSVFactory factory;
  // The test package holds only TEXT tables, so both loads miss. Each is expected to log the path
  // it tried and return normally.
  loader->LoadLanguage("XX", factory);
  loader->LoadTutorial("XX", factory);
  EXPECT_TRUE(log.Contains("Path: Data/Languages/Dialog_XX not found", engine::LogLevel::Info));
  EXPECT_TRUE(log.Contains("Path: Data/Languages/Tutorial_XX not found", engine::LogLevel::Info));
}

TEST(LanguageCodes, SystemLanguagesMapToTableCodes) {
  struct Case {
    const char* system;
    const char* code;
  };
  // The region decides between the two Chinese tables: "zh-TW" gives TC, while "zh-CN" and a bare
  // "zh" give SC. A language without a table, such as "hi", and an empty code both fall back to
  // ENG.
  for (auto [system, code] : std::vector<Case>{{"ar", "AR"},
                                               {"pt-BR", "PTBRAZIL"},
                                               {"ja-JP", "JP"},
                                               {"zh-CN", "SC"},
                                               {"zh", "SC"},
                                               {"zh-TW", "TC"},
                                               {"hi", "ENG"},
                                               {"", "ENG"}}) {
    EXPECT_EQ(LocalizationManager::CodeOfSystemLanguage(system), code) << system;
  }
}

}  // namespace
