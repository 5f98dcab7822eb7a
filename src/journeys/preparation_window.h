// The window the portal opens while Veyla is at home: the journey's five preparation slots (a
// dandelion slot that sets the distance and the price, a crystal and three pieces of equipment),
// each opened into its picker, a travel tip, the ending hint and a one-time hint against always
// choosing the same slot. Its done button starts the journey and plays the departure.
//
// The portal opens it and restores the last confirmed preparation right after:
//
//   window.OpenWindow();
//   window.ResetPreparation();
#pragma once

#include "data/records/item_data.h"
#include "data/records/preparation_data.h"
#include "engine/core/weak.h"
#include "engine/graphics/sprite.h"
#include "ui/windows/ui_window.h"

#include <array>

namespace engine {
class Button;
class Image;
class Object;
class Text;
}  // namespace engine

class ChooseDandelionWindow;
class ChooseCrystalWindow;
class ChooseEquipmentWindow;

class PreparationWindow : public UIWindow {
 public:
  static constexpr int kEquipmentSlots = 3;

  // ---- set in the scene ----
  engine::Weak<engine::Image> dandelionChooseImage, crystalChooseImage;
  std::array<engine::Weak<engine::Image>, kEquipmentSlots> equipmentChooseImage;
  // Captions shown while their slot is empty.
  engine::Weak<engine::Object> dandelionText, crystalText;
  std::array<engine::Weak<engine::Object>, kEquipmentSlots> equipmentText;
  engine::Weak<engine::Text> distanceText, dandelionAmountText, tipText;
  engine::Weak<engine::Object> endingHint;
  engine::Weak<ChooseDandelionWindow> chooseDandelionWindow;
  engine::Weak<ChooseCrystalWindow> chooseCrystalWindow;
  engine::Weak<ChooseEquipmentWindow> chooseEquipmentWindow;
  engine::Weak<engine::Button> chooseDandelionButton, chooseCrystalButton;
  std::array<engine::Weak<engine::Button>, kEquipmentSlots> chooseEquipmentButton;
  engine::Weak<engine::Button> doneButton, backButton;
  engine::Weak<engine::Object> dandelionPointer;
  engine::SpriteRef emptyDandelionSprite, emptyCrystalSprite, emptyEquipmentSprite, dandelionSprite;

  // ---- state ----
  Aerivale::PreparationData::Ref usingDandelion;
  Aerivale::CrystalData::Ref usingCrystal;
  Aerivale::PreparationData::Ref crystalPreparationData;
  std::array<Aerivale::EquipmentData::Ref, kEquipmentSlots> usingEquipment;
  std::array<Aerivale::PreparationData::Ref, kEquipmentSlots> equipmentPreparationData;

  // Restores the last confirmed preparation, dropping what is no longer owned or affordable.
  void ResetPreparation();
  void UpdateView();
  // The done button: builds the journey, starts it and sends Veyla off.
  void StartTravel();
  void OnTeleported();
  void DelayForce007();
  // Fourteen to 120 memories, five journeys in a row on one slot, and shown fewer than three times.
  bool CheckDandelionPreparationHintActive() const;

 protected:
  engine::Routine OnStart() override;

 private:
  void OnOpen();
  void Departure(bool willCall007);
  // Veyla at the portal: she channels, the camera closes in and the timed calls are set.
  void Channel(bool willCall007);
};
