// Fonts for the text tests: the system's Noto faces, read as bytes. A case whose face is not on
// the machine skips.
#pragma once

#include "engine/core/log.h"
#include "engine/text/font.h"
#include "engine/text/text_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace text_test {

std::vector<uint8_t> ReadFile(const std::string& path);

// Loads a face from the system fonts; null when the file is absent.
std::shared_ptr<const engine::FontFace> SystemFace(const std::string& file, int faceIndex = 0);

class TextTest : public ::testing::Test {
 protected:
  TextTest();

  // Skips the test unless all five faces are present.
  void RequireFaces();
  // Latin first, then Chinese, Arabic, Thai and Devanagari.
  std::shared_ptr<const engine::Font> Chain();
  engine::TextStyle Style(float size = 36);
  engine::TextLayout Layout(std::string_view text, const engine::TextStyle& style, glm::vec2 box,
                            float ppu = 1) {
    return system.Layout(text, style, box, ppu);
  }

  std::shared_ptr<const engine::FontFace> latin, cjk, arabic, thai, devanagari;
  engine::TextSystem system;
  engine::LogCapture log;
};

// Byte offset of `needle` in `text`, for finding the quads of a word.
int OffsetOf(std::string_view text, std::string_view needle);

}  // namespace text_test
