/*
 * Loads one language table into a key-to-text map and serves lookups from it through static
 * methods that reach the sole manager. Start-up waits for the loader, loads a first table, then
 * waits until SetLang has named a language. Each LoadLanguages call under a host ends by
 * refreshing the registered texts, which in turn ask back here for their font and their value. The
 * host's language takes precedence over the manager's own, so the font choice and the Arabic
 * handling follow the host whenever there is one.
 */
#include "ui/localisation/localization_manager.h"

#include "data/csv/csv_factory.h"
#include "engine/assets/asset_package.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/sole_instance.h"
#include "engine/scene/world.h"
#include "engine/text/arabic.h"
#include "engine/widgets/text.h"
#include "platform/desktop/system_language.h"
#include "platform/settings/settings_store.h"
#include "ui/localisation/language_loader.h"
#include "ui/localisation/localized_text.h"

#include <algorithm>

namespace {

// Runs during static initialisation, so the shared state is cleared at shutdown even if no manager
// was ever created.
const bool registered = [] {
  engine::World::Instance().AtShutdown(&LocalizationManager::ResetAll);
  return true;
}();

}  // namespace

std::vector<LocalizedText*> LocalizationManager::registeredText;
std::vector<LocalizedTextMesh*> LocalizationManager::registeredTextMesh;

void LocalizationManager::ResetAll() {
  (void)registered;
  // The lists hold plain pointers and own nothing; clearing them destroys no text.
  registeredText.clear();
  registeredTextMesh.clear();
  onMissingText = nullptr;
  instance_.Reset();
}

// ---- lifetime ------------------------------------------------------------------------------------

void LocalizationManager::OnCreate() {
  if (!engine::TakeSoleInstance(*this, instance_)) return;
}

void LocalizationManager::OnEnable() {
  // Only the manager held in instance_ starts up, and only on its first enable.
  if (started_ || instance_.Get() != this) return;
  started_ = true;
  StartRoutine(StartUp());
}

void LocalizationManager::OnDestroy() {
  // A spare manager being destroyed must not clear the reference to the one in use.
  if (instance_.Get() == this) instance_.Reset();
}

LanguageLoader* LocalizationManager::Loader() const { return languageLoader.Get(); }

// Brings the manager from no language to a usable one across several frames. The flags are reset
// first, so bound texts hold back their lookups until a load has finished.
engine::Routine LocalizationManager::StartUp() {
  languageLoaded = false;
  languageInitialized = false;
  lang = "NOTSET";
  LocalizationHost* host = LocalizationHost::current;
  languageLoader = host ? host->Loader() : testLanguageLoader.Get();
  // Having no loader ends the wait as well; LoadLanguages then logs the absent table and carries
  // on.
  co_await engine::Until([this] { return !languageLoader || languageLoader->loaded; });
  if (!host) {
    LoadLanguages("TEXT_TC");
    if (auto* loader = Loader()) {
      // This factory lives only for the two calls, so the registered readers must take what they
      // need from it before they return.
      Tabra::CSVFactory factory;
      loader->LoadLanguage("TC", factory);
      loader->LoadTutorial("TC", factory);
    }
  } else {
    LoadLanguageFromPlayerPref();
  }
  // Loading a table does not touch lang. The routine stays here until SetLang replaces the marker,
  // and only then, one frame later, reports itself initialised.
  co_await engine::While([this] { return lang == "NOTSET"; });
  co_await engine::NextFrame();
  languageInitialized = true;
}

// ---- lookups -------------------------------------------------------------------------------------

std::string LocalizationManager::CurrentLanguage() {
  if (LocalizationHost::current) return LocalizationHost::current->CurrentLanguage();
  auto* manager = Instance();
  return manager ? manager->lang : "NOTSET";
}

