/*
 * Runs the window where the player gives souvenirs to a visiting friend and gets a gift back.
 * SetWithFriendData chooses the friend and draws the view; it has to come before the window opens,
 * since OnOpened reads the stored record. OnRequest toggles the two requests, and OnGive turns the
 * choice into a slot, lets Exchange change the save, then starts EnterReceiveMode to play the
 * result. The flag receiveMode splits the two phases: while it is set, requests and time texts
 * stand still and the give button closes the window. RefreshView leads back to the choosing phase.
 */
#include "home/friend_window.h"

#include "app/save/game_save.h"
#include "app/save/time_manager.h"
#include "app/shell/global_manager.h"
#include "app/videos/ad_manager.h"
#include "data/records/dispel_bonus_data.h"
#include "data/records/planet_data.h"
#include "data/records/souvenir_data.h"
#include "engine/animation/skeleton_renderer.h"
#include "engine/animation/tween.h"
#include "engine/assets/asset_cache.h"
#include "engine/core/format.h"
#include "engine/core/time.h"
#include "engine/graphics/particle_system.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "home/friend_controller.h"
#include "home/main_ui.h"
#include "story/dialog_control.h"
#include "story/dialog_data.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/confirmation_window.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Aerivale::FriendData;
using Aerivale::GameSave;

// Stands among the souvenir names of a friend's requests but is not a souvenir: Owned answers
// false for it, so such a request cannot be selected and leads to the video prompt.
constexpr const char* kVideo = "Video";
constexpr const char* kDandelion = "Dandelion";
// A gift with this resource name means the slot gives nothing; RefreshView hides its background.
constexpr const char* kNoReturn = "NoReturn";
// This friend shows no stay time, even when its row holds one.
constexpr const char* kVideoVisitor = "F9";
// The guidance's gift lesson is over once this checkpoint is done.
constexpr const char* kGiftLessonDone = "029";
// The friendship bar: the mask rises 532 units from 44 over the whole friendship, and the gain
// rides 505 units over it; the bar waves 75 units either way.
constexpr float kMaskBottom = 44, kMaskRise = 532, kGainRise = 505, kWave = 75;
// In seconds. RefreshView has to undo these fades before the window can be used for choosing
// again.
constexpr float kFade = 1;  // the request bubbles and the close button fade away in receive mode

// Can be null, so the helpers below answer as for an empty save: nothing owned, discovered or
// read.
GameSave* Save() { return GameSave::currentSave.get(); }

// The video name is ruled out before the lookup, so FindSouvenir is not asked for it here.
bool Owned(const std::string& souvenir) {
  auto* save = Save();
  return save && souvenir != kVideo && save->FindSouvenir(souvenir)->amount > 0;
}

int32_t OwnedAmount(const std::string& souvenir) {
  auto* save = Save();
  return save ? save->FindSouvenir(souvenir)->amount : 0;
}

// Names are whole keys of friend, slot part and resource, as Exchange writes them, so the same
// resource is discovered separately for each friend and slot.
bool Discovered(const std::string& name) {
  auto* save = Save();
  if (!save) return false;
  const auto& found = save->discoveredItemName;
  return std::find(found.begin(), found.end(), name) != found.end();
}

// Also handed to NextLine as the test for lines already heard. Without a save each line counts as
// unread.
bool Read(const std::string& id) {
  auto* save = Save();
  return save && std::find(save->readRandomDialog.begin(), save->readRandomDialog.end(), id) !=
                     save->readRandomDialog.end();
}

// Takes a share of one, not a percentage: 0.256 reads as 25.6 percent.
std::string Percent(float portion) { return engine::FormatOrPattern("{0:P1}", portion); }

// A dialogue that no table holds never ends; waiting for one would hold the window for good.
bool DialogueExists(const std::string& id) {
  return DialogData::dialogList.contains(id) || DialogData::tutorialDialogs.contains(id);
}

void SetSprite(engine::Image* image, engine::SpriteRef sprite) {
  if (image) image->sprite = std::move(sprite);
}

void SetText(engine::Text* text, std::string value) {
  if (text) text->text = std::move(value);
}

// The first clip of `names` that the picture's skeleton has; "" when it has none of them.
std::string FirstClip(engine::SkeletonGraphic& picture, std::initializer_list<const char*> names) {
  // The order of the names is the order of preference. Skeletons differ in which clips they have,
  // so callers must be ready for the empty answer and start nothing then.
  for (const char* name : names)
    if (picture.skeleton.HasAnimation(name)) return name;
  return {};
}

}  // namespace

// ---- set-up and opening --------------------------------------------------------------------------

engine::Routine FriendWindow::OnStart() {
  // The opening handler is bound only after loading is done, because OnOpened relies on the save,
  // the tables and the localisation.
  co_await engine::Until(
      [] { return GlobalManager::Instance() && GlobalManager::Instance()->loadCompleted; });
  selectedIndices = {false, false};
  onWindowOpenAlways = [this] { OnOpened(); };
}

