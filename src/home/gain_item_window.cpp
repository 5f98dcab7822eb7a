/*
 * Plays queued gains through one window, one after another. StartShowingItemViews opens the first;
 * from then on each close of the window runs Advance, which takes the next entry or, with none
 * left, ends the round. SetView is the hub for an entry: it sets what the receive button does and
 * when it unlocks, then leaves the drawing to ShowNonMemory or ShowMemory. The timed steps are
 * delayed calls that belong to the entry on screen, so SetView cancels the old ones before it
 * schedules its own. The window is reused, so what one entry changes has to be reset for the next.
 */
#include "home/gain_item_window.h"

#include "app/shell/global_manager.h"
#include "app/shell/scene_links.h"
#include "data/records/friend_data.h"
#include "data/records/item_data.h"
#include "data/records/memory_data.h"
#include "data/records/souvenir_data.h"
#include "engine/animation/tween.h"
#include "engine/assets/asset_cache.h"
#include "engine/assets/asset_package.h"
#include "engine/graphics/particle_system.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "home/friend_window.h"
#include "home/main_ui.h"
#include "home/trade_square.h"
#include "memories/memory_puzzle_window.h"
#include "story/dialog_control.h"
#include "ui/localisation/localization_manager.h"

#include <string>

namespace {

using Gain = Aerivale::ReceiveItem::GainType;

std::string Text(std::string_view key) { return LocalizationManager::GetValue(key); }

void PlaySound(const char* name) {
  if (auto* manager = GlobalManager::Instance()) manager->PlayAudio(name);
}

// The name key of a gain's table row; "" when its table lacks it.
std::string NameKey(const Aerivale::ReceiveItem& view) {
  switch (view.type) {
    case Gain::Souvenir:
      if (auto row = Aerivale::SouvenirData::souvenirList.find(view.itemID);
          row != Aerivale::SouvenirData::souvenirList.end())
        return row->second->name;
      break;
    case Gain::Crystal:
    case Gain::Equipment:
    case Gain::PowerUp:
      if (auto row = Aerivale::ItemData::itemList.find(view.itemID);
          row != Aerivale::ItemData::itemList.end())
        return row->second->name;
      break;
    case Gain::Friend:
      if (auto row = Aerivale::FriendData::friendList.find(view.itemID);
          row != Aerivale::FriendData::friendList.end())
        return row->second->name;
      break;
    // Dandelions and memories get no name key here; ShowNonMemory builds the dandelion line from
    // the amount alone.
    default: break;
  }
  return "";
}

// Takes every kind but a souvenir for an item row. ShowNonMemory rules out friends and dandelions
// before it asks, so their ids are not looked up here. An empty key means that the line under the
// name stays blank.
std::string DescriptionKey(const Aerivale::ReceiveItem& view) {
  if (view.type == Gain::Souvenir) {
    if (auto row = Aerivale::SouvenirData::souvenirList.find(view.itemID);
        row != Aerivale::SouvenirData::souvenirList.end())
      return row->second->description;
  } else if (auto row = Aerivale::ItemData::itemList.find(view.itemID);
             row != Aerivale::ItemData::itemList.end()) {
    return row->second->description;
  }
  return "";
}

}  // namespace

// ---- set-up and the queue ------------------------------------------------------------------------

engine::Routine GainItemWindow::OnStart() {
  co_await engine::Until(
      [] { return GlobalManager::Instance() && GlobalManager::Instance()->loadCompleted; });
  gainItemQueue.emplace();
  // This hook is what moves the queue on. Code that closes the window must not call Advance as
  // well, or an entry would be skipped.
  onWindowClosedAlways = [this] { Advance(); };
}

void GainItemWindow::AddGainItemToQueue(Aerivale::ReceiveItem itemView) {
  if (!gainItemQueue) gainItemQueue.emplace();
  gainItemQueue->push_back(std::move(itemView));
}