// On a miss the value becomes the key itself, so callers have something to show even when this
// returns false. The missing-text callback runs only if a table is loaded; before that every key
// would be reported.
bool LocalizationManager::TryGetValue(std::string_view key, std::string& value) {
  auto* manager = Instance();
  // With no table loaded every key is missing.
  if (manager && manager->loadedLanguage) {
    auto it = manager->loadedLanguage->find(std::string(key));
    if (it != manager->loadedLanguage->end()) {
      value = it->second;
      return true;
    }
  }
  value = std::string(key);
  if (onMissingText && manager && manager->loadedLanguage) onMissingText(key);
  return false;
}

bool LocalizationManager::TryGetValue(std::string_view key, std::string& value,
                                      const std::string& fallbackValue) {
  // The fallback overwrites the key that the first lookup left in value. The miss is still
  // reported to onMissingText.
  if (TryGetValue(key, value)) return true;
  value = fallbackValue;
  return false;
}

std::string LocalizationManager::GetValue(std::initializer_list<std::string_view> keys) {
  std::string joined;
  for (auto key : keys) {
    // A placeholder piece such as " {0:00}" is no key: it stands as it is.
    if (key.find('{') != std::string_view::npos) {
      // Pieces are joined without a separator. If "Level" has the text "Stage", the pieces "Level"
      // and " {0:00}" give "Stage {0:00}", a pattern FormatValues can then fill.
      joined += key;
      continue;
    }
    std::string value;
    TryGetValue(key, value);
    joined += value;
  }
  // Our text layout joins and orders Arabic itself; what remains of preparing it is dropping
  // the marks before shaping.
  if (CurrentLanguage() == "AR") joined = engine::StripArabicMarks(joined);
  return joined;
}

std::string LocalizationManager::ShapeForDisplay(const std::string& text) {
  return engine::ToEasternArabicDigits(engine::StripArabicMarks(text));
}

// ---- fonts ---------------------------------------------------------------------------------------

LocalizationManager::FontChoice LocalizationManager::Choice() const {
  std::string code = CurrentLanguage();
  // Traditional Chinese keeps the line spacing of the others: 0.5 was made for a face with a line
  // twice as tall as ours, and with our faces it lays the lines of a wrapped text over each other.
  if (code == "TC") return {tcFont, tcFontMaterial, 1};
  if (code == "ZENDO") return {zendoFont, zendoFontMaterial, 1};
  if (code == "TH") return {thaiFont, thaiFontMaterial, 1};
  if (code == "HI") return {hindiFont, hindiFontMaterial, 1};
  // Any other code, "NOTSET" included, ends here. The null material is deliberate input for the
  // mesh overload, which assigns it and so removes a material left by the previous language.
  return {otherFont, nullptr, 1};
}

void LocalizationManager::ChangeFontAndLineSpacing(engine::Text* text) const {
  // Widget texts keep their own font and spacing when no host is present; the mesh overload below
  // has no such condition.
  if (!text || !LocalizationHost::current) return;
  auto choice = Choice();
  // A font that was not assigned leaves the text's present one in place, while the spacing is set
  // regardless.
  if (choice.font) text->font = choice.font;
  text->lineSpacing = choice.lineSpacing;
}

void LocalizationManager::ChangeFontAndLineSpacing(engine::TextMesh* text) const {
  if (!text) return;
  auto choice = Choice();
  if (choice.font) text->font = choice.font;
  text->material = choice.material;  // the other languages draw with the plain look
  text->lineSpacing = choice.lineSpacing;
}

// ---- languages -----------------------------------------------------------------------------------

void LocalizationManager::SetLang(const std::string& name) {
  // Names the language and releases a waiting StartUp, but loads no table and refreshes no text.
  // Texts change only with a following LoadLanguages call.
  lang = name;
  platform::SettingsStore::Instance().SetString("Language", name);
  if (LocalizationHost::current) LocalizationHost::current->SetCurrentLanguage(name);
}