// Clears the choice on each opening, then brings the looks, the give button and the speech bubble
// in line with it. It does not leave receive mode; that is done by RefreshView, through
// SetWithFriendData.
void FriendWindow::OnOpened() {
  // The rotation of read lines goes on from the last opening: the window keeps one index.
  UpdateWaitingTime();
  selectedIndices = {false, false};
  ApplySelectionLook();
  RefreshGiveButtonState();
  SetRandomDialogs();
  if (data)
    if (auto* friendObject = FriendController::FindControllerByID(data->id)) friendObject->PlayRandomTouch();
  ApplyFonts();
}

// Each text may be missing from the scene and is skipped then. EnterReceiveMode repeats this for
// the give text, whose words it changes after the opening.
void FriendWindow::ApplyFonts() {
  auto* localisation = LocalizationManager::Instance();
  if (!localisation) return;
  for (auto* text : {nameText.Get(), stayTimeText.Get(), cooldownText.Get(), item1OwnedText.Get(),
                     item2OwnedText.Get(), return1Amount.Get(), return2Amount.Get(), return3Amount.Get(),
                     return1PercentageBuff.Get(), return2PercentageBuff.Get(), return3PercentageBuff.Get(),
                     bonusText.Get(), addedPercentage.Get(), friendshipPercentage.Get(), giveText.Get()})
    if (text) localisation->ChangeFontAndLineSpacing(text);
}

// Takes the row that describes the friend and the id under which its figure is found. An empty row
// leaves the window as it was. friendData and data are set before RefreshView, because the slots,
// the times and the bonus text read these members and not only the row passed in.
void FriendWindow::SetWithFriendData(FriendData::Ref row, const std::string& id) {
  if (!row) return;
  friendData = row;
  auto* save = Save();
  const auto& stored = save ? save->FindFriend(row->friendID) : Aerivale::Friend::Empty();
  // A friend the save does not hold yet (the guidance may open the window before the visit is
  // stored) gets a record of its own that is never kept.
  data = stored && !stored->id.empty()
             ? stored
             : std::make_shared<Aerivale::Friend>(row->friendID, engine::DateTime::MinValue());
  // The friendship from before any gift. EnterReceiveMode uses it as the start of the bar's climb,
  // so it must not be refreshed between Exchange and that routine.
  currentFriendship = save ? save->FindFriendship(data->id) : 0;
  RefreshView(*row);

  if (auto* picture = friendSpine.Get()) {
    // The picture borrows the skeleton of the friend's figure; when no figure is found, or it has
    // no asset, the picture keeps the one it has.
    if (auto* figure = FriendController::FindControllerByID(id); figure && figure->uiFriendAsset)
      picture->skeleton.SetData(figure->uiFriendAsset);
    const std::string loop = FirstClip(*picture, {"idle", "idle1", "loop"});
    // The tracks are cleared first so that a clip still queued for the friend shown before cannot
    // follow the new loop.
    if (auto* state = picture->State(); state && !loop.empty()) {
      state->ClearTracks();
      state->SetAnimation(0, loop, true);
    }
  }
}

