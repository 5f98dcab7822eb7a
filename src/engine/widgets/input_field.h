// A single line of text the player types into. A click or selection by keys focuses it; while
// focused it takes the text typed this frame, Backspace and Delete, the arrows, Home and End
// (Shift extends a selection), and Return submits (onSubmit, then onEndEdit) while Escape
// restores the text it had when focused. A character limit and a content type (any text,
// integers, decimals) filter what is typed. It shows its text through a Text widget, a
// placeholder while empty, and a blinking caret.
#pragma once

#include "engine/widgets/image.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "engine/widgets/widget_event.h"

#include <string>

namespace engine {

class InputField : public Selectable,
                   public PointerClickHandler,
                   public UpdateSelectedHandler,
                   public SubmitHandler,
                   public BeginDragHandler,
                   public DragHandler {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber };

  Weak<Text> textComponent;
  Weak<Graphic> placeholder;  // shown while the text is empty
  int characterLimit = 0;     // characters (not bytes); 0: no limit
  ContentType contentType = ContentType::Standard;
  bool readOnly = false;
  bool selectionEnabled = true;  // Shift and dragging select a range
  float caretBlinkRate = 0.85f;  // blinks per second; 0: steady
  float caretWidth = 3;
  Color caretColor = Color(0.2f, 0.2f, 0.2f, 1);
  Color selectionColor = Color(0.66f, 0.81f, 1, 0.75f);
  WidgetEvent<std::string> onValueChanged;
  WidgetEvent<std::string> onEndEdit;
  WidgetEvent<std::string> onSubmit;

  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { Set(std::move(text), true); }
  void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }

  bool IsFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();
  // Byte offsets into the text, on character boundaries.
  int CaretPosition() const { return caret_; }
  void SetCaretPosition(int position);
  int SelectionAnchor() const { return anchor_; }
  std::string SelectedText() const;

  void OnPointerClick(const PointerEvent& e) override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnUpdateSelected(const EventData& e) override;
  void OnSubmit(const EventData& e) override;
  void OnSelect(const EventData& e) override;
  void OnDeselect(const EventData& e) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Set(std::string text, bool notify);
  void Insert(const std::string& typed);
  void DeleteSelection();
  bool Accepts(char32_t c, int at) const;
  int CaretFromScreen(glm::vec2 screen) const;
  float CaretX(int position) const;
  void UpdateLabel();
  void EnsureCaret();

  std::string text_;
  std::string original_;
  int caret_ = 0, anchor_ = 0;
  bool focused_ = false;
  float blink_ = 0;
  Weak<Image> caretImage_, selectionImage_;
};

}  // namespace engine