// Replaces the whole table with the named asset's rows; nothing is merged with the previous
// language. If the asset is absent, the previous table stays in force.
void LocalizationManager::LoadLanguages(const std::string& name) {
  languageLoaded = false;
  auto* loader = Loader();
  auto table = loader ? loader->Table(name) : nullptr;
  if (table) {
    Tabra::CSVFactory factory;
    factory.ReadCSV(table->Text());
    factory.DefineField("key", Tabra::CSVFieldInfo::CSVDataType::String);
    factory.DefineField("value", Tabra::CSVFieldInfo::CSVDataType::String);
    std::unordered_map<std::string, std::string> texts;
    for (int row = 0; row < factory.ColumnCount(); ++row) {
      std::string key, value;
      factory.GetString("key", row, key);
      factory.GetString("value", row, value);
      // A row with an empty value is left out, so its key counts as missing and lookups return the
      // key instead of a blank.
      if (key.empty() || value.empty()) continue;
      // The first row of a repeated key wins: "A" with "one" and later "A" with "two" keeps "one"
      // and logs the second.
      if (!texts.emplace(key, value).second) engine::Log::Infof("{} is repeat", key);
    }
    factory.Reset();
    loadedLanguage = std::move(texts);
  } else {
    engine::Log::Infof("Language not loaded : {} does not exist", name);
  }
  // Also set when the table was absent, which lets bound texts update and show their keys or the
  // earlier table's texts.
  languageLoaded = true;
  // The flag above must already be true here, since UpdateText returns early without it.
  if (LocalizationHost::current) NotifyAllText();
}

std::string LocalizationManager::CodeOfSystemLanguage(const std::string& system) {
  // Without a hyphen, find gives npos and substr keeps the whole string. "pt-BR" splits into "pt"
  // and "BR" and matches on "pt" alone, giving "PTBRAZIL".
  std::string language = system.substr(0, system.find('-'));
  std::string region = system.find('-') == std::string::npos ? "" : system.substr(system.find('-') + 1);
  static const std::pair<const char*, const char*> codes[] = {
      {"ar", "AR"},       {"fr", "FR"}, {"de", "DE"}, {"it", "IT"}, {"ja", "JP"}, {"ko", "KO"},
      {"pt", "PTBRAZIL"}, {"ru", "RU"}, {"es", "ES"}, {"tr", "TR"}, {"vi", "VI"}, {"th", "TH"}};
  for (auto [iso, code] : codes) {
    if (language == iso) return code;
  }
  // Chinese is the one language decided by region: "zh-HK" gives "TC", while "zh-CN" and a bare
  // "zh" give "SC".
  if (language == "zh") {
    bool traditional = region == "TW" || region == "HK" || region == "MO" || region == "Hant";
    return traditional ? "TC" : "SC";
  }
  return "ENG";
}

void LocalizationManager::LoadLanguageFromPlayerPref() {
  // The host's flag overrides the system language, which is consulted only when the flag is off or
  // there is no host.
  if (LocalizationHost::current && LocalizationHost::current->ForChina()) {
    LoadLanguages("TEXT_ZENDO");
    return;
  }
  LoadLanguages("TEXT_" + CodeOfSystemLanguage(platform::SystemLanguage()));
}

// ---- bound texts ---------------------------------------------------------------------------------

void LocalizationManager::RegisterText(LocalizedText* text) {
  // A text registered twice is kept once, so a refresh updates it once and a single unregister
  // removes it.
  if (std::find(registeredText.begin(), registeredText.end(), text) == registeredText.end())
    registeredText.push_back(text);
}
void LocalizationManager::UnregisterText(LocalizedText* text) { std::erase(registeredText, text); }
void LocalizationManager::RegisterTextMesh(LocalizedTextMesh* text) {
  if (std::find(registeredTextMesh.begin(), registeredTextMesh.end(), text) == registeredTextMesh.end())
    registeredTextMesh.push_back(text);
}
void LocalizationManager::UnregisterTextMesh(LocalizedTextMesh* text) {
  std::erase(registeredTextMesh, text);
}

void LocalizationManager::NotifyAllText() {
  // Each loop walks a copy, because a text that registers or unregisters during UpdateText would
  // otherwise invalidate the iteration.
  for (auto* text : std::vector<LocalizedText*>(registeredText)) text->UpdateText();
  for (auto* text : std::vector<LocalizedTextMesh*>(registeredTextMesh)) text->UpdateText();
}