void GainItemWindow::StartShowingItemViews() {
  if (!gainItemQueue || gainItemQueue->empty()) return;
  const bool wasOpen = open;
  if (wasOpen) return;  // the new entries follow the ones on screen
  auto next = TakeNext();
  // The queue held only entries marked notShowing. Nothing opens, so no close will come to run
  // Advance; it is called here to run the callback and the guidance check.
  if (!next) {
    Advance();
    return;
  }
  OpenWindow();
  SetView(*next);
}

std::optional<Aerivale::ReceiveItem> GainItemWindow::TakeNext() {
  // With a queue of hidden, A, hidden, B the first call drops one entry and returns A, and the
  // second drops another and returns B.
  while (gainItemQueue && !gainItemQueue->empty()) {
    Aerivale::ReceiveItem item = std::move(gainItemQueue->front());
    gainItemQueue->pop_front();
    if (!item.notShowing) return item;
  }
  return std::nullopt;
}

void GainItemWindow::Advance() {
  if (auto next = TakeNext()) {
    OpenWindow();
    SetView(*next);
    return;
  }
  if (onAllGainWindowsClosed) {
    // Moved out and cleared before the call, so the callback can set a successor for a later round
    // without having it wiped here, and is not run twice itself.
    auto callback = std::move(onAllGainWindowsClosed);
    onAllGainWindowsClosed = nullptr;
    callback();
  }
  // The guidance looks for its milestones once everything has been received, unless a window
  // that the reveal came from is still open: a lesson would start behind it. The trade square
  // asks for itself when it closes.
  auto* hub = MainUI::Instance();
  if (auto* puzzle = MemoryPuzzleWindow::Instance(); puzzle && puzzle->open) return;
  if (hub && ((hub->tradeSquare && hub->tradeSquare->open) || (hub->friendWindow && hub->friendWindow->open)))
    return;
  // The triggers are tried in order and the first that returns true ends the search: the memory
  // count is asked only when Trigger returned false, the purchase only when both did.
  if (auto* guidance = GuidanceLink::current) {
    if (!guidance->Trigger() && !guidance->TriggerByMemoryCount()) guidance->TriggerByPurchase();
  }
}

void GainItemWindow::OnReceive() {
  if (onRecieve) onRecieve();
}

// ---- one entry -----------------------------------------------------------------------------------

void GainItemWindow::SetReceiveButtons(bool shown, bool interactable) {
  // Shown but not interactable is the state during the timed steps: the button is visible, but a
  // press cannot skip ahead.
  for (auto& button : receiveButtons) {
    if (!button) continue;
    button->GetObject().SetActive(shown);
    button->interactable = interactable;
  }
}

void GainItemWindow::SetReceiveInteractableTrue() { SetReceiveButtons(true, true); }

// The tween reads and writes the alpha through a weak reference, because the group may be
// destroyed while the fade runs. A null group starts no tween, and then the follow-up action is
// not run either.
void GainItemWindow::FadeGroup(engine::CanvasGroup* group, float to, float seconds, engine::Action then) {
  if (!group) return;
  engine::Weak<engine::CanvasGroup> weak(group);
  auto tween = engine::Tweens::To<float>(
      *group, [weak] { return weak ? weak->alpha : 0.f; },
      [weak](float alpha) {
        if (weak) weak->alpha = alpha;
      },
      to, seconds);
  if (then) tween->OnComplete(std::move(then));
}

