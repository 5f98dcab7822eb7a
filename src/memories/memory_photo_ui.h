// The full view of one memory in the tree scene, opened from its seed: the photo (through the
// locked look until the memory is unlocked), its rarity, home planet, distance and number, and
// what unlocks it. From here the player steps to the branch's previous and next memory, plays
// the memory's story and (for Earth memories) its replay, dispels a key memory with its item,
// and saves the photo into the gallery or shares it.
#pragma once

#include "data/records/memory_data.h"
#include "engine/animation/tween.h"
#include "engine/core/callback.h"
#include "engine/core/weak.h"
#include "engine/graphics/material.h"
#include "engine/graphics/sprite.h"
#include "engine/scene/component.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Object;
class Text;
}  // namespace engine

class MemoryGridUI;

class MemoryPhotoUI : public engine::Component {
 public:
  // One link of the chain the previous and next buttons walk: a memory and its table neighbours
  // within its branch (none at either end). Each seed of the grid owns one.
  struct MemoryPhoto {
    Aerivale::MemoryData::Ref data;
    std::shared_ptr<MemoryPhoto> last, next;

    MemoryPhoto() = default;
    MemoryPhoto(Aerivale::MemoryData::Ref data, std::shared_ptr<MemoryPhoto> last,
                std::shared_ptr<MemoryPhoto> next)
        : data(std::move(data)), last(std::move(last)), next(std::move(next)) {}
  };

  // The gallery album and the shared file the photos go to.
  static constexpr const char* kAlbum = "Aerivale";
  static constexpr const char* kSharedFile = "share_memory.png";

  // ---- set in the scene ----
  engine::Weak<MemoryGridUI> photoGridUI;
  engine::Weak<engine::Image> photoImage;
  engine::Weak<engine::Button> originalBackButton, darkBackButton, earthBackButton;
  engine::Weak<engine::Button> startDialogButton, replayDialogButton;
  engine::Weak<engine::Button> lastButton, nextButton;
  engine::Weak<engine::Button> shareButton, saveButton;
  engine::Weak<engine::Button> homeButton;
  engine::Weak<engine::Image> rarityImage;
  engine::Weak<engine::Text> distanceText;
  engine::Weak<engine::Image> homeImage;
  engine::Weak<engine::Text> homeName;
  engine::Weak<engine::Button> dispelButton;
  engine::Weak<engine::Image> dispelResourcesImage;
  engine::Weak<engine::Text> dispelResourcesAmountText;
  engine::Weak<engine::Text> dispelBonusDescription;
  engine::Weak<engine::CanvasGroup> willHidePhotoUI;
  engine::Weak<engine::Text> idText;
  engine::Weak<engine::Text> collectHint;
  engine::Weak<engine::Image> backgroundImage;
  std::vector<engine::Weak<engine::Object>> TopPanels;
  engine::Weak<engine::Object> switches;
  engine::Weak<engine::Object> newMark;
  engine::Weak<engine::Object> unreadEarthDot;
  // Plays the viewer's appear animation from its start.
  std::function<engine::TweenRef()> photoAppearAnim;
  engine::SpriteRef normalDispelSprite, darkDispelSprite;
  engine::SpriteRef normalRarityImage, rareRarityImage, superRareRarityImage, ssrRarityImage;
  engine::SpriteRef normalRarityImageSC, rareRarityImageSC, superRareRarityImageSC, ssrRarityImageSC;
  engine::MaterialRef lockedMat, unlockedMat;

  // ---- state ----
  std::shared_ptr<MemoryPhoto> setMemory;
  bool listenForPermission = false;

  void ShowPhotoUI(std::shared_ptr<MemoryPhoto> memory, bool withoutUI);
  void ClosePhotoUI();
  void SetWithMemoryData(const std::shared_ptr<MemoryPhoto>& memory);
  void UpdateUIObjectsByMemoryType(const Aerivale::MemoryData& memory);
  void TryDispel();
  void StartDialog();
  void StartReplayDialog();
  void SaveLocally();
  void Share();
  void HideUIForDialog(engine::Action callback);
  void ShowUIAfterDialog(engine::Action callback);
  // The game came back to the front: a storage permission asked for is checked again.
  void OnApplicationFocus(bool focus);

 protected:
  void OnCreate() override;
  void Update() override;

 private:
  // The photo as PNG bytes; empty when it cannot be had.
  std::string PhotoPng() const;
  // Asks for the storage permission on the scene's dialog.
  void AskForPermission();
  void FadeControls(float to, engine::Action callback);
  void ShowNotice(const std::string& contentKey, const std::string& buttonKey);
};
