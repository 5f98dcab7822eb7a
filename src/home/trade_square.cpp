/*
 * Runs the trade square, from the stall tapped on the island to the purchase in its window.
 * TradeSquareController checks the tutorial and the number of memories before it opens the window.
 * TradeSquare builds its tiles once, after loading has completed, and LoadData brings their texts,
 * prices and visibility up to date at each opening and after a purchase. Select sets
 * currentSelectMerch, which the trade button then buys and ShowPurchase uses to find the tile to
 * animate.
 */
#include "home/trade_square.h"

#include "app/save/game_save.h"
#include "app/save/receive_item.h"
#include "app/shell/global_manager.h"
#include "engine/assets/asset_cache.h"
#include "engine/core/log.h"
#include "engine/graphics/collider.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/text.h"
#include "home/gain_item_window.h"
#include "home/island_input.h"
#include "home/item_description.h"
#include "home/main_ui.h"
#include "story/dialog_control.h"
#include "ui/localisation/localization_manager.h"
#include "ui/localisation/localized_text.h"

using Aerivale::CrystalData;
using Aerivale::GameSave;
using Aerivale::Item;
using Aerivale::ItemData;
using Aerivale::ReceiveItem;
using Aerivale::TravelLog;

namespace {

// False also while there is no manager yet, so the wait in OnStart covers both its creation and
// the end of loading.
bool LoadCompleted() { return GlobalManager::Instance() && GlobalManager::Instance()->loadCompleted; }

void StartDialog(const std::string& id) {
  if (auto* dialogue = DialogControl::Instance()) dialogue->StartDialog(id);
}

// Without a save this returns the shared Item::Empty() rather than null, so callers can read the
// result directly and compare it with Empty() to see whether the item is owned.
const std::shared_ptr<Item>& Owned(const ItemData& item) {
  const auto& save = GameSave::currentSave;
  return save ? save->FindItem(item.ID) : Item::Empty();
}

bool IsCrystal(const ItemData& item) { return item.type == ItemData::Type::Crystal; }

// The most of a crystal one may hold; 0 for a row that is not in the crystal table.
int32_t CrystalLimit(const ItemData& item) {
  const auto found = CrystalData::crystalList.find(item.ID);
  return found == CrystalData::crystalList.end() ? 0 : found->second->limit;
}

// "Owned" for an item that is owned, with the amount for a crystal; "" otherwise.
std::string OwnedText(const ItemData& item) {
  const auto& owned = Owned(item);
  if (owned == Item::Empty()) return "";
  // A crystal held three times shows the localised word followed by ": 3"; other items show the
  // word alone.
  std::string text = LocalizationManager::GetValue("Owned_Text");
  if (IsCrystal(item)) text += ": " + std::to_string(owned->amount);
  return text;
}

// A crystal below its limit, or anything else not yet owned.
bool ForSale(const ItemData& item) {
  const auto& owned = Owned(item);
  // With a limit of 5, an amount of 4 is for sale and 5 is not. A crystal missing from the crystal
  // table has the limit 0 and so is not offered.
  if (IsCrystal(item)) return owned->amount < CrystalLimit(item);
  return owned == Item::Empty();
}

void SetShown(engine::Component* widget, bool shown) {
  if (widget) widget->GetObject().SetActive(shown);
}

}  // namespace

// ---- a tile ---------------------------------------------------------------------------------------

void MerchandiseChoice::SetView(engine::SpriteRef picture, const std::string& text) {
  if (auto* image = merchIcon.Get()) {
    image->sprite = std::move(picture);
    // A missing picture leaves the tile bare rather than showing a blank square.
    image->GetObject().SetActive(image->sprite != nullptr);
  }
  SetOwnedText(text);
}

void MerchandiseChoice::SetOwnedText(const std::string& text) { SetLocalizedLabel(ownText.Get(), text); }

void MerchandiseChoice::SetPrice(int32_t amount) {
  // Tiles are reused between openings, so a price has to show again the parts that SetEmptyPrice
  // may have hidden.
  SetShown(dandelionIcon.Get(), true);
  SetShown(price.Get(), true);
  if (auto* label = price.Get()) label->text = std::to_string(amount);
}

void MerchandiseChoice::SetEmptyPrice() {
  SetShown(dandelionIcon.Get(), false);
  SetShown(price.Get(), false);
}

void MerchandiseChoice::SetSelected(bool selected) {
  auto* button = merchButton.Get();
  if (!button) return;
  if (auto* image = button->GetObject().Get<engine::Image>())
    image->sprite = selected ? pressedSprite : normalSprite;
}