// Redraws the choosing phase from the row and the save, and undoes what receive mode changed: the
// flag, the bubbles, the close button, the gain effect and the give text. It keeps
// selectedIndices, so OnRequest can call it after each toggle to show the new choice.
void FriendWindow::RefreshView(const FriendData& row) {
  onBackPressedCloseWindow = true;
  receiveMode = false;
  if (gainEffect) gainEffect->SetActive(false);
  SetText(nameText.Get(), LocalizationManager::GetValue(row.name));
  for (auto* bubble : {bubble1Canvas.Get(), bubble2Canvas.Get()}) {
    if (!bubble) continue;
    bubble->GetObject().SetActive(true);
    bubble->alpha = 1;
  }
  // A fade still running from receive mode would go on lowering the alphas restored here and hide
  // its object at the end, so each is killed before the view is shown again.
  for (auto& fade : fades_)
    if (fade) fade->Kill();
  fades_.clear();
  if (auto* close = closeButton.Get()) {
    close->GetObject().SetActive(true);
    close->interactable = true;
    if (auto* image = close->GetObject().Get<engine::Image>()) image->color = engine::Color::White();
  }
  UpdateWaitingTime();

  const std::array<std::pair<const std::string*, engine::Image*>, 2> requests = {
      std::pair{&row.receiveSouvenirA, item1Sprite.Get()},
      std::pair{&row.receiveSouvenirB, item2Sprite.Get()}};
  const std::array<engine::Text*, 2> ownedTexts = {item1OwnedText.Get(), item2OwnedText.Get()};
  // A video request keeps the normal material and shows no owned count, as it can be answered
  // without owning anything. Other requests turn gray while the player has none.
  for (size_t i = 0; i < requests.size(); ++i) {
    const std::string& request = *requests[i].first;
    if (auto* image = requests[i].second) {
      image->sprite = engine::AssetCache::LoadResourceSprite("Sprites/Souvenir/" + request);
      image->material = request == kVideo || Owned(request) ? normalMaterial : grayMaterial;
    }
    SetText(ownedTexts[i], request == kVideo ? std::string()
                                             : LocalizationManager::GetValue("Owned") + ": " +
                                                   std::to_string(OwnedAmount(request)));
  }
  // Taken from the save at this moment. OnRequest trusts these flags, so a change in the owned
  // souvenirs needs another RefreshView before it can be chosen.
  canSelectReturn1 = Owned(row.receiveSouvenirA);
  canSelectReturn2 = Owned(row.receiveSouvenirB);
  canSelectReturn3 = canSelectReturn1 && canSelectReturn2;

  for (auto [background, gift] : {std::pair{return1SpriteBG.Get(), &row.returnGiftA},
                                  std::pair{return2SpriteBG.Get(), &row.returnGiftB},
                                  std::pair{return3SpriteBG.Get(), &row.returnGiftC}})
    if (background) background->GetObject().SetActive(gift->resourceName != kNoReturn);

  UpdateBonusText();
  SetText(addedPercentage.Get(), "");
  SetText(giveText.Get(), LocalizationManager::GetValue("Give"));
  const std::array<engine::Image*, 3> gifts = {return1Sprite.Get(), return2Sprite.Get(), return3Sprite.Get()};
  // The pictures return to their stored places and full size before the slots are filled, whatever
  // moved or scaled them since the last view.
  for (size_t i = 0; i < gifts.size(); ++i) {
    if (!gifts[i]) continue;
    gifts[i]->GetTransform().SetAnchoredPosition(returnSpriteOrigins[i]);
    gifts[i]->GetTransform().SetLocalScale({1, 1, 1});
  }
  SetReturnSlot(0, row.returnGiftA, "A_");
  SetReturnSlot(1, row.returnGiftB, "B_");
  SetReturnSlot(2, row.returnGiftC, "C_");
  ApplySelectionLook();
  RefreshGiveButtonState();
  if (auto* save = Save()) UpdateFriendshipBarFill(save->FindFriendship(row.friendID));
}

// Fills one of the three gift slots; `part` must be the same text that Exchange uses for that
// slot. With friend F1 and part A_, a dandelion gift is looked up as F1A_Dandelion. Until that key
// is discovered the slot shows the unknown picture and no numbers.
void FriendWindow::SetReturnSlot(int slot, const FriendData::FriendReturnGift& gift, const char* part) {
  const std::array<engine::Image*, 3> pictures = {return1Sprite.Get(), return2Sprite.Get(),
                                                  return3Sprite.Get()};
  const std::array<engine::Text*, 3> amounts = {return1Amount.Get(), return2Amount.Get(),
                                                return3Amount.Get()};
  const std::array<engine::Text*, 3> bonuses = {return1PercentageBuff.Get(), return2PercentageBuff.Get(),
                                                return3PercentageBuff.Get()};
  const auto i = static_cast<size_t>(slot);
  auto* save = Save();
  const std::string id = friendData ? friendData->friendID : std::string();
  if (!Discovered(id + part + gift.resourceName)) {
    SetSprite(pictures[i], unknownReturn);
    SetText(amounts[i], "");
    SetText(bonuses[i], "");
  } else if (gift.resourceName == kDandelion) {
    SetSprite(pictures[i], dandelionSprite);
    SetText(amounts[i], std::to_string(gift.amount));
    // The base amount and the friend's buff are shown apart here; Exchange joins them. A gift of
    // 10 with a buff of 0.25 reads 10 and +25.0 percent.
    SetText(bonuses[i], "+" + Percent(save ? save->GetBuffedGift(id) : 0));
  } else {
    SetSprite(pictures[i], engine::AssetCache::LoadResourceSprite("Sprites/Items/" + gift.resourceName));
    SetText(bonuses[i], "");
    // Of the item gifts, only the one for both requests shows its amount.
    SetText(amounts[i], slot == 2 ? std::to_string(gift.amount) : std::string());
  }
}

// At most one gift lights up. The first request alone lights the first gift, the second alone the
// second, and both together light the third instead of the other two. OnGive derives its slot by
// the same rule, so the two must change together.
void FriendWindow::ApplySelectionLook() {
  const bool first = selectedIndices[0], second = selectedIndices[1];
  const std::array<bool, 3> active = {first && !second, second && !first, first && second};
  const std::array<engine::Image*, 3> backgrounds = {return1SpriteBG.Get(), return2SpriteBG.Get(),
                                                     return3SpriteBG.Get()};
  const std::array<engine::Image*, 3> pictures = {return1Sprite.Get(), return2Sprite.Get(),
                                                  return3Sprite.Get()};
  for (size_t i = 0; i < 3; ++i) {
    SetSprite(backgrounds[i], active[i] ? activeBG : inactiveBG);
    if (pictures[i]) pictures[i]->color = active[i] ? activeColor : inactiveColor;
  }
  SetSprite(item1BG.Get(), first ? selectedSprite : nonSelectedSprite);
  SetSprite(item2BG.Get(), second ? selectedSprite : nonSelectedSprite);
}