void GainItemWindow::SetView(const Aerivale::ReceiveItem& view) {
  // Kept as a copy, because StartDialog reads it a second later, when the caller's entry is gone.
  currentView = view;
  // Stops the steps still pending from the entry before. It has to come ahead of the Invoke calls
  // below and of ShowMemory, whose delayed burst would otherwise be cancelled too.
  CancelInvoke();
  SetReceiveButtons(true, false);
  // By default a press closes the window and so brings the next entry. A new memory replaces this
  // below with RevealPhoto.
  onRecieve = [this] { CloseWindow(); };
  // An earlier new memory may have left its photo and the photo button showing, so both are put
  // back before the kind of gain is looked at.
  if (photo) photo->color = {1, 1, 1, 0};
  if (showPhoto) {
    showPhoto->GetObject().SetActive(false);
    showPhoto->interactable = false;
  }
  if (auto* localization = LocalizationManager::Instance()) {
    for (auto* text : {receiveTitle.Get(), receiveTextMain.Get(), receiveTextSub.Get(),
                       receiveButtonText.Get(), turnDandelionText.Get()})
      localization->ChangeFontAndLineSpacing(text);
  }

  // A dialog takes precedence over the kind of gain. The buttons stay locked until it has ended,
  // and a memory that comes with one goes through neither the dandelion turn nor the photo reveal:
  // its button closes the window.
  if (!view.dialogBeforeReceiveID.empty()) {
    Invoke("StartDialog", 1, [this] { StartDialog(); });
  } else if (view.type == Gain::MemorySeed) {
    // An earlier entry may have left these the other way round: TurnDandelion fades the memory
    // group to 0 and the dandelion group to 1, and RevealPhoto fades the memory group to 0.
    if (receiveMemoryGroup) receiveMemoryGroup->alpha = 1;
    if (turnDandelionGroup) turnDandelionGroup->alpha = 0;
    if (view.repeatedItem) {
      auto row = Aerivale::MemoryData::memoryList.find(view.itemID);
      const std::string rarity = row != Aerivale::MemoryData::memoryList.end()
                                     ? Aerivale::MemoryData::GetRareName(row->second->rarity)
                                     : "";
      if (turnDandelionText)
        turnDandelionText->text =
            LocalizationManager::FormatValues("MemoryTurnDandelionHint", rarity, view.turnDandelionAmount);
      // The cross-fade starts at 1.5 s and takes 1 s, so the buttons unlock at 2.5 s, when the
      // dandelion text is fully shown. A change to one of these times or to the fade in
      // TurnDandelion needs the others to follow.
      Invoke("TurnDandelion", 1.5, [this] { TurnDandelion(); });
      Invoke("SetReceiveInteractableTrue", 2.5, [this] { SetReceiveInteractableTrue(); });
    } else {
      // The photo gets its sprite now but stays at alpha 0 until the button, unlocked after 1.5 s,
      // is pressed.
      Invoke("SetReceiveInteractableTrue", 1.5, [this] { SetReceiveInteractableTrue(); });
      if (showPhoto) showPhoto->GetObject().SetActive(true);
      if (photo) {
        auto row = Aerivale::MemoryData::memoryList.find(view.itemID);
        photo->sprite = row != Aerivale::MemoryData::memoryList.end() ? row->second->GetPhoto() : nullptr;
      }
      onRecieve = [this] { RevealPhoto(); };
    }
  } else {
    // No timed step here, so the lock set above is lifted at once.
    SetReceiveButtons(true, true);
  }

  // The drawing goes by kind alone, so a gain with a dialog is already on screen when the dialog
  // begins. The range test rests on the order of GainType: a kind numbered after Friend gets no
  // layout until it is added here.
  if (view.type == Gain::MemorySeed) {
    ShowMemory(view);
  } else if (static_cast<int>(view.type) >= 0 &&
             static_cast<int>(view.type) <= static_cast<int>(Gain::Friend)) {
    ShowNonMemory(view);
  }
}

void GainItemWindow::StartDialog() {
  auto* dialog = DialogControl::Instance();
  // With no dialog to wait for, nothing else would unlock the buttons.
  if (!dialog || !currentView) {
    SetReceiveInteractableTrue();
    return;
  }
  dialog->StartDialog(currentView->dialogBeforeReceiveID);
  // Copied into the closure, since currentView may hold another entry by the time the dialog ends.
  // The gain's own callback runs first, then the buttons unlock.
  auto finished = currentView->onAllDialogFinished;
  dialog->onAllDialogFinished = [this, finished] {
    if (finished) finished();
    SetReceiveInteractableTrue();
  };
}

void GainItemWindow::TurnDandelion() {
  FadeGroup(receiveMemoryGroup.Get(), 0, 1);
  FadeGroup(turnDandelionGroup.Get(), 1, 1);
}

