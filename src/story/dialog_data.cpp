/*
 * Fills the normal and tutorial dialogue tables from CSV text, and turns a starting row into a
 * linked chain of runtime lines whose pictures and voices are loaded up front. Both readers,
 * handed to the language loader as hooks, go through Load, which replaces one table as a whole.
 * Both chain builders go through Chain, which copies rows with MakeLine, follows their next ids
 * within one table and fills the caller's caches. A table has to be loaded, and a row's format
 * arguments set, before the chain is built, because a line takes its data at the moment it is
 * made.
 */
#include "story/dialog_data.h"

#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "data/csv/csv_factory.h"
#include "engine/assets/asset_cache.h"
#include "engine/assets/asset_package.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "ui/localisation/language_loader.h"

#include <algorithm>

namespace {

using Cell = Tabra::CSVFieldInfo::CSVDataType;

// The tables and the portrait package are static, so without this hook they would hold their
// contents until static destruction, after the world has shut down.
const bool registered = [] {
  engine::World::Instance().AtShutdown(&DialogData::ResetAll);
  return true;
}();

// The first line of a normal chain shows this focus picture in its China-edition form.
constexpr std::string_view kDarkMemory515 = "Sprites/DialogItems/Dark_Memory_515";

// Reads one cell; a column the header lacks is logged and leaves the field's default, as a
// cell that does not parse does.
template <class Read>
void ReadCell(Read&& read) {
  // The catch sits around a single cell, so one missing column costs one field and the rest of the
  // row is still read. Other exception types pass through to the caller of Load.
  try {
    read();
  } catch (const Tabra::CSVOutOfRange& missing) {
    engine::Log::Error(missing.what());
  }
}

}  // namespace

// ---- loading -------------------------------------------------------------------------------------

void DialogData::LoadDialogCSV(std::string_view csvData, Tabra::CSVFactory& csvFactory) {
  Load(csvData, csvFactory, Kind::Normal);
}

void DialogData::LoadTutorialDialogCSV(std::string_view csvData, Tabra::CSVFactory& csvFactory) {
  Load(csvData, csvFactory, Kind::Tutorial);
}

void DialogData::Load(std::string_view csvData, Tabra::CSVFactory& csvFactory, Kind kind) {
  (void)registered;
  csvFactory.ReadCSV(csvData);
  csvFactory.DefineField(keyID, Cell::String);
  csvFactory.DefineField(keyNextDialog, Cell::String);
  csvFactory.DefineField(keySpeaker, Cell::KeyEnumValue);
  csvFactory.DefineField(keyContent, Cell::String);
  csvFactory.DefineField(keyBGM, Cell::String);
  csvFactory.DefineField(keyCG, Cell::String);
  csvFactory.DefineField(keyPositionLeft, Cell::KeyEnumValue);
  csvFactory.DefineField(keyPositionRight, Cell::KeyEnumValue);
  csvFactory.DefineField(keyFromLocalized, Cell::Boolean);
  csvFactory.DefineField(keyFocusItems, Cell::List);
  if (kind == Kind::Tutorial) csvFactory.DefineField(keyCV, Cell::String);

  auto& table = kind == Kind::Normal ? dialogList : tutorialDialogs;
  // Emptied before the rows are read, so nothing of the previous language survives, and format
  // arguments set on old rows go with them. Chains already built are not affected, since their
  // lines are copies.
  table = {};
  for (int row = 0; row < csvFactory.ColumnCount(); ++row) {
    auto data = std::make_shared<DialogData>();
    auto text = [&](const char* field, std::string& out) {
      ReadCell([&] { csvFactory.GetString(field, row, out); });
    };
    text(keyID, data->ID);
    text(keyNextDialog, data->nextDialog);
    ReadCell([&] {
      csvFactory.GetKeyEnumValue(keySpeaker, row, data->speaker.name, data->speaker.position,
                                 Dialog::Speaker::Position::L);
    });
    text(keyContent, data->content);
    text(keyBGM, data->bgmID);
    text(keyCG, data->cgID);
    for (auto column : {std::pair{keyPositionLeft, &data->characterLeft},
                        std::pair{keyPositionRight, &data->characterRight}}) {
      ReadCell([&] {
        csvFactory.GetKeyEnumValue(column.first, row, column.second->spriteName, column.second->animation,
                                   Dialog::Character::Animation::None);
      });
    }
    ReadCell([&] { csvFactory.GetBoolean(keyFromLocalized, row, data->fromLocalized); });
    // The field takes the list only when the read succeeds and yields one; otherwise the row keeps
    // its empty focus list. The entries stay raw text here and are split into key and path in
    // MakeLine.
    ReadCell([&] {
      Tabra::Shared<Tabra::StringList> items;
      if (csvFactory.GetList(keyFocusItems, row, items) && items) data->focusItems = *items;
    });
    if (kind == Kind::Tutorial) text(keyCV, data->cv);
    // The first row of an id wins; a repeat is dropped without a word.
    if (!table.contains(data->ID)) table.emplace(data->ID, std::move(data));
  }
  csvFactory.Reset();
}

void DialogData::RegisterReaders() {
  LanguageLoader::dialogReader = &DialogData::LoadDialogCSV;
  LanguageLoader::tutorialReader = &DialogData::LoadTutorialDialogCSV;
}

void DialogData::ResetAll() {
  dialogList = {};
  tutorialDialogs = {};
  characterBundle.reset();
}

// Puts a new vector in place instead of editing the old one. Lines made earlier share the old
// vector and keep their arguments, so only chains built after this call see the new values.
void DialogData::SetFormatText(std::vector<std::string> values) {
  formatText = std::make_shared<std::vector<std::string>>(std::move(values));
}

// ---- lines and chains ----------------------------------------------------------------------------