// Give reads as ready once something is chosen; it always takes a press, so that an empty choice
// can be told what to do.
void FriendWindow::RefreshGiveButtonState() {
  // In receive mode EnterReceiveMode alone decides when the button takes a press; a refresh here
  // would open it too early.
  auto* give = giveButton.Get();
  if (!give || receiveMode) return;
  give->interactable = true;
  if (auto* image = give->GetObject().Get<engine::Image>())
    image->material = selectedIndices[0] || selectedIndices[1] ? normalMaterial : grayMaterial;
}

// ---- texts that change with time -----------------------------------------------------------------

std::string FriendWindow::TimeSpanToText(engine::TimeSpan span) {
  // Every hour counts: a stay of 30 hours reads 30, not the 6 past a whole day.
  const int64_t hours = std::max<int64_t>(0, span.Ticks() / engine::TimeSpan::kTicksPerHour);
  // Each part is held at zero, so a span that has run out reads as zeros and not with minus signs.
  // A span of 30 hours, 5 minutes and 7 seconds gives 30, 05 and 07, each followed by its
  // localised unit.
  const int minutes = std::max(0, span.Minutes());
  const int seconds = std::max(0, span.Seconds());
  const std::string pattern = " {0:00}" + LocalizationManager::GetValue("Hour") + " {1:00}" +
                              LocalizationManager::GetValue("Minute") + " {2:00}" +
                              LocalizationManager::GetValue("Second");
  return engine::FormatOrPattern(pattern, hours, minutes, seconds);
}

// The rest the friend still needs, negative once it is over, and zero without a save or a record.
// The friend's cooldown is shortened by the dispel bonus before the elapsed time is taken off: 4
// hours with a reduction of 0.25 are 3, and after 1 hour 2 are left. TimeDiffLastRun is taken out
// of the elapsed time, so that span does not count as waiting.
engine::TimeSpan FriendWindow::CooldownLeft() const {
  auto* save = Save();
  if (!save || !data) return engine::TimeSpan::Zero();
  const engine::TimeSpan elapsed =
      Aerivale::TimeManager::NowUTC() - Aerivale::TimeManager::TimeDiffLastRun() - data->LastGiveTime();
  const double hours =
      save->FindFriendCooldown(data->id) * (1.0 - Aerivale::DispelBonusData::GetTotalFriendCooldownReduce());
  return engine::TimeSpan::FromHours(hours) - elapsed;
}

void FriendWindow::UpdateWaitingTime() {
  auto* save = Save();
  if (!save || !data || !friendData) return;
  if (friendData->stayTimeHours != 0 && data->id != kVideoVisitor) {
    // The buff lengthens the whole stay, not just what is left of it: 10 hours with a buff of 0.2
    // are 12, and after 3 hours the text shows 9.
    const double stay = friendData->stayTimeHours * (1.0 + save->GetBuffedStayTime(data->id));
    SetText(stayTimeText.Get(),
            LocalizationManager::GetValue("StayTime") +
                TimeSpanToText(engine::TimeSpan::FromHours(stay - data->GetTimePassedHours())));
  } else {
    SetText(stayTimeText.Get(), "");
  }
  const engine::TimeSpan left = CooldownLeft();
  SetText(cooldownText.Get(), left < engine::TimeSpan::Zero()
                                  ? std::string()
                                  : LocalizationManager::GetValue("CooldownTime") + TimeSpanToText(left));
}

// Shows one bonus at most: the first positive one in the order travel, stay, appearance. The bonus
// grows with the friendship, so a full bonus of 0.2 at a friendship of 0.5 reads 10.0 percent. A
// row with none clears the text.
void FriendWindow::UpdateBonusText() {
  if (!bonusText || !friendData) return;
  auto* save = Save();
  const float friendship = save ? save->FindFriendship(friendData->friendID) : 0;
  const FriendData& row = *friendData;
  std::string line;
  // The texts take the share as a percentage written in the game's one number style.
  if (row.reduceTravelTimeBonus > 0)
    line = LocalizationManager::FormatValues("ReduceTravelTime",
                                             Percent(row.reduceTravelTimeBonus * friendship));
  else if (row.stayTimeEffectivenessBonus > 0)
    line = LocalizationManager::FormatValues("ExtendStayTime",
                                             Percent(row.stayTimeEffectivenessBonus * friendship));
  else if (row.reduceAppearTimeEffectivenessBonus > 0)
    line = LocalizationManager::FormatValues("ReduceAppearTime",
                                             Percent(row.reduceAppearTimeEffectivenessBonus * friendship));
  bonusText->text = line;
}

// Takes the friendship as a share from 0 to 1. At 0.5 the mask stands at 44 + 532 * 0.5 = 310. It
// also puts the mask's sideways offset back to zero, which Update sets anew on its next pass in
// the choosing phase.
void FriendWindow::UpdateFriendshipBarFill(float portion) {
  if (auto* mask = friendshipMask) mask->SetAnchoredPosition({0, kMaskBottom + kMaskRise * portion});
  SetText(friendshipPercentage.Get(), Percent(portion));
}

