/*
 * Edits one line of UTF-8 text from keys and the pointer, and mirrors it into a label, a
 * placeholder, a caret and a selection image. `caret_` and `anchor_` are byte offsets that bound
 * the selection, which is empty when they are equal. The player's edits count only while
 * `focused_` is set, between ActivateInputField and DeactivateInputField. Keys arrive in
 * OnUpdateSelected and pointer positions go through CaretFromScreen. UpdateLabel must follow a
 * change of text, offsets or focus for it to show.
 */
#include "engine/widgets/input_field.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/virtual_input.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// UTF-8 helpers: offsets move by whole characters.
bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Steps back over continuation bytes to the lead byte of the character before `at`: in "aé" (three
// bytes) 3 gives 1, and 1 gives 0.
int PreviousChar(const std::string& s, int at) {
  if (at <= 0) return 0;
  --at;
  while (at > 0 && Continuation(static_cast<unsigned char>(s[static_cast<size_t>(at)]))) --at;
  return at;
}

// At the end it stays at the size, so a loop that walks there with it needs its own exit.
int NextChar(const std::string& s, int at) {
  int n = static_cast<int>(s.size());
  if (at >= n) return n;
  ++at;
  while (at < n && Continuation(static_cast<unsigned char>(s[static_cast<size_t>(at)]))) ++at;
  return at;
}

// Counts only the bytes that start a character, so "é" counts once against the limit though it
// takes two bytes.
int CountChars(const std::string& s) {
  return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) { return !Continuation(static_cast<unsigned char>(c)); }));
}

// Splits typed UTF-8 into characters with their code points.
std::vector<std::pair<std::string, char32_t>> Characters(const std::string& s) {
  std::vector<std::pair<std::string, char32_t>> out;
  for (int i = 0; i < static_cast<int>(s.size());) {
    int next = NextChar(s, i);
    std::string bytes = s.substr(static_cast<size_t>(i), static_cast<size_t>(next - i));
    auto lead = static_cast<unsigned char>(bytes[0]);
    // The lead byte's range tells how many of its low bits belong to the code point; each later
    // byte adds six. For "é" (C3 A9), 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 is 0xE9.
    char32_t cp = lead < 0x80 ? lead : lead < 0xE0 ? lead & 0x1F : lead < 0xF0 ? lead & 0x0F : lead & 0x07;
    for (size_t k = 1; k < bytes.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(bytes[k]) & 0x3F);
    out.emplace_back(std::move(bytes), cp);
    i = next;
  }
  return out;
}

}  // namespace

void InputField::OnEnable() {
  Selectable::OnEnable();
  UpdateLabel();
}

void InputField::OnDisable() {
  // Ending the edit first lets onEndEdit fire when the field is disabled in the middle of typing.
  if (focused_) DeactivateInputField();
  if (Image* c = caretImage_.Get()) c->SetEnabled(false);
  if (Image* s = selectionImage_.Get()) s->SetEnabled(false);
  Selectable::OnDisable();
}

