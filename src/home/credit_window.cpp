/*
 * Fills the credits' labels and hides those without text. SetContent writes the first group and
 * hides the second, so SetSecondGroup has to come after it for both to show.
 */
#include "home/credit_window.h"

#include "engine/scene/object.h"
#include "engine/widgets/text.h"

namespace {

void Show(const engine::Weak<engine::Text>& label, const std::string& text) {
  auto* shown = label.Get();
  if (!shown) return;
  shown->text = text;
  shown->GetObject().SetActive(!text.empty());
}

void ShowGroup(const engine::Weak<engine::Object>& group, bool shown) {
  if (auto* object = group.Get()) object->SetActive(shown);
}

}  // namespace

void CreditWindow::SetContent(const std::string& bigTitleStr, const std::string& title1Str,
                              const std::string& title2Str, const std::string& name1Str,
                              const std::string& name2Str) {
  ShowGroup(titleGroup2, false);
  ShowGroup(nameGroup2, false);
  Show(bigTitle, bigTitleStr);
  Show(title1, title1Str);
  Show(title2, title2Str);
  Show(name1, name1Str);
  Show(name2, name2Str);
}

void CreditWindow::SetSecondGroup(const std::string& title1Str, const std::string& title2Str,
                                  const std::string& name1Str, const std::string& name2Str) {
  ShowGroup(titleGroup2, true);
  ShowGroup(nameGroup2, true);
  Show(title3, title1Str);
  Show(title4, title2Str);
  Show(name3, BreakLines(name1Str));
  Show(name4, BreakLines(name2Str));
}

std::string CreditWindow::BreakLines(std::string text) {
  // Two characters become one, so the search resumes just past the new break: in A, backslash, n,
  // B the break lands at index 1 and the next search starts at index 2, on B.
  for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
    text.replace(at, 2, "\n");
  return text;
}
