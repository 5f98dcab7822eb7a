#include "engine/dialogue/writer_script.h"

#include "engine/text/rich_text.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <charconv>
#include <optional>

namespace engine {
namespace {

constexpr size_t kLongestTag = 64;
constexpr float kLongestWait = 60;

std::optional<float> ParseNumber(std::string_view text) {
  float value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !(value >= 0)) return std::nullopt;
  return value;
}

// Whether the text module reads an opening tag as one: an unreadable colour or size must stay
// in the text as typed, and not turn into a tag of the other syntax that shows as typed.
bool ReadsAsTag(const std::string& open, std::string_view close) {
  std::string probe = open + "x" + std::string(close);
  return ParseRichText(probe, true, RunStyle{}, 36).text == u"x";
}

bool EndsAPhrase(UChar32 c) {
  switch (c) {
    case '.':
    case ',':
    case ';':
    case ':':
    case '!':
    case '?':
    case 0x2026:  // ellipsis
    case 0x3001:
    case 0x3002:  // ideographic comma and full stop
    case 0xFF0C:
    case 0xFF1A:
    case 0xFF1B:
    case 0xFF01:
    case 0xFF1F:  // full-width , : ; ! ?
    case 0x060C:
    case 0x061F:  // Arabic comma and question mark
      return true;
    default: return false;
  }
}

struct Control {
  int at = 0;  // byte of the written text before which it acts
  float wait = 0;
  enum class Rate { Keep, Set, Reset } rate = Rate::Keep;
  float graphemesPerSecond = 0;
};

class Translator {
 public:
  Translator(std::string& out, bool rich) : out_(out), rich_(rich) {}

  // Handles the tag with this body; false when it is not one (it then stays as typed).
  bool Tag(std::string_view body) {
    if (body == "w") return Wait(1);
    if (body.starts_with("w=")) {
      auto seconds = ParseNumber(body.substr(2));
      return seconds && Wait(std::min(*seconds, kLongestWait));
    }
    if (body.starts_with("s=")) {
      auto rate = ParseNumber(body.substr(2));
      if (!rate || *rate <= 0) return false;
      controls.push_back({.at = At(), .rate = Control::Rate::Set, .graphemesPerSecond = *rate});
      return true;
    }
    if (body == "/s") {
      controls.push_back({.at = At(), .rate = Control::Rate::Reset});
      return true;
    }
    for (std::string_view kind : {"b", "i", "color", "size"}) {
      if (body.size() > 1 && body[0] == '/' && body.substr(1) == kind) return Close(kind);
      const bool valued = kind == "color" || kind == "size";
      if (!valued && body == kind) return Open(kind, std::string("<") + std::string(kind) + ">");
      if (valued && body.size() > kind.size() + 1 && body.starts_with(kind) && body[kind.size()] == '=') {
        std::string tag = "<" + std::string(body) + ">";
        if (!ReadsAsTag(tag, "</" + std::string(kind) + ">")) return false;
        return Open(kind, tag);
      }
    }
    return false;
  }

  void CloseAll() {
    while (!open_.empty()) Close(open_.back());
  }

  std::vector<Control> controls;

 private:
  int At() const { return static_cast<int>(out_.size()); }
  bool Wait(float seconds) {
    controls.push_back({.at = At(), .wait = seconds});
    return true;
  }
  bool Open(std::string_view kind, const std::string& tag) {
    open_.emplace_back(kind);
    if (rich_) out_ += tag;  // a plain label shows the text without its styles
    return true;
  }
  bool Close(std::string_view kind) {
    auto last = std::find(open_.rbegin(), open_.rend(), kind);
    if (last == open_.rend()) return true;  // nothing to close: dropped
    open_.erase(std::next(last).base());
    if (rich_) out_ += "</" + std::string(kind) + ">";
    return true;
  }

  std::string& out_;
  bool rich_;
  std::vector<std::string> open_;
};

}  // namespace

WriterScript MakeWriterScript(std::string_view before, std::string_view content, bool rich, float fontSize) {
  WriterScript script;
  script.text = before;
  script.start = static_cast<int>(before.size());

  Translator translator(script.text, rich);
  for (size_t i = 0; i < content.size();) {
    if (content[i] == '{') {
      size_t close = content.find('}', i + 1);
      if (close != std::string_view::npos && close - i <= kLongestTag &&
          translator.Tag(content.substr(i + 1, close - i - 1))) {
        i = close + 1;
        continue;
      }
    }
    script.text += content[i++];
  }
  translator.CloseAll();

  // The characters as the text module reads them, with their bytes in the written text: what
  // is not a character (a tag) never becomes a step.
  StyledText styled = ParseRichText(script.text, rich, RunStyle{}, fontSize);
  const auto* units = reinterpret_cast<const UChar*>(styled.text.data());
  const auto length = static_cast<int32_t>(styled.text.size());
  UErrorCode error = U_ZERO_ERROR;
  UBreakIterator* graphemes = ubrk_open(UBRK_CHARACTER, "", units, length, &error);
  if (U_FAILURE(error)) graphemes = nullptr;

  int32_t from = 0;
  while (from < length) {
    int32_t to = graphemes ? ubrk_following(graphemes, from) : from + 1;
    if (to == UBRK_DONE || to > length) to = length;
    WriterStep step;
    step.begin = styled.source[static_cast<size_t>(from)];
    step.end = to < length ? styled.source[static_cast<size_t>(to)] : static_cast<int>(script.text.size());
    UChar32 first = 0;
    int32_t at = from;
    U16_NEXT(units, at, length, first);
    step.space = u_isUWhiteSpace(first);
    step.punctuation = EndsAPhrase(first);
    if (step.begin >= script.start) script.steps.push_back(step);
    from = to;
  }
  if (graphemes) ubrk_close(graphemes);

  size_t next = 0;
  float rate = 0;
  for (WriterStep& step : script.steps) {
    for (; next < translator.controls.size() && translator.controls[next].at <= step.begin; ++next) {
      const Control& control = translator.controls[next];
      step.waitBefore += control.wait;
      if (control.rate == Control::Rate::Set) rate = control.graphemesPerSecond;
      if (control.rate == Control::Rate::Reset) rate = 0;
    }
    step.rate = rate;
  }
  return script;
}

}  // namespace engine
