// The FreeType and HarfBuzz objects behind a FontFace. Only the text module's sources include
// this; game code sees font.h alone.
#pragma once

#include "engine/text/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <memory>
#include <vector>

namespace engine {

// One FreeType library for all faces; each face keeps it alive.
struct FreeTypeLibrary {
  FT_Library library = nullptr;
  ~FreeTypeLibrary();
};

struct FontFace::Impl {
  std::vector<uint8_t> bytes;  // both FreeType and HarfBuzz read from these
  std::shared_ptr<FreeTypeLibrary> library;
  FT_Face face = nullptr;
  hb_blob_t* blob = nullptr;
  hb_face_t* hbFace = nullptr;
  hb_font_t* hbFont = nullptr;  // scaled to the em, so shaped advances are font units
  int unitsPerEm = 1000;
  int currentSize26_6 = 0;  // the size FreeType is set to, to skip redundant calls

  ~Impl();
};

}  // namespace engine