// The second stage of a new memory, reached by the first press. The receive buttons disappear, and
// showPhoto accepts a press only once the photo is fully opaque, one second later.
void GainItemWindow::RevealPhoto() {
  SetReceiveButtons(false, false);
  FadeGroup(receiveMemoryGroup.Get(), 0, 1);
  if (!photo) return;
  engine::Weak<engine::Image> weak = photo;
  auto tween = engine::Tweens::Value(*photo, 0, 1, 1, [weak](float alpha) {
    if (weak) weak->color = {1, 1, 1, alpha};
  });
  tween->OnComplete([this] {
    if (showPhoto) showPhoto->interactable = true;
  });
}

void GainItemWindow::ShowNonMemory(const Aerivale::ReceiveItem& view) {
  if (nonMemoryReceive) nonMemoryReceive->SetActive(true);
  if (memoryReceive) memoryReceive->SetActive(false);
  const std::string name = NameKey(view).empty() ? "" : Text(NameKey(view));
  const std::string amount = std::to_string(view.amount);
  // The title and button strings hold localization keys that are looked up at the end, while main
  // and sub hold finished text. A title left empty, as for dandelions, hides the title object.
  std::string title, main, sub, button = "Receive";
  engine::SpriteRef picture;
  switch (view.type) {
    case Gain::Dandelion:
      picture = dandelionSprite;
      // Thirty dandelions read "x 30", and two of a souvenir read its name followed by " x 2".
      // Equipment, power-ups and friends show the name without an amount.
      main = "x " + amount;
      break;
    case Gain::Souvenir:
      title = "Souvenir";
      picture = engine::AssetCache::LoadResourceSprite("Sprites/Souvenir/" + view.itemID);
      main = name + " x " + amount;
      button = "OK";
      break;
    case Gain::Crystal:
      title = "Crystal";
      picture = engine::AssetCache::LoadResourceSprite("Sprites/Items/" + view.itemID);
      main = name + " x " + amount;
      break;
    case Gain::Equipment:
    case Gain::PowerUp:
      title = view.type == Gain::Equipment ? "Equipment" : "PowerUp";
      picture = engine::AssetCache::LoadResourceSprite("Sprites/Items/" + view.itemID);
      main = name;
      break;
    case Gain::Friend:
      title = "VisitorCame";
      main = name;
      button = "OK";
      break;
    default: break;
  }
  if (view.type == Gain::Friend) {
    // The friend's picture from the character package; the previous one stays when it lacks it.
    if (auto* manager = GlobalManager::Instance(); manager && manager->characterBundle) {
      if (manager->characterBundle->Sprite(view.itemID + "_01"))
        picture = engine::AssetCache::LoadSprite(view.itemID + "_01");
    }
    // The notice needs both flags: a friend not marked as existing gets an empty line even when
    // descriptions are on.
    sub = view.showDescription && view.existing ? LocalizationManager::FormatValues("Notice_01", name) : "";
  } else if (view.type != Gain::Dandelion && view.showDescription && !DescriptionKey(view).empty()) {
    sub = Text(DescriptionKey(view));
  }
  if (receiveTitle) {
    receiveTitle->GetObject().SetActive(!title.empty());
    receiveTitle->text = title.empty() ? "" : Text(title);
  }
  // For every kind but a friend an empty picture is assigned too, so that the previous entry's
  // picture does not stay behind.
  if (receiveImage && (picture || view.type != Gain::Friend)) receiveImage->sprite = picture;
  if (receiveTextMain) receiveTextMain->text = main;
  if (receiveTextSub) receiveTextSub->text = sub;
  if (receiveButtonText) receiveButtonText->text = Text(button);
  PlaySound("ReceiveDandelion");
}

