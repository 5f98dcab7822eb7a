// The storehouse window: the player's inventory. One tile for every souvenir, crystal, piece of
// equipment and power-up the player owns (souvenirs and crystals with their amounts), then three
// rows that are always there: the planet guide, the visitor guide and the first art album.
// Selecting a tile shows its name and description; the guide rows open the paged guide window,
// the album row opens the art album, downloading its package first when it is not on the device.
//
// One header, spread over files by concern: rock_storage.cpp (the tiles and the window),
// rock_storage_album.cpp (the guides, the album and its download).
#pragma once

#include "data/records/item_data.h"
#include "data/records/souvenir_data.h"
#include "engine/core/callback.h"
#include "engine/core/weak.h"
#include "engine/graphics/sprite.h"
#include "engine/scene/component.h"
#include "ui/windows/ui_window.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class BoxCollider2D;
class Button;
class Image;
class Object;
class Text;
}  // namespace engine

class ChooseEquipmentWindow;
class RockStorageController;
class ScrollPages;

namespace Aerivale {

class CrystalChoice;
class EquipmentChoice;

// A souvenir's tile: its picture and the owned amount.
class SouvenirChoice : public engine::Component {
 public:
  engine::Weak<engine::Image> souvenirIcon;
  engine::Weak<engine::Button> souvenirButton;
  engine::Weak<engine::Text> ownAmountText;
  engine::SpriteRef normalSprite, pressedSprite;
  SouvenirData::Ref data;

  void SetView(engine::SpriteRef picture, const std::string& amount);
  // "Owned : 12", in the language's words.
  void SetAmountText(const std::string& amount);
  // Replaces whatever the tile's button did by the action.
  void SetOnClick(engine::Action action);
  void SetSelected(bool selected);
  void SetData(SouvenirData::Ref souvenir) { data = std::move(souvenir); }
};

// A power-up's tile; the three fixed rows are tiles of this kind too, without a power-up.
class PowerUpChoice : public engine::Component {
 public:
  engine::Weak<engine::Image> powerUpIcon;
  engine::Weak<engine::Button> powerUpButton;
  engine::SpriteRef normalSprite, pressedSprite;
  PowerUpData::Ref data;

  // Sets the picture and clears what the button did.
  void SetView(engine::SpriteRef picture);
  void SetOnClick(engine::Action action);
  void SetSelected(bool selected);
  void SetData(PowerUpData::Ref powerUp) { data = std::move(powerUp); }
};

// One entry of a guide page: a planet or a visitor, its picture, name and a few words.
class GuideEntry : public engine::Component {
 public:
  engine::Weak<engine::Image> picture;
  engine::Weak<engine::Text> title, text;

  void Set(engine::SpriteRef sprite, const std::string& titleKey, const std::string& textKey);
};

}  // namespace Aerivale

class RockStorage : public UIWindow {
 public:
  template <class Tile>
  using TileTemplate = std::function<Tile&(engine::Object& parent)>;

  // ---- set in the scene ----
  engine::Weak<engine::Object> objectsParent;  // every tile, in one scrolling row
  engine::Weak<engine::Text> descriptionText;
  engine::Weak<RockStorageController> controller;  // the building; the tutorial points at it
  TileTemplate<Aerivale::SouvenirChoice> souvenirTemplate;
  TileTemplate<Aerivale::CrystalChoice> crystalTemplate;
  TileTemplate<Aerivale::PowerUpChoice> powerUpTemplate;
  TileTemplate<Aerivale::EquipmentChoice> equipmentTemplate;
  engine::Weak<engine::Object> planetGuide, friendGuide;  // the guide window's two pages
  // Where each page lists its planets or visitors, and one entry of either list.
  engine::Weak<engine::Object> planetGuideList, friendGuideList;
  TileTemplate<Aerivale::GuideEntry> guideEntryTemplate;
  engine::Weak<UIWindow> guideWindow;
  engine::Weak<ScrollPages> guideScroll;
  engine::Weak<engine::Object> showGuideButton, showAlbumButton;

  // ---- state ----
  std::vector<engine::Weak<Aerivale::SouvenirChoice>> souvenirViews;
  std::vector<engine::Weak<Aerivale::CrystalChoice>> crystalViews;
  std::vector<engine::Weak<Aerivale::EquipmentChoice>> equipmentViews;
  std::vector<engine::Weak<Aerivale::PowerUpChoice>> powerUpViews;
  engine::Weak<Aerivale::PowerUpChoice> planetGuideChoice, friendGuideChoice, artAlbumChoice;
  int pageIndex = 0;  // the guide page to open: 0 the planets, 1 the visitors
  bool ready = false;

  // Shows the tiles of what is owned, with their amounts.
  void LoadData();
  void ClearAllSelected();
  void ShowGuide();
  // Opens the first art album, or asks to download it when it is not on the device.
  void ShowArtAlbum1();
  // Downloads one content package from the bucket's public address into the content folder.
  void StartDownload(const std::string& pathTo, const std::string& name);

 protected:
  engine::Routine OnStart() override;

 private:
  void BuildGuides();
  void Describe(const std::string& nameKey, const std::string& descriptionKey);
  template <class Tile>
  void Select(Tile& tile, const std::string& nameKey, const std::string& descriptionKey);
  Aerivale::PowerUpChoice& FixedRow(const char* picture, const char* nameKey, const char* descriptionKey,
                                    engine::Object* button, int guidePage);
};

// The storehouse on the island. A tap opens the window once the tutorial has shown it; before
// that Veyla says it is not time yet.
class RockStorageController : public engine::Component {
 public:
  static constexpr const char* kUnlockCheckpoint = "030";

  engine::Weak<RockStorage> rockStorage;
  engine::Weak<engine::BoxCollider2D> hitBox;  // receives taps; the tutorial frames it
  bool active = true;                          // answers taps

  // Answers taps once checkpoint "003" is done.
  void RequireTutorial();
  void ToRockStorage();
  // A tap as a player makes it, with the island's input rule.
  void OnTapped();

 protected:
  void Start() override;
};
