// Opens the language package once and hands out its tables: the text tables "TEXT_" + code to
// the localisation manager, the dialogue tables "Dialog_" + code and the tutorial tables
// "Tutorial_" + code to the dialogue tables of the story, which register to receive them.
#pragma once

#include "engine/core/routine.h"
#include "engine/scene/component.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class AssetPackage;
struct Asset;
}  // namespace engine
namespace Tabra {
class CSVFactory;
}

class LanguageLoader : public engine::Component {
 public:
  // The package's name among the game's packages.
  static constexpr const char* kPackage = "languages";
  // Where the story's dialogue tables take their text (registered by the story).
  using TableReader = std::function<void(std::string_view text, Tabra::CSVFactory& factory)>;
  static inline TableReader dialogReader;
  static inline TableReader tutorialReader;

  std::shared_ptr<engine::AssetPackage> languageBundle;
  bool loaded = false;

  // Opens the package now; a package that cannot be opened leaves every table missing.
  void LoadLanguageBundles();
  void LoadLanguage(const std::string& name, Tabra::CSVFactory& csvFactory);
  void LoadTutorial(const std::string& name, Tabra::CSVFactory& csvFactory);
  // A text asset of the package by name, or none.
  std::shared_ptr<const engine::Asset> Table(const std::string& name) const;

 protected:
  void OnEnable() override;

 private:
  engine::Routine OpenOnce();
  bool started_ = false;
};
