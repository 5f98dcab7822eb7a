// The friend window, opened by a tap on a friend on the island. Each friend asks for two
// souvenirs; the player picks one or both and gives them, and the friend hands back the first,
// the second or the third of its gifts, grows in friendship, and needs a rest of one, five or ten
// times its base cooldown before the next gift. A request may be a video instead, which pays
// dandelions; while the rest runs, Give offers a video that ends it. The window also shows the
// friend's name and picture, the time left of its stay and of its rest, the owned souvenirs,
// the gifts found so far with their friendship bonus, the friend's bonus line, the friendship bar
// and a bubble while the friend has something new to say.
#pragma once

#include "app/save/save_records.h"
#include "data/records/friend_data.h"
#include "data/records/random_dialog.h"
#include "engine/core/callback.h"
#include "engine/core/routine.h"
#include "engine/core/time_span.h"
#include "engine/core/weak.h"
#include "engine/graphics/color.h"
#include "engine/graphics/material.h"
#include "engine/graphics/sprite.h"
#include "ui/windows/ui_window.h"

#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Object;
class ParticleSystem;
class SkeletonGraphic;
class Text;
class Transform;
}  // namespace engine

class FriendWindow final : public UIWindow {
 public:
  // ---- set in the scene ----
  engine::Weak<engine::Text> nameText, stayTimeText, cooldownText;
  engine::Weak<engine::Image> item1Sprite, item2Sprite, item1BG, item2BG;
  engine::Weak<engine::Text> item1OwnedText, item2OwnedText;
  engine::Weak<engine::Button> item1Button, item2Button;
  engine::Weak<engine::CanvasGroup> bubble1Canvas, bubble2Canvas;
  engine::Weak<engine::Image> return1Sprite, return2Sprite, return3Sprite;
  engine::Weak<engine::Image> return1SpriteBG, return2SpriteBG, return3SpriteBG;
  engine::Weak<engine::Text> return1Amount, return2Amount, return3Amount;
  engine::Weak<engine::Text> return1PercentageBuff, return2PercentageBuff, return3PercentageBuff;
  // Each gift slot's reveal, played from its start when the gift is received.
  std::array<engine::Action, 3> returnReveal;
  engine::Weak<engine::Text> bonusText, addedPercentage;
  engine::Weak<engine::SkeletonGraphic> friendSpine;
  engine::Weak<engine::Object> speakBubble;
  // Parts of the window itself, which live as long as it does.
  engine::Transform *friendshipMask = nullptr, *friendshipBarBG = nullptr, *friendshipBar = nullptr;
  engine::Weak<engine::Text> friendshipPercentage;
  engine::Weak<engine::Button> giveButton;
  engine::Weak<engine::Text> giveText;
  engine::Weak<engine::Button> closeButton;
  engine::SpriteRef dandelionSprite, selectedSprite, nonSelectedSprite, unknownReturn, inactiveBG, activeBG;
  engine::MaterialRef normalMaterial, grayMaterial;
  engine::Color inactiveColor = engine::Color::White(), activeColor = engine::Color::White();
  engine::Weak<engine::ParticleSystem> heartEmitter;
  engine::Weak<engine::Object> gainEffect;
  // The gift slots' rest positions, where each picture goes back to when the window is filled.
  std::array<glm::vec2, 3> returnSpriteOrigins{};

  // ---- state ----
  std::shared_ptr<Aerivale::Friend> data;
  Aerivale::FriendData::Ref friendData;
  std::array<bool, 2> selectedIndices{};
  bool canSelectReturn1 = false, canSelectReturn2 = false, canSelectReturn3 = false;
  float currentFriendship = 0;
  std::vector<Aerivale::RandomDialog::Ref> randomDialogs;
  int randomDialogIndex = 0;  // where the rotation of read lines stands; lives for the scene
  int returnIndex = 0;
  int32_t finalAmount = 0;
  bool receiveMode = false;
  engine::Action onReceiveFinishInvoke;

  const std::shared_ptr<Aerivale::Friend>& Data() const { return data; }

  // Fills the window for a friend; `id` names the figure whose picture it shows.
  void SetWithFriendData(Aerivale::FriendData::Ref row, const std::string& id);
  void RefreshView(const Aerivale::FriendData& row);
  void UpdateWaitingTime();
  void UpdateBonusText();
  void RefreshGiveButtonState();
  void UpdateFriendshipBarFill(float portion);
  void SetRandomDialogs();
  // Bound to the friend's picture and its bubble.
  void StartRandomDialogs();
  // "12 h 05 m 09 s" in the current language, counting every hour of the span.
  static std::string TimeSpanToText(engine::TimeSpan span);
  // The rest left before the next gift; zero or less once a gift may be given.
  engine::TimeSpan CooldownLeft() const;

  // ---- the buttons ----
  void OnRequest(int slot);
  void OnGive();

 protected:
  engine::Routine OnStart() override;
  void Update() override;

 private:
  void OnOpened();
  void ApplySelectionLook();
  void ApplyFonts();
  void ShowVideoPrompt(int slot);
  void ShowSkipPrompt();
  void ShowNotice(const std::string& id);
  // Takes the chosen souvenirs and hands over the gift; false, with nothing changed, when the
  // souvenirs are not all there.
  bool Exchange(int slot);
  engine::Routine EnterReceiveMode(int index, engine::Action onReceiveFinish);
  engine::Routine WaitForDialogue(std::string id);
  engine::Routine LerpFriendship(float current, float target);
  void FadeOutReceiveModeButton();
  void PictureIdle2();
  void PictureHappy();
  void SetReturnSlot(int slot, const Aerivale::FriendData::FriendReturnGift& gift, const char* part);

  engine::RoutineRef receiving_, barLerp_;
  std::vector<engine::TweenRef> fades_;
};