void MerchandiseChoice::SetOnClick(engine::Action action) {
  if (auto* button = merchButton.Get()) {
    // Replaces the former action, so that a tile set up twice still acts once per tap.
    button->onClick.RemoveAllListeners();
    button->onClick.Add(*this, [action = std::move(action)] { action(); });
  }
}

void MerchandiseChoice::PlayOwnText() {
  if (ownTextPopAnim) ownTextPopAnim->Restart();
}

// ---- the stall on the island ----------------------------------------------------------------------

void TradeSquareController::Start() {
  if (hitBox) hitBox->tapped.Add(*this, [this](const engine::PointerInfo&) { OnTapped(); });
  // A window linked in the scene takes precedence; the hub's is the fallback.
  if (!tradeSquare)
    if (auto* hub = MainUI::Instance()) tradeSquare = hub->tradeSquare;
}

void TradeSquareController::RequireTutorial() {
  // Without a save, active keeps its former value. Only OnTapped tests it, so a direct call of
  // ToTradeSquare passes this condition by.
  if (auto save = GameSave::currentSave) active = save->RequireTutorial("003");
}

void TradeSquareController::ToTradeSquare() {
  const auto save = GameSave::currentSave;
  // Having no save counts as having too few memories and leads to the same dialogue.
  if (!save || save->TotalMemoryCount() < kRequiredMemories) {
    StartDialog("NOTICE_004");
    return;
  }
  auto* window = tradeSquare.Get();
  if (!window || window->open) return;
  window->OpenWindow();
  if (auto* manager = GlobalManager::Instance()) manager->PlayAudio("ClickFloatingSquare");
}

void TradeSquareController::OnTapped() {
  if (!active || !IslandTapAllowed()) return;
  ToTradeSquare();
}

// ---- the window -----------------------------------------------------------------------------------

engine::Routine TradeSquare::OnStart() {
  // The tiles are made once from ItemData::itemList, so an item loaded after this point would get
  // no tile.
  co_await engine::Until(LoadCompleted);
  ready = false;
  merchViews.clear();
  onWindowOpenAlways = [this] { OnOpened(); };
  onWindowClosedAlways = [this] {
    // The flag is reset at each opening, so closing the window triggers the tutorial only if
    // something was bought during that visit.
    if (hasBoughtSomething) TriggerBuyTutorial();
  };
  if (auto* button = tradeButton.Get()) button->onClick.Add(*this, [this] { OnTradeButtonClicked(); });
  auto* parent = objectsParent.Get();
  if (parent && merchTemplate) {
    for (const auto& [id, item] : ItemData::itemList) {
      MerchandiseChoice& tile = merchTemplate(*parent, *item);
      tile.SetData(item);
      tile.SetView(engine::AssetCache::LoadResourceSprite("Sprites/Items/" + id), OwnedText(*item));
      tile.SetOnClick([this, &tile] { Select(tile); });
      merchViews.emplace_back(&tile);
      // Locked items get a tile too, only hidden. LoadData checks the requirement again, so an
      // item unlocked later appears without rebuilding the list.
      tile.GetObject().SetActive(item->unlockRequirement.CheckUnlocked());
    }
  }
  ready = true;
}

void TradeSquare::Select(MerchandiseChoice& tile) {
  // Clearing all tiles first keeps at most one highlighted.
  ClearAllSelected();
  tile.SetSelected(true);
  SetLocalizedLabel(descriptionText.Get(), tile.data ? Aerivale::DescribeItem(*tile.data) : "");
  currentSelectMerch = tile.data;
  SetShown(tradeButton.Get(), tile.data && !Owned(*tile.data)->Full());
}

void TradeSquare::OnOpened() {
  hasBoughtSomething = false;
  ClearAllSelected();
  LoadData();
  SetDefaultSort();
  // The row has been laid out anew by the next frame; then it starts at its beginning.
  StartRoutine([](engine::Weak<engine::ScrollView> view) -> engine::Routine {
    // The view is passed to the routine as a parameter and not captured: the coroutine keeps its
    // own copy of a parameter, while the temporary lambda and its captures are gone before the
    // next frame.
    co_await engine::NextFrame();
    if (auto* row = view.Get()) row->SetHorizontalNormalizedPosition(0);
  }(scroll));
  if (auto* text = descriptionText.Get()) text->text = "";
  // currentSelectMerch still holds the choice of the last visit, so hiding the button is what
  // requires a fresh choice before buying.
  SetShown(tradeButton.Get(), false);
}