std::shared_ptr<Dialog> DialogData::MakeLine() const {
  auto line = std::make_shared<Dialog>();
  line->ID = ID;
  line->nextDialog = nextDialog;
  line->speaker = speaker;
  line->content = content;
  line->bgmID = bgmID;
  line->cgID = cgID;
  line->characterLeft = characterLeft;
  line->characterRight = characterRight;
  line->fromLocalized = fromLocalized;
  // An entry that does not split into a key and a value is left out, so the line can hold fewer
  // focus items than the row.
  for (const std::string& item : focusItems) {
    std::string key, value;
    if (Tabra::CSVUtility::CSVLineToKeyValue(item, key, value)) line->focusItems.emplace_back(key, value);
  }
  line->formatText = formatText;
  line->cv = cv;
  return line;
}

std::shared_ptr<engine::AssetPackage> DialogData::GetCharacterBundle() {
  // A package lent by a scene comes before the manager's. With neither, the result is null and
  // Chain still links its lines, only without loading portraits.
  if (characterBundle) return characterBundle;
  auto* manager = GlobalManager::Instance();
  return manager ? manager->characterBundle : nullptr;
}

std::shared_ptr<engine::AssetPackage> DialogData::GetCVBundle(const std::string& locale) {
  auto* manager = GlobalManager::Instance();
  if (!manager) return nullptr;
  // The locale counts only while no package is open; an open one is returned whatever its
  // language. Chain closes the package after each tutorial chain, so the next chain opens it for
  // the language in use by then.
  if (!manager->cvBundle) manager->LoadCV(locale);
  return manager->cvBundle;
}

std::shared_ptr<Dialog> DialogData::SetDialogs(SpriteCache& preloadSprites, SpriteCache& preloadItems) const {
  return Chain(Kind::Normal, preloadSprites, preloadItems, nullptr);
}

std::shared_ptr<Dialog> DialogData::SetTutorial(SpriteCache& preloadSprites, SpriteCache& preloadItems,
                                                ClipCache& preloadCV) const {
  return Chain(Kind::Tutorial, preloadSprites, preloadItems, &preloadCV);
}

std::shared_ptr<Dialog> DialogData::Chain(Kind kind, SpriteCache& preloadSprites, SpriteCache& preloadItems,
                                          ClipCache* preloadCV) const {
  // Next ids are looked up in this one table, so a chain never crosses from normal to tutorial
  // rows.
  const auto& table = kind == Kind::Normal ? dialogList : tutorialDialogs;
  auto portraits = GetCharacterBundle();
  // Loads what one line needs into the caller's caches. A name already cached is skipped, so a
  // portrait shared by ten lines is loaded once, and a picture that fails to load gets no entry.
  auto preload = [&](const Dialog& line, bool first) {
    for (const Dialog::Character* slot : {&line.characterLeft, &line.characterRight}) {
      const std::string& name = slot->spriteName;
      if (name.empty() || preloadSprites.contains(name) || !portraits) continue;
      if (const auto* info = portraits->Sprite(name)) {
        if (auto sprite = engine::AssetCache::SpriteOf(*info))
          preloadSprites.emplace(name, std::move(sprite));
      }
    }
    // The normal table has no voices and passes null here, which also keeps the voice package
    // closed for normal chains.
    if (preloadCV) {
      auto save = Aerivale::GameSave::currentSave;
      auto voices = GetCVBundle(save ? save->cvLang() : std::string());
      if (voices && !line.cv.empty() && !preloadCV->contains(line.cv)) {
        // By its place in the pack: Load takes a bare asset name, and a path never matches one.
        if (auto asset = voices->LoadAddress("assets/cv/" + line.cv, engine::AssetType::Sound)) {
          if (auto clip = engine::AudioClip::Decode(asset->bytes, line.cv)) preloadCV->emplace(line.cv, clip);
        }
      }
    }
    for (const auto& [key, path] : line.focusItems) {
      if (preloadItems.contains(path)) continue;
      const bool variant = first && kind == Kind::Normal && path == kDarkMemory515;
      // The picture is stored under the row's own path even when the "_sc" file was loaded, so a
      // lookup by the line's path finds it. Later lines with the same path reuse that entry.
      if (auto sprite = engine::AssetCache::LoadResourceSprite(variant ? path + "_sc" : path))
        preloadItems.emplace(path, std::move(sprite));
    }
  };

  // The starting row is this object itself and is not looked up in the table. It is preloaded
  // apart from the others because only the first line may take the variant picture.
  auto first = MakeLine();
  preload(*first, true);
  std::vector<std::string> visited;
  Dialog* previous = first.get();
  std::string next = first->nextDialog;
  // Stops at an empty id, at an id the table lacks, or at one already appended, so rows that point
  // back cannot loop forever. For example, A, B, C with C naming B again gives the three lines A,
  // B, C.
  while (!next.empty() && std::find(visited.begin(), visited.end(), next) == visited.end()) {
    auto row = table.find(next);
    if (row == table.end()) break;
    auto line = row->second->MakeLine();
    preload(*line, false);
    // The back link is a raw pointer and the forward link owns the next line, so the lines do not
    // keep each other alive in a cycle. Whoever uses the chain has to hold its first line.
    line->last = previous;
    previous->next = line;
    previous = line.get();
    visited.push_back(next);
    next = line->nextDialog;
  }
  if (kind == Kind::Tutorial) {
    // Only the clips of this chain stay in memory.
    if (auto* manager = GlobalManager::Instance(); manager && manager->cvBundle) {
      // This waits until the whole chain is built, because each line reads its clip from the
      // package. Resetting the pointer makes GetCVBundle open the package again for the next
      // chain.
      manager->cvBundle->Unload();
      manager->cvBundle.reset();
    }
  }
  return first;
}