void InputField::Set(std::string text, bool notify) {
  // A single line: line breaks are dropped; the limit and content type apply as to typing.
  std::string kept;
  // Counts kept characters only, so refused ones don't use up the limit: for integers with a limit
  // of 3, "a1b234" becomes "123".
  int count = 0;
  for (auto& [bytes, cp] : Characters(text)) {
    if (cp == '\n' || cp == '\r') continue;
    if (characterLimit > 0 && count >= characterLimit) break;
    if (contentType != ContentType::Standard && !Accepts(cp, static_cast<int>(kept.size()))) continue;
    // Accepts sees one character at a time, so a second point is dropped here: as a decimal,
    // "-1.2.3" becomes "-1.23".
    if (contentType != ContentType::Standard && cp == '.' && kept.find('.') != std::string::npos) continue;
    kept += bytes;
    ++count;
  }
  // Text that comes out the same leaves the caret alone and raises no event.
  if (kept == text_) return;
  text_ = std::move(kept);
  // Offsets past the end of a shorter text would break the substr and erase calls that use them.
  caret_ = std::min(caret_, static_cast<int>(text_.size()));
  anchor_ = std::min(anchor_, static_cast<int>(text_.size()));
  UpdateLabel();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetCaretPosition(int position) {
  caret_ = anchor_ = std::clamp(position, 0, static_cast<int>(text_.size()));
  // An offset inside a character moves back to its lead byte: in "aé", 2 becomes 1.
  while (caret_ > 0 && caret_ < static_cast<int>(text_.size()) &&
         Continuation(static_cast<unsigned char>(text_[static_cast<size_t>(caret_)])))
    --caret_;
  anchor_ = caret_;
  blink_ = 0;
}

std::string InputField::SelectedText() const {
  int a = std::min(caret_, anchor_), b = std::max(caret_, anchor_);
  return text_.substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
}

void InputField::ActivateInputField() {
  // A second call while focused must not overwrite `original_`, which Escape restores, nor move
  // the caret.
  if (focused_ || !ActiveAndEnabled() || !IsInteractable()) return;
  focused_ = true;
  original_ = text_;
  caret_ = anchor_ = static_cast<int>(text_.size());
  blink_ = 0;
  UpdateLabel();
}

// The early return gives one onEndEdit per edit. Focus is cleared before the event, so a listener
// that calls this again changes nothing.
void InputField::DeactivateInputField() {
  if (!focused_) return;
  focused_ = false;
  anchor_ = caret_;
  UpdateLabel();
  onEndEdit.Invoke(text_);
}

// `at` is the byte offset where the character would go, so a minus passes only at the start.
// Callers check whether the text already holds a minus or a point.
bool InputField::Accepts(char32_t c, int at) const {
  switch (contentType) {
    case ContentType::Standard: return c >= 0x20 && c != 0x7F;
    case ContentType::IntegerNumber: return (c >= '0' && c <= '9') || (c == '-' && at == 0);
    case ContentType::DecimalNumber: return (c >= '0' && c <= '9') || (c == '-' && at == 0) || c == '.';
  }
  return false;
}

// Leaves the caret where the range began; refreshing the label and raising onValueChanged is left
// to the caller.
void InputField::DeleteSelection() {
  int a = std::min(caret_, anchor_), b = std::max(caret_, anchor_);
  if (a == b) return;
  text_.erase(static_cast<size_t>(a), static_cast<size_t>(b - a));
  caret_ = anchor_ = a;
}

void InputField::Insert(const std::string& typed) {
  // Removing a selection is a change in itself, even when no typed character is accepted.
  bool changed = caret_ != anchor_;
  // Deleting first frees room under the limit: with a limit of 5 and two characters of "hello"
  // selected, two typed ones fit.
  DeleteSelection();
  for (auto& [bytes, cp] : Characters(typed)) {
    if (characterLimit > 0 && CountChars(text_) >= characterLimit) break;
    if (!Accepts(cp, caret_)) continue;
    // With the caret at 0 in "-5", Accepts alone would let in a second minus.
    if (cp == '-' && contentType != ContentType::Standard && text_.find('-') != std::string::npos) continue;
    if (cp == '.' && contentType == ContentType::DecimalNumber && text_.find('.') != std::string::npos) continue;
    text_.insert(static_cast<size_t>(caret_), bytes);
    caret_ += static_cast<int>(bytes.size());
    anchor_ = caret_;
    changed = true;
  }
  if (changed) {
    UpdateLabel();
    onValueChanged.Invoke(text_);
  }
}

void InputField::OnUpdateSelected(const EventData& e) {
  if (!focused_) return;
  // While typing, the keys belong to the field: no navigation, no submit.
  e.Use();
  // Tested after Use, so a focused read-only field still keeps the keys to itself.
  if (readOnly) return;
  bool shift = selectionEnabled && Input::KeyHeld(Key::LeftShift);
  auto moveTo = [&](int position) {
    caret_ = position;
    if (!shift) anchor_ = caret_;
    blink_ = 0;
    UpdateLabel();
  };
  if (Input::KeyPressed(Key::Return)) {
    // A copy, so a listener that changes the text does not alter the string it was handed.
    // onEndEdit then gets the text as it stands by that time.
    std::string submitted = text_;
    onSubmit.Invoke(submitted);
    DeactivateInputField();
    return;
  }
  if (Input::KeyPressed(Key::Escape)) {
    // Raises onValueChanged only if the text had changed; onEndEdit follows with the restored
    // text.
    Set(original_, true);
    DeactivateInputField();
    return;
  }
  if (Input::KeyPressed(Key::Backspace)) {
    if (caret_ != anchor_) {
      DeleteSelection();
    } else if (caret_ > 0) {
      int from = PreviousChar(text_, caret_);
      text_.erase(static_cast<size_t>(from), static_cast<size_t>(caret_ - from));
      caret_ = anchor_ = from;
    } else {
      return;
    }
    blink_ = 0;
    UpdateLabel();
    onValueChanged.Invoke(text_);
    return;
  }
  if (Input::KeyPressed(Key::Delete)) {
    if (caret_ != anchor_) {
      DeleteSelection();
    } else if (caret_ < static_cast<int>(text_.size())) {
      text_.erase(static_cast<size_t>(caret_), static_cast<size_t>(NextChar(text_, caret_) - caret_));
    } else {
      return;
    }
    UpdateLabel();
    onValueChanged.Invoke(text_);
    return;
  }
  // Without Shift, an arrow closes a selection onto its edge instead of moving one character: with
  // 2 to 5 selected, Left goes to 2 and Right to 5.
  if (Input::KeyPressed(Key::Left)) return moveTo(!shift && caret_ != anchor_ ? std::min(caret_, anchor_) : PreviousChar(text_, caret_));
  if (Input::KeyPressed(Key::Right)) return moveTo(!shift && caret_ != anchor_ ? std::max(caret_, anchor_) : NextChar(text_, caret_));
  if (Input::KeyPressed(Key::Home)) return moveTo(0);
  if (Input::KeyPressed(Key::End)) return moveTo(static_cast<int>(text_.size()));
  // The keys above return first, so text typed in the same frame as one of them is not inserted.
  if (!Input::TypedText().empty()) {
    blink_ = 0;
    Insert(Input::TypedText());
  }
}

void InputField::OnSubmit(const EventData&) {
  // Starts a new edit on a field that is still selected after Return ended the last one.
  if (!focused_) ActivateInputField();
}

void InputField::OnSelect(const EventData& e) {
  Selectable::OnSelect(e);
  ActivateInputField();
}

void InputField::OnDeselect(const EventData& e) {
  DeactivateInputField();
  Selectable::OnDeselect(e);
}

void InputField::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  // Focus is tested after the base call, so focus gained during that call counts.
  if (e.button != PointerButton::Left || !focused_) return;
  int at = CaretFromScreen(e.position);
  caret_ = at;
  if (!(selectionEnabled && Input::KeyHeld(Key::LeftShift))) anchor_ = at;
  blink_ = 0;
  UpdateLabel();
}

