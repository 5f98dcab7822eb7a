// A control that shows its chosen option and, on a click or submit, opens a list of all options
// (each a text and a picture) over everything else; picking one sets the value and invokes
// onValueChanged, and a press outside the list or Cancel closes it.
//
// The list is the template object (kept inactive): a frame holding a scroll view whose content
// receives one item per option when the list opens. Each item is an empty object that
// `buildItem` fills with a Toggle and the Text and Image it shows (a plain row without one).
#pragma once

#include "engine/graphics/sprite.h"
#include "engine/widgets/image.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "engine/widgets/toggle.h"
#include "engine/widgets/widget_event.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Dropdown : public Selectable, public PointerClickHandler, public SubmitHandler, public CancelHandler {
 public:
  struct Option {
    std::string text;
    SpriteRef image;
  };

  Weak<Object> listTemplate;
  Weak<Text> captionText;
  Weak<Image> captionImage;
  std::vector<Option> options;
  float itemHeight = 64;  // widget units per row of the list
  // Fills one item of the list; none gives a plain row (a tinted background and a label).
  Callback<void(Object& item)> buildItem;
  WidgetEvent<int> onValueChanged;

  int Value() const { return value_; }
  void SetValue(int value) { Set(value, true); }
  void SetValueWithoutNotify(int value) { Set(value, false); }
  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(std::vector<Option> more);
  void ClearOptions();
  // Shows the chosen option in the caption.
  void RefreshShownValue();

  void Show();
  void Hide();
  bool IsExpanded() const { return expanded_; }
  // The items of the open list, in option order.
  std::vector<Toggle*> Items() const;

  void OnPointerClick(const PointerEvent& e) override;
  void OnSubmit(const EventData& e) override;
  void OnCancel(const EventData& e) override;

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Set(int value, bool notify);
  void BuildPlainItem(Object& item);
  Object* Content() const;
  int value_ = 0;
  bool expanded_ = false;
  Weak<Object> blocker_;
  std::vector<Weak<Object>> items_;
  std::unique_ptr<Owner> itemListeners_;
  RectLayout shownLayout_;  // the template's own placement, restored when the list closes
};

}  // namespace engine
