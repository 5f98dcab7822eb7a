/*
 * Sets up the bare scene in which widgets can be laid out and touched, and holds the text and
 * screen-shape helpers that the parameterized tests share.
 */
#include "support/canvas_harness.h"

#include "engine/text/font.h"
#include "engine/widgets/text.h"

namespace testing_support {

CanvasHarness::CanvasHarness(int width, int height) : SceneHarness(width, height) {
  AddCamera();
  scene().AddRoot("Event System").Add<engine::EventSystem>();
  auto& root = scene().AddRoot("Canvas");
  root.transform.MakeRect();
  canvas_ = &root.Add<engine::Canvas>();
  Step();
}

glm::vec2 CanvasHarness::CentreOf(const engine::Object& widget) {
  // Brings the layout up to date first, so that a widget just moved or shown is measured where it
  // now stands.
  canvas_->UpdateLayout();
  return canvas_->ScreenRect(widget.transform).Center();
}

int MissingGlyphs(const engine::Text& label) {
  int missing = 0;
  const std::string& s = label.text;
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // Keeps the payload bits of the lead byte. For C3 A9 the length is 2 and the mask 0x1F,
    // leaving 3; the next byte adds 0x29, giving U+00E9.
    char32_t code = length == 1 ? c : c & (0xFF >> (length + 1));
    for (int k = 1; k < length && i + static_cast<size_t>(k) < s.size(); ++k) {
      code = (code << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
    }
    i += static_cast<size_t>(length);
    if (code == ' ') continue;
    bool drawn = false;
    // One face that has the glyph is enough.
    for (const auto& face : label.font->Faces()) drawn = drawn || face->HasGlyph(code);
    missing += drawn ? 0 : 1;
  }
  return missing;
}

testing::internal::ParamGenerator<ScreenShape> ScreenShapes() {
  static const ScreenShape shapes[] = {{"4x3", 960, 720}, {"16x9", 1280, 720}, {"21x9", 1680, 720}};
  return testing::ValuesIn(shapes);
}

std::string ScreenShapeName(const testing::TestParamInfo<ScreenShape>& info) {
  const std::string name = info.param.name;
  // Any other name falls to the last case, so a new shape needs its own branch to keep test names
  // distinct.
  return name == "4x3" ? "FourByThree" : name == "16x9" ? "SixteenByNine" : "TwentyOneByNine";
}

}  // namespace testing_support
