// The two dialogue tables of a language and the lines they hold. A row names the row that
// follows it, so a dialogue is a chain of rows reached from a starting id; the chain builders
// turn a starting row into a linked list of runtime lines and load, before the first line shows,
// every portrait, focus picture and voice clip the chain needs.
//
//   auto first = DialogData::dialogList.at("Memory_001_Start")->SetDialogs(sprites, items);
#pragma once

#include "data/csv/csv_types.h"
#include "data/records/review_tutorial_data.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class AssetPackage;
class AudioClip;
struct Sprite;
}  // namespace engine
namespace Tabra {
class CSVFactory;
}

struct Dialog {
  // Who speaks, shown unchanged above the line on the left or the right.
  struct Speaker {
    enum class Position : int32_t { L = 0, R = 1 };
    std::string name;
    Position position = Position::L;
    static const Speaker Empty;
  };
  // The picture of a portrait slot and how it comes and goes.
  struct Character {
    enum class Animation : int32_t { None = 0, FadeIn = 1, FadeOut = 2 };
    std::string spriteName;
    Animation animation = Animation::None;
    bool IsEmpty() const { return spriteName.empty() && animation == Animation::None; }
    static const Character Empty;
  };
  using FormatText = std::shared_ptr<std::vector<std::string>>;

  std::string ID;
  std::string nextDialog;
  Speaker speaker;
  std::string content;
  std::string bgmID;
  std::string cgID;
  Character characterLeft;
  Character characterRight;
  bool fromLocalized = false;
  std::vector<std::pair<std::string, std::string>> focusItems;  // key, resource path
  FormatText formatText;                                        // the row's arguments, shared with it
  Aerivale::ReviewTutorialData::Transition transition = Aerivale::ReviewTutorialData::Transition::None;
  std::string cv;
  // The neighbouring lines. The chain owns its lines forwards; `last` only points back.
  Dialog* last = nullptr;
  std::shared_ptr<Dialog> next;
};

class DialogData {
 public:
  using Ref = std::shared_ptr<DialogData>;
  using SpriteCache = std::map<std::string, std::shared_ptr<const engine::Sprite>>;
  using ClipCache = std::map<std::string, std::shared_ptr<engine::AudioClip>>;

  static constexpr const char* keyID = "ID";
  static constexpr const char* keyNextDialog = "Next Dialog";
  static constexpr const char* keySpeaker = "Speaker";
  static constexpr const char* keyContent = "Content";
  static constexpr const char* keyBGM = "BGM";
  static constexpr const char* keyCG = "CG";
  static constexpr const char* keyFocusItems = "Focus Items";
  static constexpr const char* keyPositionLeft = "Position Left";
  static constexpr const char* keyPositionRight = "Position Right";
  static constexpr const char* keyFromLocalized = "localized";
  static constexpr const char* keyCV = "cv";

  std::string ID;
  std::string nextDialog;
  Dialog::Speaker speaker;
  std::string content;
  std::string bgmID;
  std::string cgID;
  Dialog::Character characterLeft;
  Dialog::Character characterRight;
  bool fromLocalized = false;
  // Format arguments of a localised content, put on the row by a caller right before it starts
  // the dialogue; they stay until the table is reloaded.
  Dialog::FormatText formatText;
  std::vector<std::string> focusItems;
  std::string cv;

  // The normal table ("Dialog_" + language) and the tutorial table ("Tutorial_" + language),
  // the only one with voice; id to row, the first row of an id wins.
  static Tabra::CSVMap<std::string, Ref> dialogList;
  static Tabra::CSVMap<std::string, Ref> tutorialDialogs;
  // Replaces the portrait package for a scene that opens its own (the dialogue test scene).
  static std::shared_ptr<engine::AssetPackage> characterBundle;

  static void LoadDialogCSV(std::string_view csvData, Tabra::CSVFactory& csvFactory);
  static void LoadTutorialDialogCSV(std::string_view csvData, Tabra::CSVFactory& csvFactory);
  // Hands the language loader these two readers.
  static void RegisterReaders();

  // The first line of the chain that starts at this row of the normal table; the caches are
  // filled, never cleared.
  std::shared_ptr<Dialog> SetDialogs(SpriteCache& preloadSprites, SpriteCache& preloadItems) const;
  // The same on the tutorial table, also filling the voice cache from the voice package.
  std::shared_ptr<Dialog> SetTutorial(SpriteCache& preloadSprites, SpriteCache& preloadItems,
                                      ClipCache& preloadCV) const;
  void SetFormatText(std::vector<std::string> values);

  // A runtime line made from this row: no transition, no neighbours.
  std::shared_ptr<Dialog> MakeLine() const;

  static std::shared_ptr<engine::AssetPackage> GetCharacterBundle();
  // The open voice package, opened for the locale first when none is; may be none.
  static std::shared_ptr<engine::AssetPackage> GetCVBundle(const std::string& locale);

  static void ResetAll();

 private:
  enum class Kind { Normal, Tutorial };
  static void Load(std::string_view csvData, Tabra::CSVFactory& csvFactory, Kind kind);
  std::shared_ptr<Dialog> Chain(Kind kind, SpriteCache& preloadSprites, SpriteCache& preloadItems,
                                ClipCache* preloadCV) const;
};

inline const Dialog::Speaker Dialog::Speaker::Empty{};
inline const Dialog::Character Dialog::Character::Empty{};
inline Tabra::CSVMap<std::string, DialogData::Ref> DialogData::dialogList;
inline Tabra::CSVMap<std::string, DialogData::Ref> DialogData::tutorialDialogs;
inline std::shared_ptr<engine::AssetPackage> DialogData::characterBundle;

template <>
struct Tabra::CSVEnum<Dialog::Speaker::Position> {
  static constexpr std::string_view name = "Dialog.Speaker.Position";
  static constexpr std::pair<std::string_view, int> members[] = {{"L", 0}, {"R", 1}};
};

template <>
struct Tabra::CSVEnum<Dialog::Character::Animation> {
  static constexpr std::string_view name = "Dialog.Character.Animation";
  static constexpr std::pair<std::string_view, int> members[] = {{"None", 0}, {"FadeIn", 1}, {"FadeOut", 2}};
};
