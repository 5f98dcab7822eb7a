// Fonts for the engine's text. A face is one font file as the engine reads it; a font is a named
// chain of faces, the primary first, each later face drawing the characters the earlier ones
// lack (a Latin face, then Chinese, Arabic, Thai, Devanagari ...). Font files come from the
// caller as bytes; the engine ships none.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class FontFace {
 public:
  // Reads one face from the bytes of a .ttf/.otf file, or face `faceIndex` of a .ttc
  // collection. Damaged or unreadable data logs an error naming `name` and gives null.
  static std::shared_ptr<const FontFace> Load(std::vector<uint8_t> bytes, std::string name,
                                              int faceIndex = 0);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const std::string& Name() const { return name_; }
  int FaceIndex() const { return faceIndex_; }
  // Unique for every face loaded in this run; caches key on it.
  uint32_t Id() const { return id_; }
  bool HasGlyph(char32_t codePoint) const;

  // Vertical metrics as fractions of the font size: ascent above the baseline, descent below
  // it (positive), and the natural distance from one baseline to the next.
  float Ascent() const { return ascent_; }
  float Descent() const { return descent_; }
  float LineHeight() const { return lineHeight_; }

  // The FreeType and HarfBuzz objects, for the text module's own sources.
  struct Impl;
  Impl& Internal() const { return *impl_; }

 private:
  FontFace() = default;
  std::unique_ptr<Impl> impl_;
  std::string name_;
  int faceIndex_ = 0;
  uint32_t id_ = 0;
  float ascent_ = 0.8f, descent_ = 0.2f, lineHeight_ = 1.2f;
};

class Font {
 public:
  // A chain of faces, primary first. Null faces (those that failed to load) are dropped; a
  // chain left empty logs an error naming the font and gives null.
  static std::shared_ptr<const Font> Create(std::string name,
                                            std::vector<std::shared_ptr<const FontFace>> faces);

  const std::string& Name() const { return name_; }
  const std::vector<std::shared_ptr<const FontFace>>& Faces() const { return faces_; }
  const FontFace& Primary() const { return *faces_.front(); }
  uint32_t Id() const { return id_; }
  // Index in the chain of the first face that has the character, or 0 (the primary then draws
  // its missing-glyph box).
  int FaceFor(char32_t codePoint) const;

 private:
  Font() = default;
  std::string name_;
  std::vector<std::shared_ptr<const FontFace>> faces_;
  uint32_t id_ = 0;
};

}  // namespace engine
