// The trade square: the island's shop for dandelions. A small market stall floating beside the
// tree opens the window, which shows one tile per item of the three item tables (crystals, the
// four kinds of equipment, power-ups). The player picks a tile, reads what the item does and buys
// one piece: a crystal up to the most one may hold, anything else once. Purchases are written to
// the travel log, shown in the reward reveal (not crystals) and, once the window closes after a
// purchase, may start the item tutorial.
#pragma once

#include "data/records/item_data.h"
#include "engine/animation/tween.h"
#include "engine/core/callback.h"
#include "engine/core/routine.h"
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
class ScrollView;
class Text;
}  // namespace engine

class TradeSquare;

// One tile of the trade square: the item's picture, what is owned of it and its price.
class MerchandiseChoice final : public engine::Component {
 public:
  // ---- set in the scene ----
  engine::Weak<engine::Image> merchIcon;
  engine::Weak<engine::Button> merchButton;
  engine::Weak<engine::Text> ownText;
  engine::Weak<engine::Image> dandelionIcon;
  engine::Weak<engine::Text> price;
  // Restarted whenever the owned text changes; built paused by the scene.
  engine::TweenRef ownTextPopAnim;
  engine::SpriteRef normalSprite, pressedSprite;

  // ---- state ----
  Aerivale::ItemData::Ref data;

  void SetView(engine::SpriteRef picture, const std::string& text);
  void SetOwnedText(const std::string& text);
  void SetPrice(int32_t amount);
  // Hides the dandelion icon and the price: nothing more of the item is for sale.
  void SetEmptyPrice();
  void SetSelected(bool selected);
  // Replaces every listener of the tile's button by one that runs the action.
  void SetOnClick(engine::Action action);
  void SetData(Aerivale::ItemData::Ref item) { data = std::move(item); }
  void PlayOwnText();
};

// The stall on the island. A tap opens the trade square once four memories are owned; before,
// Veyla says why not.
class TradeSquareController final : public engine::Component {
 public:
  static constexpr int kRequiredMemories = 4;

  // ---- set in the scene ----
  engine::Weak<engine::BoxCollider2D> hitBox;  // receives taps; the tutorial frames it
  // Taken from the hub when the scene leaves it empty.
  engine::Weak<TradeSquare> tradeSquare;

  // ---- state ----
  bool active = true;  // answers taps

  // Answers taps once the tutorial's checkpoint "003" is done; the tutorial's pre-trigger asks.
  void RequireTutorial();
  // The window, or the notice while too few memories are owned.
  void ToTradeSquare();
  // A tap as a player makes it, with the island's input rule.
  void OnTapped();

 protected:
  void Start() override;
};

class TradeSquare final : public UIWindow {
 public:
  // ---- set in the scene ----
  engine::Weak<engine::Object> objectsParent;
  engine::Weak<engine::Text> descriptionText;
  engine::Weak<engine::Button> tradeButton;
  engine::Weak<TradeSquareController> controller;
  engine::Weak<engine::ScrollView> scroll;
  // Makes the tile of one item under the parent; the scene gives each kind its slot.
  std::function<MerchandiseChoice&(engine::Object& parent, const Aerivale::ItemData& item)> merchTemplate;

  // ---- state ----
  std::vector<engine::Weak<MerchandiseChoice>> merchViews;
  Aerivale::ItemData::Ref currentSelectMerch;
  bool ready = false;
  bool hasBoughtSomething = false;

  // Buys one piece of the selected item with dandelions.
  void OnTradeButtonClicked();
  // Brings the tiles of the given ids to the front, in turn: the last id ends up first.
  void SetItemSortFirst(const std::vector<std::string>& itemIds);
  // The row in the item tables' order.
  void SetDefaultSort();
  // Every tile from the save: owned text, price, shown or not.
  void LoadData();
  void ClearAllSelected();
  // Asks the guidance whether a purchase calls for the item tutorial.
  void TriggerBuyTutorial();

 protected:
  engine::Routine OnStart() override;

 private:
  void Select(MerchandiseChoice& tile);
  void OnOpened();
  // After a purchase: the tiles again, and the selected tile's owned text pops.
  void ShowPurchase();
};