void InputField::OnPointerClick(const PointerEvent& e) {
  if (e.button != PointerButton::Left) return;
  // Does nothing on a focused field, so the caret stays where OnPointerDown put it.
  ActivateInputField();
}

void InputField::OnBeginDrag(const PointerEvent& e) {
  if (!focused_ || !selectionEnabled) return;
  // Uses the press position, since the pointer may have moved by the time the drag begins.
  anchor_ = CaretFromScreen(e.pressPosition);
}

void InputField::OnDrag(const PointerEvent& e) {
  if (!focused_ || !selectionEnabled) return;
  caret_ = CaretFromScreen(e.position);
  UpdateLabel();
}

// ---- where the caret goes -----------------------------------------------------------------

float InputField::CaretX(int position) const {
  // Gives x in the label's local units, matching glyphs to `position` by their `source` offset.
  Text* label = textComponent.Get();
  if (!label) return 0;
  Rect r = label->GetTransform().LocalRect();
  TextLayout layout = label->CurrentLayout();
  // The caret stands at the left edge of the first glyph at or after it, else after the last.
  float x = 0;
  bool found = false;
  float end = layout.lines.empty() ? 0 : layout.lines.front().left;
  for (auto& q : layout.quads) {
    if (q.source >= position && !found) {
      x = q.x0;
      found = true;
    }
    if (q.source < position) end = std::max(end, q.x1);
  }
  if (!found) {
    x = end;
    // With no glyphs the caret follows the alignment: in a label 200 wide it stands at 0, 100 or
    // 200 from the left.
    if (layout.quads.empty()) {
      float align = label->alignment == HorizontalAlign::Centre ? 0.5f : label->alignment == HorizontalAlign::Right ? 1.0f : 0.0f;
      x = r.width * align;
    } else if (!layout.lines.empty()) {
      x = std::max(end, layout.lines.back().right);
      if (position < static_cast<int>(text_.size())) x = end;
    }
  }
  return r.x + x;
}