void FriendWindow::Update() {
  UIWindow::Update();
  // Without the receive mode check the time texts blanked by EnterReceiveMode would be written
  // again on the next frame.
  if (!open || receiveMode) return;
  UpdateWaitingTime();
  // The bar's water sways while the window is open.
  if (auto* mask = friendshipMask) {
    // Only x is replaced; y holds the fill height set by UpdateFriendshipBarFill and must be
    // carried over.
    glm::vec2 at = mask->AnchoredPosition();
    at.x = std::sin(static_cast<float>(engine::Time::Now())) * kWave;
    mask->SetAnchoredPosition(at);
  }
  // Comes after the mask has moved, so the bar lines up with its background again whatever the
  // mask's new place did to it.
  if (friendshipBar && friendshipBarBG) friendshipBar->SetPosition(friendshipBarBG->Position());
}

// ---- random lines --------------------------------------------------------------------------------

void FriendWindow::SetRandomDialogs() {
  // The speech bubble shows only while some line of this friend is unread. An empty list has none
  // unread, so it hides the bubble too.
  randomDialogs = data ? Aerivale::RandomDialog::RetrieveRandomDialogList(data->id)
                       : std::vector<Aerivale::RandomDialog::Ref>{};
  const bool unread = std::any_of(randomDialogs.begin(), randomDialogs.end(),
                                  [](const Aerivale::RandomDialog::Ref& line) { return !Read(line->id); });
  if (speakBubble) speakBubble->SetActive(unread);
}

// Plays one line and notes it as read. The list is built first because the friend or its lines may
// have changed, and again after the note so that the bubble goes away with the last unread line. A
// line heard before may play again, but its id is stored only once.
void FriendWindow::StartRandomDialogs() {
  SetRandomDialogs();
  auto* dialog = DialogControl::Instance();
  if (randomDialogs.empty() || !dialog) return;
  const std::string id = Aerivale::RandomDialog::NextLine(randomDialogs, randomDialogIndex, Read)->id;
  dialog->StartDialog(id);
  auto* save = Save();
  if (save && !Read(id)) save->readRandomDialog.push_back(id);
  SetRandomDialogs();
  if (auto* manager = GlobalManager::Instance(); manager && save) manager->AsyncSave(GameSave::currentSave);
}

// ---- the requests --------------------------------------------------------------------------------

void FriendWindow::OnRequest(int slot) {
  // Presses during the bubbles' fade are dropped here; a toggle would call RefreshView and break
  // off receive mode.
  if (!friendData || receiveMode || slot < 0 || slot > 1) return;
  const std::string& request = slot == 0 ? friendData->receiveSouvenirA : friendData->receiveSouvenirB;
  const bool selectable = slot == 0 ? canSelectReturn1 : canSelectReturn2;
  if (selectable) {
    auto& selected = selectedIndices[static_cast<size_t>(slot)];
    selected = !selected;
    RefreshView(*friendData);
    // The clip plays for choosing, not for taking the choice back.
    if (selected) PictureIdle2();
  } else if (request == kVideo) {
    ShowVideoPrompt(slot);
  } else {
    // The general text stays in place when the souvenir or its planet is not found in the tables,
    // so the notice always has a name to show.
    std::string planetName = LocalizationManager::GetValue("Notice_13");
    Aerivale::SouvenirData::Ref souvenir;
    if (Aerivale::SouvenirData::TryGetSouvenirData(request, souvenir) && souvenir) {
      const std::string planet = souvenir->FindFromPlanet();
      if (auto row = Aerivale::PlanetData::planetList.find(planet);
          row != Aerivale::PlanetData::planetList.end())
        planetName = LocalizationManager::GetValue(row->second->name);
    }
    // The name has to be put into the notice before ShowNotice starts it.
    if (auto notice = DialogData::tutorialDialogs.find("NOTICE_008");
        notice != DialogData::tutorialDialogs.end())
      notice->second->SetFormatText({planetName});
    ShowNotice("NOTICE_008");
  }
}

void FriendWindow::ShowNotice(const std::string& id) {
  if (auto* dialog = DialogControl::Instance()) dialog->StartDialog(id);
}