void GainItemWindow::ShowMemory(const Aerivale::ReceiveItem& view) {
  if (nonMemoryReceive) nonMemoryReceive->SetActive(false);
  if (memoryReceive) memoryReceive->SetActive(true);
  auto row = Aerivale::MemoryData::memoryList.find(view.itemID);
  // An id without a row has switched the layout by now, but the frame, glow and thumbnail stay as
  // they were, and neither burst nor sound plays.
  if (row == Aerivale::MemoryData::memoryList.end()) return;
  const auto& memory = *row->second;
  const bool sc = LocalizationManager::CurrentLanguage() == "ZENDO";
  using Rarity = Aerivale::MemoryData::Rarity;
  const bool dark = memory.type == Aerivale::MemoryData::Type::Dark;
  // Each rarity's frame (and the China edition's), seed glow, burst and sound.
  struct Look {
    // These are pointers to members, not sprites, so one static table serves every call while the
    // sprites are read from the window itself. Only the rare look has a second background; the
    // other three name the same member twice.
    engine::SpriteRef GainItemWindow::* frame;
    engine::SpriteRef GainItemWindow::* frameSC;
    engine::SpriteRef GainItemWindow::* background;
    engine::SpriteRef GainItemWindow::* backgroundSC;
    engine::Weak<engine::ParticleSystem> GainItemWindow::* effect;
    const char* sound;
  };
  static const Look kNormal{&GainItemWindow::normalMemoryFrame,  &GainItemWindow::normalMemoryFrameSC,
                            &GainItemWindow::normalSeedBG,       &GainItemWindow::normalSeedBG,
                            &GainItemWindow::normalMemoryEffect, "ReceiveMemorySeedNormal"};
  static const Look kRare{&GainItemWindow::rareMemoryFrame,  &GainItemWindow::rareMemoryFrameSC,
                          &GainItemWindow::rareSeedBG,       &GainItemWindow::rareSeedBGSC,
                          &GainItemWindow::rareMemoryEffect, "ReceiveMemorySeedRare"};
  static const Look kSuperRare{
      &GainItemWindow::superRareMemoryFrame,  &GainItemWindow::superRareMemoryFrameSC,
      &GainItemWindow::superRareSeedBG,       &GainItemWindow::superRareSeedBG,
      &GainItemWindow::superRareMemoryEffect, "ReceiveMemorySeedSuperRare"};
  static const Look kSSR{&GainItemWindow::ssrMemoryFrame,  &GainItemWindow::ssrMemoryFrameSC,
                         &GainItemWindow::ssrSeedBG,       &GainItemWindow::ssrSeedBG,
                         &GainItemWindow::SSRMemoryEffect, "ReceiveMemorySeedSSR"};
  // Any rarity other than R, SR or SSR gets the normal look.
  const Look& look = memory.rarity == Rarity::R     ? kRare
                     : memory.rarity == Rarity::SR  ? kSuperRare
                     : memory.rarity == Rarity::SSR ? kSSR
                                                    : kNormal;
  engine::SpriteRef frame = sc ? this->*look.frameSC : this->*look.frame;
  engine::SpriteRef background = sc ? this->*look.backgroundSC : this->*look.background;
  engine::ParticleSystem* effect = (this->*look.effect).Get();
  const char* sound = look.sound;
  // Dark replaces the frame and the background only. A dark SR memory has the dark frame and
  // darkSeedBG, yet still bursts with superRareMemoryEffect and plays ReceiveMemorySeedSuperRare.
  if (dark) {
    frame = sc ? darkMemoryFrameSC : darkMemoryFrame;
    background = darkSeedBG;
  }
  if (memoryFrame) memoryFrame->sprite = frame;
  if (seedBG) seedBG->sprite = background;
  if (auto* manager = GlobalManager::Instance(); memoryThumb && manager) {
    if (auto icon = manager->preloadedMemoryIcons.find(view.itemID + "_Sml");
        icon != manager->preloadedMemoryIcons.end())
      memoryThumb->sprite = icon->second;
  }
  if (seedID) seedID->text = memory.GetShortID();
  if (effect) {
    engine::Weak<engine::ParticleSystem> weak(effect);
    // The burst comes before the buttons can unlock: that happens after 1.5 s or 2.5 s, or through
    // StartDialog, which itself waits 1 s.
    Invoke("MemoryEffect", 0.5, [weak] {
      if (weak) weak->Play();
    });
  }
  PlaySound(sound);
}
