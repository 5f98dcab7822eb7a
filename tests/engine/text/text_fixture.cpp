/*
 * Finds Noto font files in two system folders, turns them into faces and shares them among the
 * text tests. The fixture's constructor fetches five faces through a cache that outlives each
 * test, and a face that isn't found stays null until RequireFaces checks it. Chain fixes the order
 * of the faces, and the shaping tests compare each quad's face number with that order.
 */
#include "text_fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace text_test {
namespace {

const char* const kFontFolders[] = {"/usr/share/fonts/truetype/noto/", "/usr/share/fonts/opentype/noto/"};

std::shared_ptr<const engine::FontFace> LoadSystemFace(const std::string& file, int faceIndex) {
  for (const char* folder : kFontFolders) {
    std::string path = std::string(folder) + file;
    if (std::filesystem::exists(path)) return engine::FontFace::Load(ReadFile(path), file, faceIndex);
  }
  return nullptr;
}

}  // namespace

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::shared_ptr<const engine::FontFace> SystemFace(const std::string& file, int faceIndex) {
  // Read once for the whole program: the Chinese collection alone is tens of megabytes.
  static std::map<std::pair<std::string, int>, std::shared_ptr<const engine::FontFace>> loaded;
  // The subscript inserts a null entry for a new key and `face` refers to it, so the assignment
  // below fills the cache. A null result is looked up again on the next call.
  auto& face = loaded[{file, faceIndex}];
  if (!face) face = LoadSystemFace(file, faceIndex);
  return face;
}

TextTest::TextTest() {
  engine::Log::SetEchoToStandardError(false);
  latin = SystemFace("NotoSans-Regular.ttf");
  cjk = SystemFace("NotoSansCJK-Regular.ttc");
  arabic = SystemFace("NotoSansArabic-Regular.ttf");
  thai = SystemFace("NotoSansThai-Regular.ttf");
  devanagari = SystemFace("NotoSansDevanagari-Regular.ttf");
}

void TextTest::RequireFaces() {
  ASSERT_TRUE(latin && cjk && arabic && thai && devanagari)
      << "a Noto face is missing; tools/setup/packages.txt installs it";
}

std::shared_ptr<const engine::Font> TextTest::Chain() {
  return engine::Font::Create("ui", {latin, cjk, arabic, thai, devanagari});
}

engine::TextStyle TextTest::Style(float size) {
  engine::TextStyle style;
  style.font = Chain();
  style.size = size;
  return style;
}

int OffsetOf(std::string_view text, std::string_view needle) {
  // Offsets count bytes: in "Hello 12 你好 34", "34" is at 16, because each Chinese character takes
  // three.
  auto at = text.find(needle);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace text_test
