// The reward reveal: every part of the game that gives the player something (a journey's return,
// the hourly home memory, the trade square, the login bonus, the puzzle, the tutorial) writes the
// gains into the save, queues one ReceiveItem each here and starts the reveal. It shows them one
// at a time with a layout per kind of gain, turns a repeated memory into dandelions before the
// player's eyes, reveals a new memory's photo, and once its queue is empty runs a one-shot
// callback and lets the tutorial look for its milestones. It never writes the save.
#pragma once

#include "app/save/receive_item.h"
#include "engine/core/callback.h"
#include "engine/core/weak.h"
#include "engine/graphics/sprite.h"
#include "ui/windows/ui_window.h"

#include <deque>
#include <optional>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Object;
class ParticleSystem;
class Text;
}  // namespace engine

class GainItemWindow final : public UIWindow {
 public:
  using OnAllGainWindowsClosed = engine::Action;

  // ---- set in the scene ----
  engine::Weak<engine::Object> nonMemoryReceive, memoryReceive;
  engine::Weak<engine::Text> receiveTitle;
  engine::Weak<engine::Image> receiveImage;
  engine::Weak<engine::Text> receiveTextMain, receiveTextSub, receiveButtonText;
  engine::Weak<engine::Image> memoryFrame, seedBG, memoryThumb;
  engine::Weak<engine::Text> seedID;
  std::vector<engine::Weak<engine::Button>> receiveButtons;
  engine::Weak<engine::CanvasGroup> receiveMemoryGroup, turnDandelionGroup;
  engine::Weak<engine::Text> turnDandelionText;
  engine::Weak<engine::Image> photo;
  engine::Weak<engine::Button> showPhoto;
  engine::SpriteRef dandelionSprite;
  engine::SpriteRef darkMemoryFrame, normalMemoryFrame, rareMemoryFrame, superRareMemoryFrame, ssrMemoryFrame;
  engine::SpriteRef darkMemoryFrameSC, normalMemoryFrameSC, rareMemoryFrameSC, superRareMemoryFrameSC,
      ssrMemoryFrameSC;
  engine::SpriteRef darkSeedBG, normalSeedBG, rareSeedBG, rareSeedBGSC, superRareSeedBG, ssrSeedBG;
  engine::Weak<engine::ParticleSystem> normalMemoryEffect, rareMemoryEffect, superRareMemoryEffect,
      SSRMemoryEffect;

  // ---- state ----
  std::optional<std::deque<Aerivale::ReceiveItem>> gainItemQueue;
  std::optional<Aerivale::ReceiveItem> currentView;
  engine::Action onRecieve;
  // Run once when the queue has been emptied, then cleared; set right after StartShowingItemViews.
  OnAllGainWindowsClosed onAllGainWindowsClosed;

  void AddGainItemToQueue(Aerivale::ReceiveItem itemView);
  void StartShowingItemViews();
  // Bound to the receive buttons.
  void OnReceive();
  // Timed steps of a view, run as delayed calls by name.
  void TurnDandelion();
  void SetReceiveInteractableTrue();
  void StartDialog();

 protected:
  engine::Routine OnStart() override;

 private:
  void SetView(const Aerivale::ReceiveItem& view);
  void ShowNonMemory(const Aerivale::ReceiveItem& view);
  void ShowMemory(const Aerivale::ReceiveItem& view);
  void RevealPhoto();
  void Advance();
  // The next entry that is to be shown, dropping those that are not; none when the queue is empty.
  std::optional<Aerivale::ReceiveItem> TakeNext();
  void SetReceiveButtons(bool shown, bool interactable);
  void FadeGroup(engine::CanvasGroup* group, float to, float seconds, engine::Action then = {});
};