void FriendWindow::ShowVideoPrompt(int slot) {
  auto* hub = MainUI::Instance();
  auto* save = Save();
  if (!hub || !hub->confirmation || !save || !friendData) return;
  const auto& gift = slot == 0 ? friendData->returnGiftA : friendData->returnGiftB;
  const std::string id = friendData->friendID;
  // Rounded down, so the promised amount is a whole number: 10 dandelions with a buff of 0.25 are
  // 12.5 and are offered as 12. The same number goes into the prompt and to the video call, so the
  // two agree.
  const auto amount =
      static_cast<int32_t>(std::floor((save->GetBuffedGift(id) + 1.0) * static_cast<double>(gift.amount)));
  auto& dialog = *hub->confirmation;
  // The answers come later, when either window may be gone. They hold weak references to the
  // windows, and copies of the id and the amounts, so that a change of friend meanwhile does not
  // alter the offer.
  engine::Weak<ConfirmationWindow> weakDialog(&dialog);
  engine::Weak<FriendWindow> self(this);
  const float contribution = friendData->giftBFriendshipContribute;
  dialog.SetCloseButton(true);
  dialog.SetButtonName(LocalizationManager::GetValue("WatchADs"), LocalizationManager::GetValue("NoThx"));
  dialog.SetConfirmation(
      "", nullptr, LocalizationManager::FormatValues("GetDandelionPrompt", amount),
      [weakDialog, self, amount, id, contribution] {
        if (weakDialog) weakDialog->CloseWindow();
        if (auto* videos = Aerivale::ADManager::Instance())
          videos->ShowAvailableADDandelion(self.Get(), amount);
        // The friendship comes with the asking; it is written with the next save.
        if (auto* save = Save()) save->AddFriendship(id, contribution);
      },
      [weakDialog] {
        if (weakDialog) weakDialog->CloseWindow();
      });
  dialog.OpenWindow();
}

// Offered by OnGive while the friend still rests. The answer keeps only the friend's id, so it
// does not depend on this window being there.
void FriendWindow::ShowSkipPrompt() {
  auto* hub = MainUI::Instance();
  if (!hub || !hub->confirmation || !data) return;
  auto& dialog = *hub->confirmation;
  engine::Weak<ConfirmationWindow> weakDialog(&dialog);
  const std::string id = data->id;
  dialog.SetCloseButton(true);
  dialog.SetButtonName(LocalizationManager::GetValue("WatchADs"), LocalizationManager::GetValue("NoThx"));
  dialog.SetConfirmation(
      "", nullptr, LocalizationManager::GetValue("JumpOverCoolDownTime"),
      [weakDialog, id] {
        if (weakDialog) weakDialog->CloseWindow();
        if (auto* videos = Aerivale::ADManager::Instance()) videos->ShowAvailableADGiftTime(id);
      },
      [weakDialog] {
        if (weakDialog) weakDialog->CloseWindow();
      });
  dialog.OpenWindow();
}

// ---- giving --------------------------------------------------------------------------------------

void FriendWindow::OnGive() {
  // The gift is already in the save by now; this press only puts the window away and has the hub
  // update its dandelions.
  if (receiveMode) {
    CloseWindow();
    if (auto* hub = MainUI::Instance()) hub->UpdateDandelion();
    return;
  }
  auto* save = Save();
  if (!save || !data || !friendData) return;
  const bool first = selectedIndices[0], second = selectedIndices[1];
  if (!first && !second) {
    ShowNotice("NOTICE_014");
    return;
  }
  if (CooldownLeft() > engine::TimeSpan::Zero()) {
    ShowSkipPrompt();
    return;
  }
  // Both chosen gives slot 2, the second alone slot 1, the first alone slot 0, which are the
  // indexes of Exchange's tables.
  const int slot = first && second ? 2 : second ? 1 : 0;
  if (Exchange(slot)) {
    receiving_ = StartRoutine(EnterReceiveMode(returnIndex, onReceiveFinishInvoke));
    const std::string id = data->id;
    // Holds the id and not the figure, which is looked up when the window closes; a friend that
    // has left by then is skipped.
    onWindowClosed = [id] {
      if (auto* figure = FriendController::FindControllerByID(id); figure && !figure->happyVoices.empty())
        figure->Happy(true, true);
    };
  }
  selectedIndices = {false, false};
  data->lastGiveTime = Aerivale::ToStreamTime(Aerivale::TimeManager::NowUTC());
  // Written last, so that the souvenirs, the gift and the time of giving are stored together.
  GameSave::Save(*save);
}

