/*
 * Finds or opens the language package once per component, then looks up text assets in it by name.
 * Dialogue and tutorial tables are passed on to the registered readers along with the caller's
 * factory.
 */
#include "ui/localisation/language_loader.h"

#include "engine/assets/asset_package.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"

void LanguageLoader::OnEnable() {
  // Enabling the object again must not start a second opening.
  if (started_) return;
  started_ = true;
  StartRoutine(OpenOnce());
}

engine::Routine LanguageLoader::OpenOnce() {
  loaded = false;
  LoadLanguageBundles();
  // Set even when no package could be opened: LocalizationManager::StartUp waits for this flag and
  // would otherwise never go on.
  loaded = true;
  co_await engine::NextFrame();
}

void LanguageLoader::LoadLanguageBundles() {
  // A package that is already available is shared; only without one is it opened from its path.
  languageBundle = engine::Assets::Instance().Package(kPackage);
  if (!languageBundle)
    languageBundle = engine::AssetPackage::Open(engine::Assets::Instance().PackagePath(kPackage));
}

std::shared_ptr<const engine::Asset> LanguageLoader::Table(const std::string& name) const {
  return languageBundle ? languageBundle->Load(name, engine::AssetType::Text) : nullptr;
}

void LanguageLoader::LoadLanguage(const std::string& name, Tabra::CSVFactory& csvFactory) {
  auto table = Table("Dialog_" + name);
  if (!table) {
    engine::Log::Infof("Path: Data/Languages/Dialog_{} not found", name);
    return;
  }
  // Without a registered reader the table is found but goes nowhere, and the factory stays as it
  // was.
  if (dialogReader) dialogReader(table->Text(), csvFactory);
}

void LanguageLoader::LoadTutorial(const std::string& name, Tabra::CSVFactory& csvFactory) {
  auto table = Table("Tutorial_" + name);
  if (!table) {
    engine::Log::Infof("Path: Data/Languages/Tutorial_{} not found", name);
    return;
  }
  if (tutorialReader) tutorialReader(table->Text(), csvFactory);
}
