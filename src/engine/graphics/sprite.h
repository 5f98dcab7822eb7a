// Sprites: a rectangle of a texture with a pivot, a nine-slice border and a size in world
// units. Many sprites share one atlas texture; SpriteSheet reads an atlas's sprites.json.
#pragma once

#include "engine/graphics/mesh.h"
#include "engine/graphics/texture.h"

#include <glm/glm.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct Sprite;
using SpriteRef = std::shared_ptr<const Sprite>;

struct Sprite {
  std::string name;
  TextureRef texture;
  // Pixels of the texture: x right and y down from its top-left corner, as atlases store it.
  float x = 0, y = 0, width = 0, height = 0;
  glm::vec2 pivot{0.5f, 0.5f};   // normalised, from the bottom-left corner
  glm::vec4 border{0, 0, 0, 0};  // nine-slice insets in pixels: left, bottom, right, top
  float pixelsPerUnit = 100;

  // The whole texture as one sprite.
  static SpriteRef Whole(TextureRef texture, float pixelsPerUnit = 100, glm::vec2 pivot = {0.5f, 0.5f});

  UvRect Uv() const;
  // Size in world units.
  glm::vec2 Size() const { return glm::vec2(width, height) / pixelsPerUnit; }
  // The rectangle it covers about its pivot, in world units.
  Rect LocalRect() const;
  bool HasBorder() const { return border != glm::vec4(0); }
};

// The sprites of one atlas, by name.
class SpriteSheet {
 public:
  // Finds a texture by the entry path a sprite names; nullptr when there is none.
  using TextureLookup = std::function<TextureRef(const std::string& entry)>;

  // Reads {"name": {"texture": entry, "rect": [x, y, w, h], "pivot": [x, y],
  // "border": [l, b, r, t], "pixelsPerUnit": n}, ...}. Bad entries are logged and skipped;
  // malformed text gives an empty sheet and an error naming `sheetName`.
  static SpriteSheet FromJson(std::string_view json, const TextureLookup& lookup,
                              std::string_view sheetName = "sprites.json");

  SpriteRef Find(std::string_view name) const;
  size_t Size() const { return sprites_.size(); }
  const std::map<std::string, SpriteRef, std::less<>>& All() const { return sprites_; }
  void Add(SpriteRef sprite);

 private:
  std::map<std::string, SpriteRef, std::less<>> sprites_;
};

}  // namespace engine
