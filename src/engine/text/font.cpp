/*
 * Turns font bytes into faces that FreeType and HarfBuzz both read, and chains those faces into
 * fonts. Load rejects bad input step by step, and only a face that passes gets metrics and an id.
 * Live faces share one FreeType library through their Impl, so it closes when the last of them
 * goes. Font::Create filters the chain, and FaceFor then asks the faces in order which one covers
 * a character.
 */
#include "engine/text/font_internal.h"

#include "engine/core/log.h"

#include <atomic>

namespace engine {
namespace {

// Faces and fonts draw from one counter, so a face and a font do not share an id; 0 stays the
// value of an object not yet numbered.
std::atomic<uint32_t> nextId{1};

std::shared_ptr<FreeTypeLibrary> SharedLibrary() {
  // Held weakly so the library can close with its last face; a later Load finds the pointer
  // expired and starts a new library.
  static std::weak_ptr<FreeTypeLibrary> shared;
  auto library = shared.lock();
  if (library) return library;
  library = std::make_shared<FreeTypeLibrary>();
  if (FT_Init_FreeType(&library->library) != 0) {
    library->library = nullptr;
    return nullptr;
  }
  shared = library;
  return library;
}

}  // namespace

FreeTypeLibrary::~FreeTypeLibrary() {
  if (library) FT_Done_FreeType(library);
}

FontFace::Impl::~Impl() {
  // This body runs before the members are destroyed, so `library` and `bytes` are still alive
  // while the handles that depend on them are released.
  if (hbFont) hb_font_destroy(hbFont);
  if (hbFace) hb_face_destroy(hbFace);
  if (blob) hb_blob_destroy(blob);
  if (face) FT_Done_Face(face);
}

FontFace::~FontFace() = default;

std::shared_ptr<const FontFace> FontFace::Load(std::vector<uint8_t> bytes, std::string name, int faceIndex) {
  if (bytes.empty()) {
    Log::Errorf("Font '{}' could not be read: no data", name);
    return nullptr;
  }
  if (faceIndex < 0) {
    Log::Errorf("Font '{}' could not be read: face index {} is negative", name, faceIndex);
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  // The bytes must reach their final owner before any pointer to them is taken: FreeType and the
  // read-only blob below refer to this buffer without copying it.
  impl->bytes = std::move(bytes);
  impl->library = SharedLibrary();
  if (!impl->library) {
    Log::Errorf("Font '{}' could not be read: FreeType did not start", name);
    return nullptr;
  }
  FT_Error error = FT_New_Memory_Face(impl->library->library, impl->bytes.data(),
                                      static_cast<FT_Long>(impl->bytes.size()), faceIndex, &impl->face);
  if (error != 0) {
    impl->face = nullptr;
    Log::Errorf("Font '{}' could not be read: damaged or not a font (FreeType error {})", name, error);
    return nullptr;
  }
  if (!FT_IS_SCALABLE(impl->face) || impl->face->units_per_EM == 0) {
    Log::Errorf("Font '{}' could not be read: it has no scalable outlines", name);
    return nullptr;
  }
  if (FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE) != 0) {
    Log::Errorf("Font '{}' could not be read: it has no Unicode character map", name);
    return nullptr;
  }
  impl->blob =
      hb_blob_create(reinterpret_cast<const char*>(impl->bytes.data()),
                     static_cast<unsigned>(impl->bytes.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
  impl->hbFace = hb_face_create(impl->blob, static_cast<unsigned>(faceIndex));
  // HarfBuzz reports unusable data as an empty face rather than null, so a zero glyph count is the
  // failure sign.
  if (hb_face_get_glyph_count(impl->hbFace) == 0) {
    Log::Errorf("Font '{}' could not be read: it holds no glyphs", name);
    return nullptr;
  }
  impl->hbFont = hb_font_create(impl->hbFace);
  impl->unitsPerEm = impl->face->units_per_EM;
  hb_font_set_scale(impl->hbFont, impl->unitsPerEm, impl->unitsPerEm);

  std::shared_ptr<FontFace> face(new FontFace());
  const float em = static_cast<float>(impl->unitsPerEm);
  float ascent = static_cast<float>(impl->face->ascender) / em;
  // FreeType gives the descender as negative below the baseline: -400 at 2000 units per em becomes
  // 0.2.
  float descent = -static_cast<float>(impl->face->descender) / em;
  float height = static_cast<float>(impl->face->height) / em;
  // Some fonts leave the metrics blank; fall back on proportions that read well.
  if (ascent <= 0 || ascent > 4) ascent = 0.8f;
  if (descent < 0 || descent > 4) descent = 0.2f;
  // A line may not be shorter than its own extent: ascent 0.9, descent 0.3 and height 1.0 give
  // 1.44.
  if (height < ascent + descent || height > 8) height = (ascent + descent) * 1.2f;
  face->ascent_ = ascent;
  face->descent_ = descent;
  face->lineHeight_ = height;
  face->impl_ = std::move(impl);
  face->name_ = std::move(name);
  face->faceIndex_ = faceIndex;
  face->id_ = nextId++;
  return face;
}

bool FontFace::HasGlyph(char32_t codePoint) const {
  hb_codepoint_t glyph = 0;
  // Glyph 0 is the missing-glyph box, so a character mapped to it counts as absent.
  return hb_font_get_nominal_glyph(impl_->hbFont, codePoint, &glyph) && glyph != 0;
}

std::shared_ptr<const Font> Font::Create(std::string name,
                                         std::vector<std::shared_ptr<const FontFace>> faces) {
  // Nulls go first, because FaceFor and Primary dereference the entries unchecked and Primary
  // needs at least one.
  std::erase(faces, nullptr);
  if (faces.empty()) {
    Log::Errorf("Font '{}' has no readable faces", name);
    return nullptr;
  }
  std::shared_ptr<Font> font(new Font());
  font->name_ = std::move(name);
  font->faces_ = std::move(faces);
  font->id_ = nextId++;
  return font;
}

int Font::FaceFor(char32_t codePoint) const {
  for (size_t i = 0; i < faces_.size(); ++i) {
    if (faces_[i]->HasGlyph(codePoint)) return static_cast<int>(i);
  }
  return 0;
}

}  // namespace engine