// Takes the souvenirs and books the gift, the friendship, the discovery and the cooldown. It reads
// the save and friendData without a check, so the caller must have made sure of both. Slot 0 needs
// the first souvenir, slot 1 the second and slot 2 both. finalAmount and returnIndex are left for
// EnterReceiveMode.
bool FriendWindow::Exchange(int slot) {
  auto& save = *Save();
  const FriendData& row = *friendData;
  const std::string& id = row.friendID;
  // Every souvenir the gift needs is counted before any is taken, so that a gift that cannot be
  // made costs nothing (both requests may even name the same souvenir).
  std::vector<std::string> taken;
  if (slot != 1) taken.push_back(row.receiveSouvenirA);
  if (slot != 0) taken.push_back(row.receiveSouvenirB);
  for (const std::string& souvenir : taken) {
    // Counts how often the name stands in the list. If both requests name one souvenir, 2 are
    // needed, and a player with 1 is turned away before anything is removed.
    const auto needed = std::count(taken.begin(), taken.end(), souvenir);
    if (souvenir == kVideo || save.FindSouvenir(souvenir)->amount < needed) return false;
  }
  for (const std::string& souvenir : taken)
    if (!save.RemoveSouvenir(Aerivale::Souvenir(souvenir, 1))) return false;

  const std::array<const FriendData::FriendReturnGift*, 3> gifts = {&row.returnGiftA, &row.returnGiftB,
                                                                    &row.returnGiftC};
  const std::array<float, 3> friendship = {row.giftAFriendshipContribute, row.giftBFriendshipContribute,
                                           row.giftCFriendshipContribute};
  const std::array<const char*, 3> parts = {"A_", "B_", "C_"};
  // The factors on the row's gift cooldown by slot. A base of 0.5 gives 0.5, 2.5 and 5, so the
  // gift for both requests makes the friend rest longest.
  const std::array<float, 3> rests = {1, 5, 10};
  const auto i = static_cast<size_t>(slot);
  const auto& gift = *gifts[i];
  int32_t amount = 0;
  if (gift.resourceName == kDandelion) {
    // Halves go to the even neighbour: 12.5 dandelions are 12.
    amount = static_cast<int32_t>(std::nearbyint((save.GetBuffedGift(id) + 1.0) * gift.amount));
    save.AddDandelion(amount, false);
    save.AddTravelLog(Aerivale::TravelLog::FriendExchange(id, "", amount));
  } else {
    amount = gift.amount;
    save.AddToItemList(std::make_shared<Aerivale::Item>(gift.resourceName, gift.amount));
    save.AddTravelLog(Aerivale::TravelLog::FriendExchange(id, gift.resourceName, 0));
  }
  // Added after the amount is settled, so this gift's own friendship comes too late to change it.
  save.AddFriendship(id, friendship[i]);
  // The key must be built just as SetReturnSlot builds it, or the gift would stay unknown in the
  // next view.
  save.AddDiscoveredList(id + parts[i] + gift.resourceName);
  data->cooldownTime = row.giftCooldown * rests[i];
  finalAmount = amount;
  returnIndex = slot;
  return true;
}

// ---- receiving -----------------------------------------------------------------------------------

engine::Routine FriendWindow::EnterReceiveMode(int index, engine::Action onReceiveFinish) {
  // Closing by the back press is switched off until the next RefreshView, and the flag is set
  // before the time texts are blanked so that Update leaves them empty.
  onBackPressedCloseWindow = false;
  receiveMode = true;
  SetText(giveText.Get(), LocalizationManager::GetValue("Receive"));
  if (auto* localisation = LocalizationManager::Instance(); localisation && giveText)
    localisation->ChangeFontAndLineSpacing(giveText.Get());
  SetText(stayTimeText.Get(), "");
  SetText(cooldownText.Get(), "");
  if (auto* give = giveButton.Get()) {
    // A press now would go to the receive branch of OnGive and close the window before the gift
    // has been shown.
    give->interactable = false;
    if (auto* image = give->GetObject().Get<engine::Image>()) image->material = grayMaterial;
  }
  FadeOutReceiveModeButton();

  PictureHappy();
  auto* save = Save();
  const float target = save && data ? save->FindFriendship(data->id) : currentFriendship;
  // Started without waiting for it, so the bar climbs while this routine goes on. Without a save
  // or record both ends are equal and the bar stays still.
  barLerp_ = StartRoutine(LerpFriendship(currentFriendship, target));
  co_await engine::Seconds(1);

  const bool lesson = !(save && save->RequireTutorial(kGiftLessonDone));
  if (lesson) co_await WaitForDialogue("T007_D_01");

  const std::array<engine::Image*, 3> pictures = {return1Sprite.Get(), return2Sprite.Get(),
                                                  return3Sprite.Get()};
  const std::array<engine::Text*, 3> amounts = {return1Amount.Get(), return2Amount.Get(),
                                                return3Amount.Get()};
  const std::array<engine::Text*, 3> bonuses = {return1PercentageBuff.Get(), return2PercentageBuff.Get(),
                                                return3PercentageBuff.Get()};
  const auto slot = static_cast<size_t>(std::clamp(index, 0, 2));
  // The slot is filled directly because SetReturnSlot last ran before the exchange and may have
  // left the unknown picture there. finalAmount already includes the buff, so the separate
  // percentage is cleared.
  if (friendData) {
    const std::array<const FriendData::FriendReturnGift*, 3> gifts = {
        &friendData->returnGiftA, &friendData->returnGiftB, &friendData->returnGiftC};
    const std::string& resource = gifts[slot]->resourceName;
    SetSprite(pictures[slot], resource == kDandelion
                                  ? dandelionSprite
                                  : engine::AssetCache::LoadResourceSprite("Sprites/Items/" + resource));
  }
  SetText(bonuses[slot], "");
  SetText(amounts[slot], std::to_string(finalAmount));
  if (returnReveal[slot]) returnReveal[slot]();
  co_await engine::Seconds(1);

  if (gainEffect) gainEffect->SetActive(true);
  if (lesson) co_await WaitForDialogue("T008_D_01");

  if (auto* give = giveButton.Get()) {
    give->interactable = true;
    if (auto* image = give->GetObject().Get<engine::Image>()) image->material = normalMaterial;
  }
  if (onReceiveFinish) onReceiveFinish();
  // Dropped after one use, so that the next gift does not call it again.
  onReceiveFinishInvoke = nullptr;
}

