// The three pickers of the preparation window: the dandelion slot, one owned crystal or none,
// and up to three owned pieces of equipment, one of each kind, grouped under a header per kind.
// Each keeps a working selection while open; confirming copies it into the preparation window,
// records it in the save as the preparation to restore, redraws the preparation window and
// closes. Confirming equipment also places, keeps or sends away the companion animal.
#pragma once

#include "data/records/item_data.h"
#include "data/records/preparation_data.h"
#include "engine/core/callback.h"
#include "engine/core/weak.h"
#include "engine/graphics/material.h"
#include "engine/graphics/sprite.h"
#include "engine/scene/component.h"
#include "ui/windows/ui_window.h"

#include <array>
#include <map>
#include <vector>

namespace engine {
class Button;
class Image;
class Object;
class ScrollView;
class Text;
}  // namespace engine

class PreparationWindow;
class ChooseDandelionWindow;
class ChooseCrystalWindow;
class ChooseEquipmentWindow;

namespace Aerivale {

// One dandelion option of the picker.
class DandelionChoice : public engine::Component {
 public:
  engine::Weak<engine::Button> dandelionButton;
  engine::Weak<engine::Object> showLocked, showNeedDandelion, border;
  engine::Weak<engine::Text> needDandelionAmount;
  engine::MaterialRef grayMat;
  engine::Weak<ChooseDandelionWindow> fromWindow;
  PreparationData::Ref data;

  void SetData(ChooseDandelionWindow& window, PreparationData::Ref row);
  void SetView(bool unlocked, bool dandelionEnough, const std::string& amountText);
  void SetSelected(bool selected);

 protected:
  void Update() override;

 private:
  bool unlocked_ = false;
  bool pulsing_ = false;
  float pulseTime_ = 0;
};

// One owned crystal of the crystal picker (the storehouse shows them too).
class CrystalChoice : public engine::Component {
 public:
  engine::Weak<engine::Image> crystalIcon;
  engine::Weak<engine::Button> crystalButton;
  engine::Weak<engine::Text> ownAmountText;
  engine::SpriteRef normalSprite, pressedSprite;
  engine::Weak<ChooseCrystalWindow> fromWindow;
  CrystalData::Ref data;

  void SetData(ChooseCrystalWindow& window, CrystalData::Ref row);
  void SetData(CrystalData::Ref row) { data = std::move(row); }
  void SetView(engine::SpriteRef icon, int32_t ownAmount);
  void SetAmountText(int32_t ownAmount);
  void SetOnClick(engine::Action action);
  void SetSelected(bool selected);
};

// One piece of equipment of the equipment picker (the storehouse shows them too).
class EquipmentChoice : public engine::Component {
 public:
  engine::Weak<engine::Image> equipmentIcon;
  engine::Weak<engine::Button> equipmentButton;
  // The last: the item sits in another slot than the one being edited.
  engine::SpriteRef normalSprite, pressedSprite, subPressedSprite;
  engine::Weak<ChooseEquipmentWindow> fromWindow;
  EquipmentData::Ref data;

  void SetData(EquipmentData::Ref row) { data = std::move(row); }
  void SetData(ChooseEquipmentWindow& window, EquipmentData::Ref row);
  void SetView(engine::SpriteRef icon);
  void SetOnClick(engine::Action action);
  void SetSelected(bool selected);
  void SetSubSelected();
};

// The header of one kind of equipment.
class ChoiceBookmark : public engine::Component {
 public:
  engine::Weak<engine::Text> label;

  void SetLabel(const std::string& text);
};

}  // namespace Aerivale

class ChooseDandelionWindow : public UIWindow {
 public:
  // ---- set in the scene ----
  engine::Weak<engine::ScrollView> dandelionScrollRect;
  engine::Weak<PreparationWindow> preparationWindow;
  std::vector<engine::Weak<Aerivale::DandelionChoice>> dandelionChoices;
  engine::Weak<engine::Text> descriptionText;
  engine::Weak<engine::Button> confirmButton;

  // ---- state ----
  Aerivale::PreparationData::Ref preparationDandelion;
  std::vector<Aerivale::PreparationData::Ref> dandelion;

  // None proposes the first option when it is affordable.
  void OpenWithSetDandelionSlot(Aerivale::PreparationData::Ref selection);
  void UpdateView();
  void Confirm();

 protected:
  engine::Routine OnStart() override;
};

class ChooseCrystalWindow : public UIWindow {
 public:
  // ---- set in the scene ----
  engine::Weak<PreparationWindow> preparationWindow;
  engine::Weak<engine::Text> descriptionText;
  engine::Weak<engine::Object> crystalChoicesParent;
  engine::Weak<engine::Button> confirmButton;
  // Makes one tile under the parent.
  std::function<Aerivale::CrystalChoice&(engine::Object& parent)> crystalTemplate;

  // ---- state ----
  std::vector<engine::Weak<Aerivale::CrystalChoice>> crystalChoices;
  Aerivale::CrystalData::Ref preparationCrystal;
  std::vector<Aerivale::CrystalData::Ref> ownCrystals;

  void OpenWithSetCrystal(Aerivale::CrystalData::Ref selection);
  void UpdateView();
  void Confirm();

 protected:
  engine::Routine OnStart() override;
};

class ChooseEquipmentWindow : public UIWindow {
 public:
  static constexpr int kSlots = 3;

  // ---- set in the scene ----
  engine::Weak<PreparationWindow> preparationWindow;
  engine::Weak<engine::Text> descriptionText;
  engine::Weak<engine::ScrollView> equipmentChoicesParent;
  engine::Weak<engine::Button> confirmButton;
  std::function<Aerivale::EquipmentChoice&(engine::Object& parent)> equipmentTemplate;
  std::function<Aerivale::ChoiceBookmark&(engine::Object& parent)> bookmarkTemplate;

  // ---- state ----
  std::vector<engine::Weak<Aerivale::EquipmentChoice>> equipmentChoices;
  std::array<Aerivale::EquipmentData::Ref, kSlots> preparationEquipment;
  std::map<Aerivale::ItemData::Type, engine::Weak<Aerivale::ChoiceBookmark>> bookmarks;
  std::vector<std::string> ownEquipment;
  int slotIndex = 0;

  void OpenWithSetEquipment(Aerivale::EquipmentData::Ref selection, int index);
  void UpdateView();
  void SetDescription(const Aerivale::EquipmentData::Ref& choice);
  void RestoreSelected();
  void Confirm();

 protected:
  engine::Routine OnStart() override;

 private:
  void Click(const Aerivale::EquipmentData::Ref& item);
};
