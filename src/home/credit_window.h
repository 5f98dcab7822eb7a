// The credits: a big title over up to two groups, each of two titles with a name (or a list of
// names) under each. The ending fills and opens it through MainUI::ShowCreditWindow.
#pragma once

#include "engine/core/weak.h"
#include "ui/windows/ui_window.h"

#include <string>

namespace engine {
class Object;
class Text;
}  // namespace engine

class CreditWindow : public UIWindow {
 public:
  // ---- set in the scene ----
  engine::Weak<engine::Text> bigTitle, title1, title2, name1, name2;
  engine::Weak<engine::Text> title3, title4, name3, name4;
  // Hold the second group's titles and names.
  engine::Weak<engine::Object> titleGroup2, nameGroup2;

  // The first group; the second is hidden. An empty text hides its line.
  void SetContent(const std::string& bigTitleStr, const std::string& title1Str, const std::string& title2Str,
                  const std::string& name1Str, const std::string& name2Str);
  // Shows the second group; "\n" written out in a name (backslash and n) breaks its line.
  void SetSecondGroup(const std::string& title1Str, const std::string& title2Str, const std::string& name1Str,
                      const std::string& name2Str);

  // Every backslash followed by n turned into a line break, as the credits' texts write it.
  static std::string BreakLines(std::string text);
};