void TradeSquare::LoadData() {
  for (auto& view : merchViews) {
    auto* tile = view.Get();
    if (!tile || !tile->data) continue;
    const ItemData& item = *tile->data;
    tile->SetOwnedText(OwnedText(item));
    if (ForSale(item))
      tile->SetPrice(item.price);
    else
      tile->SetEmptyPrice();
    tile->GetObject().SetActive(item.unlockRequirement.CheckUnlocked());
  }
}

void TradeSquare::ClearAllSelected() {
  for (auto& view : merchViews) {
    if (auto* tile = view.Get()) tile->SetSelected(false);
  }
}

// Each match moves to the very front, so the last id given ends up first: "a", "b" puts b before
// a.
void TradeSquare::SetItemSortFirst(const std::vector<std::string>& itemIds) {
  for (const auto& id : itemIds) {
    for (auto& view : merchViews) {
      if (auto* tile = view.Get(); tile && tile->data && tile->data->ID == id)
        tile->GetObject().SetAsFirstSibling();
    }
  }
}

void TradeSquare::SetDefaultSort() {
  // Moving each item's tile to the end in turn leaves the tiles in the order of itemList, whatever
  // their order was before.
  for (const auto& [id, item] : ItemData::itemList) {
    for (auto& view : merchViews) {
      if (auto* tile = view.Get(); tile && tile->data && tile->data->ID == id)
        tile->GetObject().SetAsLastSibling();
    }
  }
}

void TradeSquare::TriggerBuyTutorial() {
  if (auto* guidance = GuidanceLink::current) guidance->TriggerByPurchase();
}

void TradeSquare::OnTradeButtonClicked() {
  const auto save = GameSave::currentSave;
  if (!save || !currentSelectMerch) return;
  const ItemData::Ref item = currentSelectMerch;
  // Tested before the payment, so that nothing is charged for an item that cannot be added.
  if (save->FindItem(item->ID)->Full()) return;
  // This call both checks and takes the payment; when it fails, the dialogue is shown and no item
  // is added.
  if (!save->RemoveDandelion(item->price)) {
    StartDialog("NOTICE_015");
    return;
  }
  hasBoughtSomething = true;
  save->AddToItemList(std::make_shared<Item>(item->ID, 1));
  // Logged after the payment, so the ownDandelion passed along is the balance left.
  save->AddTravelLog(IsCrystal(*item)
                         ? TravelLog::SpendDandelionCrystal(item->price, item->ID, save->ownDandelion)
                         : TravelLog::SpendDandelionItem(item->price, item->ID, save->ownDandelion));
  // Dandelions spent are written at once, as every spending is, so that no purchase is lost to
  // a quit within the debounce.
  if (!GameSave::Save(*save))
    engine::Log::Warning("The trade square's purchase was not written; the next write tries again.");
  // Tested again because this purchase may have filled the item; otherwise the button stays for
  // buying another.
  if (save->FindItem(item->ID)->Full()) SetShown(tradeButton.Get(), false);
  auto* hub = MainUI::Instance();
  if (hub) hub->UpdateDandelion();
  // Crystals skip the reveal window and update their tile at once.
  if (IsCrystal(*item)) {
    ShowPurchase();
    return;
  }
  ReceiveItem gain(item->type == ItemData::Type::PowerUp ? ReceiveItem::GainType::PowerUp
                                                         : ReceiveItem::GainType::Equipment,
                   item->ID, 1);
  gain.showDescription = false;
  GainItemWindow* reveal = hub ? hub->gainItemWindow.Get() : nullptr;
  if (!reveal) {
    ShowPurchase();
    return;
  }
  reveal->AddGainItemToQueue(std::move(gain));
  reveal->StartShowingItemViews();
  // The tiles change only after the reveal windows have closed, where the player can see it. The
  // reference is weak because the trade square may be gone by then.
  reveal->onAllGainWindowsClosed = [window = engine::Weak<TradeSquare>(this)] {
    if (auto* self = window.Get()) self->ShowPurchase();
  };
}

void TradeSquare::ShowPurchase() {
  // The texts are updated first, so the animation plays on the new owned text.
  LoadData();
  for (auto& view : merchViews) {
    if (auto* tile = view.Get(); tile && tile->data && tile->data == currentSelectMerch) tile->PlayOwnText();
  }
}