engine::Routine FriendWindow::WaitForDialogue(std::string id) {
  auto* dialog = DialogControl::Instance();
  if (!dialog || !DialogueExists(id)) co_return;
  // Shared with the callback, because the dialogue control may keep it after this routine has
  // ended.
  auto finished = std::make_shared<bool>(false);
  dialog->StartDialog(id);
  dialog->onAllDialogFinished = [finished] { *finished = true; };
  co_await engine::Until([finished] { return *finished; });
}

// The fades are kept in fades_ so that RefreshView can stop them. The setters hold weak
// references, since a bubble or the button may go before its fade ends.
void FriendWindow::FadeOutReceiveModeButton() {
  for (auto* bubble : {bubble1Canvas.Get(), bubble2Canvas.Get()}) {
    if (!bubble) continue;
    engine::Weak<engine::CanvasGroup> weak(bubble);
    auto fade = engine::Tweens::Value(*this, bubble->alpha, 0, kFade, [weak](float a) {
      if (weak) weak->alpha = a;
    });
    // Each bubble hides when its own fade ends.
    fade->OnComplete([weak] {
      if (weak) weak->GetObject().SetActive(false);
    });
    fades_.push_back(fade);
  }
  if (auto* close = closeButton.Get()) {
    // Closed to presses at once and not at the end of the fade, while it is still visible.
    close->interactable = false;
    engine::Weak<engine::Button> weak(close);
    auto* image = close->GetObject().Get<engine::Image>();
    engine::Weak<engine::Image> weakImage(image);
    auto fade = engine::Tweens::Value(*this, image ? image->color.a : 1, 0, kFade, [weakImage](float a) {
      if (weakImage) weakImage->color.a = a;
    });
    fade->OnComplete([weak] {
      if (weak) weak->GetObject().SetActive(false);
    });
    fades_.push_back(fade);
  }
}

// Each frame covers a fifth of the way left, so the climb starts fast and slows down: from 0.2 to
// 0.3 it passes 0.22 and 0.236. The pace follows the frame rate. A target at or below the start
// changes nothing.
engine::Routine FriendWindow::LerpFriendship(float current, float target) {
  target = std::clamp(target, 0.0f, 1.0f);
  if (current >= target) co_return;
  float c = current;
  auto place = [this](float at) {
    if (auto* text = addedPercentage.Get()) {
      glm::vec2 position = text->GetTransform().AnchoredPosition();
      // The gain text rides on its own scale, not the mask's: at a friendship of 0.4 it stands at
      // 505 * 0.4 = 202.
      position.y = at * kGainRise;
      text->GetTransform().SetAnchoredPosition(position);
    }
  };
  while (true) {
    const float difference = std::abs(target - c);
    // The steps shrink and need not land on the target, so a gap below a millionth of the larger
    // value counts as arrived. The tiny absolute limit covers values near zero. The last pass then
    // writes the exact target, and only there is the bonus text renewed.
    const bool near = difference < 1e-6f * std::max(std::abs(target), std::abs(c)) ||
                      difference < 8 * std::numeric_limits<float>::denorm_min();
    if (near) {
      UpdateFriendshipBarFill(target);
      SetText(addedPercentage.Get(), "+" + Percent(target - current));
      UpdateBonusText();
      place(target);
      co_return;
    }
    c += (target - c) * 0.2f;
    UpdateFriendshipBarFill(c);
    SetText(addedPercentage.Get(), "+" + Percent(c - current));
    place(c);
    co_await engine::NextFrame();
  }
}

// ---- the picture's clips -------------------------------------------------------------------------

void FriendWindow::PictureIdle2() {
  auto* picture = friendSpine.Get();
  auto* state = picture ? picture->State() : nullptr;
  // A clip already running is left alone, so quick repeated choices do not restart it.
  if (!state || state->CurrentName(0) == "idle2" || !picture->skeleton.HasAnimation("idle2")) return;
  state->SetAnimation(0, "idle2", false);
  // The clip plays once and the loop is queued behind it; without the queue the picture would have
  // nothing to go on with.
  const std::string loop = FirstClip(*picture, {"idle", "idle1"});
  if (!loop.empty()) state->AddAnimation(0, loop, true);
}

void FriendWindow::PictureHappy() {
  // Comes before the checks on the picture, so the hearts play even for a friend whose skeleton
  // has no happy clip.
  if (heartEmitter) heartEmitter->Play();
  auto* picture = friendSpine.Get();
  auto* state = picture ? picture->State() : nullptr;
  if (!state) return;
  const std::string current = state->CurrentName(0);
  if (current == "happy" || current == "Happy" || !picture->skeleton.HasAnimation("happy")) return;
  state->SetAnimation(0, "happy", false);
  const std::string loop = FirstClip(*picture, {"idle", "loop", "idle1"});
  if (!loop.empty()) state->AddAnimation(0, loop, true);
}
