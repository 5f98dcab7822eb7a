/*
 * Builds the widget trees of two list controls and hands each control the references it works
 * with: slots, arrows, indicator and scroll bar for the menu, a tile template and ring for the
 * wheel. Sizes come from `ListMetrics`, and both put their texts in with the same `Label` helper.
 * The menu's slots are all made here, while the wheel gets one template and a function for making
 * further tiles. Scrolling and selection are left to the controls themselves.
 */
#include "scenes/kit/kit_lists.h"

#include "engine/graphics/renderable.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/scrollbar.h"
#include "engine/widgets/text.h"
#include "framework/ui_kit/ui_button.h"
#include "framework/ui_kit/ui_selection_menu.h"
#include "framework/ui_kit/ui_wheel_picker.h"
#include "scenes/kit/theme.h"

namespace scenes {

namespace {

// A slot's tint: the highlighted and the selected slot warm towards the house gold.
constexpr engine::Color kWarm{1, 0.94f, 0.82f, 1};

// The gap on both sides leaves 472 for text in a slot 520 wide and 292 in a tile 340 wide. Longer
// names shrink from 34 down to 24.
void Label(const Node& node) {
  node.Child("Label", [](Node n) {
    n.Fill({Metrics::gap, 0, Metrics::gap, 0}).Label(Looks::Caption()).Fit(Type::note);
    n.Object().Get<engine::Text>()->raycastTarget = false;
  });
}

}  // namespace

Tavrin::UI::UISelectionMenu& BuildSelectionMenu(const Node& parent, int slots) {
  // One gap fewer than there are slots: four give 4 * 88 + 3 * 16 = 400, and the panel becomes 400
  // + 96 + 80 = 576 high. `slots` must be at least 1, as 0 would give a negative height.
  const float column = slots * ListMetrics::slotHeight + (slots - 1) * ListMetrics::slotGap;
  const float width = ListMetrics::slotWidth + 2 * Metrics::padding + ListMetrics::indicator;
  const float height = column + 2 * Metrics::padding + 2 * ListMetrics::arrow;
  parent.Size(width, height).Picture("panel");
  auto& menu = parent.Add<Tavrin::UI::UISelectionMenu>();
  menu.backgroundTransform = &parent.Object();
  menu.canvasGroup = &parent.Add<engine::CanvasGroup>();

  // The column moves right by half the indicator's width, 22, so that the space set aside for the
  // spark lies on its left.
  Node slotsNode = parent.Child("Slots").Pin({0.5f, 0.5f}, ListMetrics::slotWidth, column,
                                             {ListMetrics::indicator / 2, 0});
  menu.menuTransform = &slotsNode.Object();
  for (int i = 0; i < slots; ++i) {
    Node slot = slotsNode.Child("Slot " + std::to_string(i))
                    .Pin({0.5f, 1}, ListMetrics::slotWidth, ListMetrics::slotHeight)
                    .Picture("button-secondary");
    // Centred pivots on the column's top edge: the menu places its indicator from a slot's
    // anchored position and half sizes.
    slot.Rect().SetPivot({0.5f, 0.5f});
    // Slot middles lie at -44, -148, -252 and so on, one slot and one gap apart.
    slot.Rect().SetAnchoredPosition(
        {0, -ListMetrics::slotHeight / 2 -
                static_cast<float>(i) * (ListMetrics::slotHeight + ListMetrics::slotGap)});
    auto& button = slot.Add<Tavrin::UI::UIButton>();
    button.pressScale = engine::Selectable::kHousePressScale;
    button.colors.highlighted = button.colors.selected = kWarm;
    button.colors.fadeDuration = 0.08f;
    // The menu moves the highlight itself; the platform's navigation would fight it.
    button.navigation.mode = engine::Navigation::Mode::None;
    Label(slot);
    // Buttons are listed from top to bottom, so an index in this list is also the slot's place in
    // the column.
    menu.selectableButtons.emplace_back(&button);
  }
  slotsNode.Child("Indicator", [&](Node n) {
    // `Picture` fills `menu.indicator`, so it has to come before the two lines below that use it.
    n.Pin({0.5f, 1}, ListMetrics::indicator, ListMetrics::indicator).Picture("icon-spark", &menu.indicator);
    n.Rect().SetPivot({0.5f, 0.5f});
    menu.indicator->preserveAspect = true;
    menu.indicator->raycastTarget = false;
  });
  parent.Child("Arrow Up", [&](Node n) {
    n.Pin({0.5f, 1}, ListMetrics::arrow, ListMetrics::arrow).Picture("icon-dropdown");
    // The down chevron turned over about its middle.
    n.Rect().SetPivot({0.5f, 0.5f});
    // The new pivot changes what the position refers to, so it is set again: the middle lies 24 +
    // 20 = 44 below the panel's top. The lower arrow keeps its pivot on its bottom edge, 24 up,
    // which puts its middle 44 above the foot to match.
    n.Rect().SetAnchoredPosition(
        {ListMetrics::indicator / 2, -Metrics::padding / 2 - ListMetrics::arrow / 2});
    n.Rect().SetLocalScale({1, -1, 1});
    menu.arrowUp = &n.Object();
  });
  parent.Child("Arrow Down", [&](Node n) {
    n.Pin({0.5f, 0}, ListMetrics::arrow, ListMetrics::arrow,
          {ListMetrics::indicator / 2, Metrics::padding / 2})
        .Picture("icon-dropdown");
    menu.arrowDown = &n.Object();
  });
  parent.Child("Scroll Bar", [&](Node bar) {
    // As tall as the column of slots and 24 in from the panel's right edge, within the padding.
    bar.Pin({1, 0.5f}, ListMetrics::scrollWidth, column, {-Metrics::padding / 2, 0}).Picture("scroll-track");
    auto& scroll = bar.Add<engine::Scrollbar>();
    scroll.direction = engine::SliderDirection::TopToBottom;
    scroll.transition = engine::Transition::None;
    bar.Child("Thumb", [&](Node thumb) {
      thumb.Fill().Picture("scroll-thumb");
      scroll.handleRect = &thumb.Object();
    });
    menu.scrollBar = &scroll;
  });
  // Switched off last, after the children are built and the menu's references are set.
  parent.Object().SetActive(false);
  return menu;
}

Tavrin::UI::UIWheelPicker& BuildWheelPicker(const Node& parent) {
  parent.Size(ListMetrics::wheelWidth + 2 * Metrics::padding, ListMetrics::wheelHeight + 2 * Metrics::padding)
      .Picture("panel");
  Node wheel = parent.Child("Wheel").Centre(ListMetrics::wheelWidth, ListMetrics::wheelHeight);
  wheel.Flat(engine::Color::Clear());  // the whole drum takes drags
  wheel.Add<engine::RectMask>();       // tiles beyond the drum's edge stay hidden
  auto& picker = wheel.Add<Tavrin::UI::UIWheelPicker>();
  picker.transition = engine::Transition::None;
  // One function makes both the template and the later tiles, so they can't differ in look. It
  // captures nothing, so the picker can go on calling it after this function has returned.
  auto tile = [](engine::Object& under) -> engine::Object& {
    Node view = Node(under)
                    .Child("Tile")
                    .Centre(ListMetrics::tileWidth, ListMetrics::tileHeight)
                    .Picture("slot-paper");
    // Tiles let touches through to the drum behind them, so a drag that starts on a tile still
    // reaches the picker.
    view.Object().Get<engine::Image>()->raycastTarget = false;
    Label(view);
    return view.Object();
  };
  picker.templateItem = &tile(wheel.Object());
  // Renamed to tell it apart from the tiles made later, which are called "Tile".
  picker.templateItem->name = "Template";
  picker.makeView = tile;
  // The picker's scale is read once, here; changing `scaleFactor` later would leave the ring at
  // its old size. At a scale of 1.25 the tile measures 425 by 130 and the ring 449 by 154, 12
  // clear on each side.
  wheel.Child("Ring", [&](Node ring) {
    // Round the centre tile at its full size.
    ring.Centre(ListMetrics::tileWidth * picker.scaleFactor + Metrics::gap,
                ListMetrics::tileHeight * picker.scaleFactor + Metrics::gap)
        .Picture("slot-ring")
        .Group();
    ring.Object().Get<engine::Image>()->raycastTarget = false;
    picker.selectBorder = &ring.Object();
  });
  return picker;
}

}  // namespace scenes
