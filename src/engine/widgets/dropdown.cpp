/*
 * Keeps a set of options with one chosen, and opens them as a list over the other canvases. Show
 * lays a click-catching blocker under the list, places the template, builds a row per option and
 * selects the chosen one. Picking a row sets the value and calls Hide, which removes the rows and
 * the blocker and puts the template back. expanded_ is true between the two, so a second Show or a
 * stray Hide does nothing. SetValue keeps the index in range and invokes the event only when the
 * value changes.
 */
#include "engine/widgets/dropdown.h"

#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/virtual_input.h"

#include <algorithm>

namespace engine {

namespace {

// The open list sorts over every canvas, the blocker just below it.
constexpr int kListSortOrder = 30000;

Canvas& SortingCanvas(Object& object, int order) {
  // The template keeps its canvas between openings, so a canvas is added the first time and reused
  // after that.
  auto* canvas = object.Get<Canvas>();
  if (!canvas) canvas = &object.Add<Canvas>();
  canvas->overrideSorting = true;
  canvas->sortOrder = order;
  canvas->SetEnabled(true);
  return *canvas;
}

}  // namespace

void Dropdown::OnEnable() {
  Selectable::OnEnable();
  if (Object* list = listTemplate.Get()) list->SetActive(false);
  RefreshShownValue();
}

void Dropdown::Start() {
  // The template may have been set after the dropdown was enabled.
  if (Object* list = listTemplate.Get(); list && !expanded_) list->SetActive(false);
  RefreshShownValue();
}

void Dropdown::OnDisable() {
  Hide();
  Selectable::OnDisable();
}

void Dropdown::Set(int value, bool notify) {
  // With three options, 7 becomes 2 and -1 becomes 0. Without options the value is 0, for which
  // RefreshShownValue finds nothing to show.
  value = options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options.size()) - 1);
  if (value == value_) return;
  value_ = value;
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (auto& t : texts) options.push_back({t, nullptr});
  RefreshShownValue();
}

void Dropdown::AddOptions(std::vector<Option> more) {
  for (auto& o : more) options.push_back(std::move(o));
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  const Option* shown = value_ >= 0 && value_ < static_cast<int>(options.size()) ? &options[static_cast<size_t>(value_)] : nullptr;
  if (Text* caption = captionText.Get()) caption->text = shown ? shown->text : "";
  if (Image* picture = captionImage.Get()) {
    picture->sprite = shown ? shown->image : nullptr;
    picture->SetEnabled(picture->sprite != nullptr);
  }
}

Object* Dropdown::Content() const {
  Object* list = listTemplate.Get();
  if (!list) return nullptr;
  if (auto* scroll = list->GetInChildren<ScrollView>(true); scroll && scroll->content) return scroll->content.Get();
  return list;
}

void Dropdown::BuildPlainItem(Object& item) {
  auto& background = item.Add<Image>();
  background.color = Color::White();  // the tint shows the state
  auto& toggle = item.Add<Toggle>();
  toggle.targetGraphic = &background;
  toggle.colors.highlighted = Color(0.85f, 0.92f, 1, 1);
  toggle.colors.selected = Color(0.85f, 0.92f, 1, 1);
  auto& label = item.AddChild("Label");
  label.transform.MakeRect();
  label.transform.Stretch({24, 0, 16, 0});
  auto& text = label.Add<Text>();
  // Leaves the row's background as the graphic that pointers hit.
  text.raycastTarget = false;
  text.verticalAlignment = VerticalAlign::Middle;
  if (Text* caption = captionText.Get()) {
    text.font = caption->font;
    text.fontSize = caption->fontSize;
    text.color = caption->color;
  }
}

