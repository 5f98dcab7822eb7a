// Every text on screen is a key looked up at display time in the current language's table and
// shown in that language's font. The manager holds the table, answers lookups, gives texts their
// language's font and line spacing, and refreshes the bound texts after every table load.
#pragma once

#include "engine/core/format.h"
#include "engine/core/routine.h"
#include "engine/core/weak.h"
#include "engine/graphics/material.h"
#include "engine/scene/component.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Font;
class Text;
class TextMesh;
}  // namespace engine

class LanguageLoader;
class LocalizedText;
class LocalizedTextMesh;

// What the manager needs of the shell's global manager. The shell registers itself as the
// current host; without one (a scene started on its own) the manager loads a test language.
class LocalizationHost {
 public:
  virtual ~LocalizationHost() = default;
  virtual const std::string& CurrentLanguage() const = 0;
  virtual void SetCurrentLanguage(const std::string& code) = 0;
  virtual bool ForChina() const = 0;
  virtual LanguageLoader* Loader() = 0;

  static inline LocalizationHost* current = nullptr;
};

class LocalizationManager : public engine::Component {
 public:
  static LocalizationManager* Instance() { return instance_.Get(); }
  static std::vector<LocalizedText*> registeredText;
  static std::vector<LocalizedTextMesh*> registeredTextMesh;
  // Told of every key looked up that the loaded table lacks (tools count them).
  static inline std::function<void(std::string_view key)> onMissingText;

  std::optional<std::unordered_map<std::string, std::string>> loadedLanguage;
  bool languageLoaded = false;
  bool languageInitialized = false;
  std::shared_ptr<const engine::Font> tcFont, zendoFont, thaiFont, hindiFont, otherFont;
  engine::MaterialRef tcFontMaterial, zendoFontMaterial, thaiFontMaterial, hindiFontMaterial,
      otherFontMaterial;
  std::string lang = "NOTSET";
  engine::Weak<LanguageLoader> testLanguageLoader;
  engine::Weak<LanguageLoader> languageLoader;

  // The texts of the keys joined; a key without a text stands for itself. Arabic is prepared
  // for display (marks dropped, digits kept).
  static std::string GetValue(std::initializer_list<std::string_view> keys);
  static std::string GetValue(std::string_view key) { return GetValue({key}); }
  // The key's text with its numbered placeholders filled; the text unformatted when it cannot be.
  template <class... Values>
  static std::string FormatValues(std::string_view key, const Values&... values) {
    return engine::FormatOrPattern(GetValue(key), values...);
  }
  static bool TryGetValue(std::string_view key, std::string& value);
  static bool TryGetValue(std::string_view key, std::string& value, const std::string& fallbackValue);

  void ChangeFontAndLineSpacing(engine::Text* text) const;
  void ChangeFontAndLineSpacing(engine::TextMesh* text) const;
  void SetLang(const std::string& name);
  void LoadLanguages(const std::string& name);
  void LoadLanguageFromPlayerPref();

  static void RegisterText(LocalizedText* text);
  static void UnregisterText(LocalizedText* text);
  static void RegisterTextMesh(LocalizedTextMesh* text);
  static void UnregisterTextMesh(LocalizedTextMesh* text);
  void NotifyAllText();

  // The code of the language in force: the shell's, or the one set here.
  static std::string CurrentLanguage();
  // The table code for a system language ("ar" -> "AR", "zh-TW" -> "TC", unknown -> "ENG").
  static std::string CodeOfSystemLanguage(const std::string& system);
  // Arabic as the bound texts show it: marks dropped and Eastern Arabic digits.
  static std::string ShapeForDisplay(const std::string& text);

  static void ResetAll();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  engine::Routine StartUp();
  LanguageLoader* Loader() const;
  struct FontChoice {
    std::shared_ptr<const engine::Font> font;
    engine::MaterialRef material;
    float lineSpacing;
  };
  FontChoice Choice() const;

  static inline engine::Weak<LocalizationManager> instance_;
  bool started_ = false;
};