int InputField::CaretFromScreen(glm::vec2 screen) const {
  Text* label = textComponent.Get();
  if (!label) return static_cast<int>(text_.size());
  glm::vec2 local;
  if (!widgets::ScreenToLocal(label->GetTransform(), screen, local)) return caret_;
  int best = 0;
  float bestDistance = std::abs(local.x - CaretX(0));
  // Measures each character boundary and keeps the nearest; on a tie the earlier one wins. The
  // break at the end is needed because NextChar would return the same offset forever.
  for (int at = NextChar(text_, 0); at <= static_cast<int>(text_.size()); at = NextChar(text_, at)) {
    float d = std::abs(local.x - CaretX(at));
    if (d < bestDistance) {
      bestDistance = d;
      best = at;
    }
    if (at == static_cast<int>(text_.size())) break;
  }
  return best;
}

void InputField::EnsureCaret() {
  Text* label = textComponent.Get();
  if (!label || caretImage_) return;
  auto make = [&](const char* name) -> Image& {
    auto& o = label->GetObject().AddChild(name);
    o.transform.MakeRect();
    auto& l = o.transform.Layout();
    // Anchored to the label's centre line with a left pivot, so the anchored x is the distance
    // from that centre to the image's left edge. The height stretches with the label.
    l.anchorMin = {0.5f, 0};
    l.anchorMax = {0.5f, 1};
    l.pivot = {0, 0.5f};
    l.sizeDelta = {0, 0};
    auto& image = o.Add<Image>();
    image.raycastTarget = false;
    return image;
  };
  selectionImage_ = &make("Selection");
  caretImage_ = &make("Caret");
}

void InputField::UpdateLabel() {
  if (Text* label = textComponent.Get()) {
    // The text goes in before the caret is placed, because CaretX reads the label's layout.
    label->text = text_;
    label->richText = false;  // typed text shows as typed
  }
  if (Graphic* hint = placeholder.Get()) hint->SetEnabled(text_.empty());
  EnsureCaret();
  Image* caret = caretImage_.Get();
  Image* selection = selectionImage_.Get();
  Text* label = textComponent.Get();
  if (!caret || !selection || !label) return;
  float centre = label->GetTransform().LocalRect().Center().x;
  caret->color = caretColor;
  // CaretX is turned into a distance from the centre, less half the width so the bar straddles the
  // spot: with the centre at 0, x at -40 and a width of 3, it starts at -41.5.
  caret->GetTransform().SetAnchoredPosition({CaretX(caret_) - centre - caretWidth / 2, 0});
  // Relative to the stretched height: a label 40 high gives -6, a caret 34 high.
  caret->GetTransform().Layout().sizeDelta = {caretWidth, -label->GetTransform().Size().y * 0.15f};
  caret->SetEnabled(focused_);
  bool range = focused_ && caret_ != anchor_;
  selection->SetEnabled(range);
  if (range) {
    float a = CaretX(std::min(caret_, anchor_)), b = CaretX(std::max(caret_, anchor_));
    selection->color = selectionColor;
    selection->GetTransform().SetAnchoredPosition({a - centre, 0});
    selection->GetTransform().Layout().sizeDelta = {b - a, 0};
  }
}

void InputField::Update() {
  Selectable::Update();
  Image* caret = caretImage_.Get();
  if (!caret) return;
  if (!focused_) {
    caret->SetEnabled(false);
    return;
  }
  blink_ += Time::UnscaledDeltaTime();
  // Lit for the first half of each cycle, so setting `blink_` to 0 shows the caret at once. A rate
  // of 0.85 gives a cycle of about 1.18 seconds. Unscaled time keeps it independent of the game's
  // time scale.
  bool on = caretBlinkRate <= 0 || std::fmod(blink_ * caretBlinkRate, 1.0f) < 0.5f;
  // A selected range hides the caret.
  caret->SetEnabled(on && caret_ == anchor_);
}

}  // namespace engine