void Dropdown::Show() {
  Object* list = listTemplate.Get();
  Object* content = Content();
  Canvas* canvas = Canvas::Of(GetObject());
  if (expanded_ || !list || !content || !canvas || !IsInteractable()) return;
  Canvas& root = canvas->RootCanvas();

  // A blocker over the whole canvas closes the list on a press outside it.
  auto& blocker = root.GetObject().AddChild("Blocker");
  blocker.transform.MakeRect();
  blocker.transform.Stretch();
  SortingCanvas(blocker, kListSortOrder - 1);
  // Raycasts report graphics only, so the blocker needs an image to be hit, even a clear one.
  auto& shade = blocker.Add<Image>();
  shade.color = Color::Clear();
  auto& close = blocker.Add<Button>();
  close.transition = Transition::None;
  close.navigation.mode = Navigation::Mode::None;
  close.onClick.Add(*this, [this] { Hide(); });
  blocker_ = &blocker;

  list->SetActive(true);
  SortingCanvas(*list, kListSortOrder);
  // A list that would leave the canvas at the bottom opens upwards instead.
  shownLayout_ = list->transform.Layout();
  {
    Rect listRect = root.ScreenRect(list->transform);
    Rect canvasRect = root.ScreenRect(root.GetTransform());
    Rect own = root.ScreenRect(GetTransform());
    // On a canvas from 0 to 1080, take a dropdown at y 100, 60 high, with a 400 high list 4 below
    // it: the list starts at -304, while 160 + 400 fits above, so it flips.
    if (listRect.y < canvasRect.y && own.y + own.height + listRect.height <= canvasRect.y + canvasRect.height) {
      auto& l = list->transform.Layout();
      l.anchorMin.y = 1 - l.anchorMin.y;
      l.anchorMax.y = 1 - l.anchorMax.y;
      l.pivot.y = 1 - l.pivot.y;
      // Mirrors top and bottom: anchor 0, pivot 1 and offset -4, hanging below, become anchor 1,
      // pivot 0 and offset 4, standing above.
      l.anchoredPosition.y = -l.anchoredPosition.y;
    }
  }
  itemListeners_ = std::make_unique<Owner>();
  items_.clear();
  auto& contentLayout = content->transform.Layout();
  contentLayout.anchorMin = {0, 1};
  contentLayout.anchorMax = {1, 1};
  contentLayout.pivot = {0.5f, 1};
  contentLayout.anchoredPosition = {0, 0};
  contentLayout.sizeDelta = {0, itemHeight * static_cast<float>(options.size())};
  Toggle* current = nullptr;
  for (size_t i = 0; i < options.size(); ++i) {
    auto& item = content->AddChild("Item " + std::to_string(i) + ": " + options[i].text);
    item.transform.MakeRect();
    auto& l = item.transform.Layout();
    l.anchorMin = {0, 1};
    l.anchorMax = {1, 1};
    l.pivot = {0.5f, 1};
    l.sizeDelta = {0, itemHeight};
    // Rows hang from the content's top edge with y pointing up: at a height of 64 the third one
    // sits at -128.
    l.anchoredPosition = {0, -itemHeight * static_cast<float>(i)};
    if (buildItem) {
      buildItem(item);
    } else {
      BuildPlainItem(item);
    }
    if (Text* label = item.GetInChildren<Text>(true)) label->text = options[i].text;
    if (options[i].image) {
      // The row's last image is its picture (the first may be its background).
      std::vector<Image*> images;
      item.GetAllInChildren<Image>(images, true);
      if (images.size() > 1) images.back()->sprite = options[i].image;
    }
    items_.emplace_back(&item);
    if (Toggle* toggle = item.GetInChildren<Toggle>(true)) {
      // Set before the listener is added and without notifying, so that opening the list does not
      // count as a pick.
      toggle->SetIsOnWithoutNotify(static_cast<int>(i) == value_);
      int index = static_cast<int>(i);
      // The new state is ignored: pressing the chosen row switches it off, yet still closes the
      // list with the value kept. Hide has to come last, as it destroys this row and drops the
      // listeners' owner.
      toggle->onValueChanged.Add(*itemListeners_, [this, index](bool) {
        SetValue(index);
        Hide();
      });
      if (static_cast<int>(i) == value_) current = toggle;
    }
  }
  expanded_ = true;
  if (auto* scroll = list->GetInChildren<ScrollView>(true)) {
    // The chosen option is in view.
    float hidden = itemHeight * static_cast<float>(options.size()) - scroll->GetTransform().Size().y;
    // 1 is the top and 0 the bottom: value 3 of ten options gives 1 - 3/9, about 0.67. A single
    // option is kept out, as it would divide by zero.
    if (hidden > 0 && options.size() > 1)
      scroll->SetVerticalNormalizedPosition(1 - static_cast<float>(value_) / static_cast<float>(options.size() - 1));
  }
  if (EventSystem* system = EventSystem::Current(); system && current) system->SetSelectedGameObject(&current->GetObject());
}

void Dropdown::Hide() {
  if (!expanded_) return;
  // Cleared first, so a call back into Hide during the clean-up returns at once.
  expanded_ = false;
  itemListeners_.reset();
  for (auto& item : items_) {
    if (Object* o = item.Get()) DestroyNow(o);
  }
  items_.clear();
  if (Object* blocker = blocker_.Get()) DestroyNow(blocker);
  blocker_.Reset();
  if (Object* list = listTemplate.Get()) {
    // Undoes an upward flip, so the next Show measures from the template's own placement.
    list->transform.Layout() = shownLayout_;
    list->SetActive(false);
  }
  if (EventSystem* system = EventSystem::Current(); system && ActiveAndEnabled())
    system->SetSelectedGameObject(&GetObject());
}

std::vector<Toggle*> Dropdown::Items() const {
  std::vector<Toggle*> toggles;
  for (auto& item : items_) {
    if (Object* o = item.Get()) {
      // Rows for which buildItem made no Toggle are left out, so a position in the result need not
      // equal the option's index.
      if (Toggle* t = o->GetInChildren<Toggle>(true)) toggles.push_back(t);
    }
  }
  return toggles;
}

void Dropdown::OnPointerClick(const PointerEvent& e) {
  if (e.button == PointerButton::Left) Show();
}

void Dropdown::OnSubmit(const EventData&) { Show(); }

void Dropdown::OnCancel(const EventData&) { Hide(); }

void Dropdown::Update() {
  Selectable::Update();
  // The open list's items are selected, not the dropdown: Cancel is heard here.
  if (expanded_ && VirtualInput::ButtonDown("Cancel")) Hide();
}

}  // namespace engine
