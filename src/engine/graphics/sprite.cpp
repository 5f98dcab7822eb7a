/*
 * Turns a JSON object of named entries into sprites that share the textures a caller-supplied
 * lookup returns, and works out where a sprite lies in its texture and around its pivot. FromJson
 * checks each entry in turn, and one that passes goes through Add into the map that Find reads. A
 * missing texture or an unusable rect drops the entry, while a bad pivot, border or pixelsPerUnit
 * is logged and replaced by its default.
 */
#include "engine/graphics/sprite.h"

#include "engine/core/log.h"

#include <nlohmann/json.hpp>

namespace engine {

// A null texture still gives a sprite, one with no name and zero size, so the result itself is
// never null.
SpriteRef Sprite::Whole(TextureRef texture, float pixelsPerUnit, glm::vec2 pivot) {
  auto sprite = std::make_shared<Sprite>();
  if (texture) {
    sprite->name = texture->Name();
    sprite->width = static_cast<float>(texture->Width());
    sprite->height = static_cast<float>(texture->Height());
  }
  // Moved only after the name and size are read, since the move leaves the parameter null.
  sprite->texture = std::move(texture);
  sprite->pixelsPerUnit = pixelsPerUnit;
  sprite->pivot = pivot;
  return sprite;
}

// Divides the pixel rectangle by the texture's size: x 128, y 64, 64 x 64 in a 512 x 256 texture
// gives {0.25, 0.25, 0.375, 0.5}. v grows downwards, as y does.
UvRect Sprite::Uv() const {
  if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return {};
  float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
  return {x / w, y / h, (x + width) / w, (y + height) / h};
}

// With 200 x 100 pixels at 100 per unit and a centred pivot this is {-1, -0.5, 2, 1}.
Rect Sprite::LocalRect() const {
  glm::vec2 size = Size();
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// ---- sheets ------------------------------------------------------------------------------------

void SpriteSheet::Add(SpriteRef sprite) {
  std::string key = sprite->name;
  // A sprite whose name is already present replaces the earlier one. The pointer must not be null,
  // as its name has just been read.
  sprites_[std::move(key)] = std::move(sprite);
}

SpriteRef SpriteSheet::Find(std::string_view name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : it->second;
}

namespace {
// Reads n numbers from a JSON array; false when it is not such an array.
template <size_t N>
bool Numbers(const nlohmann::json& value, float (&out)[N]) {
  if (!value.is_array() || value.size() != N) return false;
  for (size_t i = 0; i < N; ++i) {
    if (!value[i].is_number()) return false;
    // Elements are written as they are checked, so a failure can leave the first ones changed:
    // [0.2, "a"] sets out[0] and then returns false.
    out[i] = value[i].get<float>();
  }
  return true;
}
}  // namespace

SpriteSheet SpriteSheet::FromJson(std::string_view json, const TextureLookup& lookup,
                                  std::string_view sheetName) {
  SpriteSheet sheet;
  // With exceptions off, malformed text comes back as a discarded value instead of throwing.
  auto root = nlohmann::json::parse(json, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    Log::Errorf("sprite sheet {} is not a JSON object of sprites", sheetName);
    return sheet;
  }
  std::map<std::string, TextureRef> textures;  // each entry looked up once
  for (auto& [name, entry] : root.items()) {
    auto bad = [&](std::string_view why) { Log::Errorf("sprite {} in {}: {}", name, sheetName, why); };
    if (!entry.is_object() || !entry.contains("texture") || !entry["texture"].is_string()) {
      bad("names no texture");
      continue;
    }
    std::string path = entry["texture"].get<std::string>();
    auto found = textures.find(path);
    // A null result is kept too, so a missing texture is looked up once however many sprites name
    // it, though each of them is logged.
    if (found == textures.end()) found = textures.emplace(path, lookup ? lookup(path) : nullptr).first;
    if (!found->second) {
      bad(fmt::format("texture {} is missing", path));
      continue;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->texture = found->second;
    float rect[4] = {0, 0, static_cast<float>(found->second->Width()),
                     static_cast<float>(found->second->Height())};
    if (entry.contains("rect") && !Numbers(entry["rect"], rect)) {
      bad("rect is not [x, y, w, h]");
      continue;
    }
    // A rect may touch the texture's edge but not cross it: in a 256-wide texture, x 192 with
    // width 64 passes and x 200 does not.
    if (rect[2] <= 0 || rect[3] <= 0 || rect[0] < 0 || rect[1] < 0 ||
        rect[0] + rect[2] > found->second->Width() || rect[1] + rect[3] > found->second->Height()) {
      bad(fmt::format("rect lies outside the {} x {} texture", found->second->Width(),
                      found->second->Height()));
      continue;
    }
    sprite->x = rect[0];
    sprite->y = rect[1];
    sprite->width = rect[2];
    sprite->height = rect[3];
    float pivot[2] = {0.5f, 0.5f};
    float border[4] = {0, 0, 0, 0};
    if (entry.contains("pivot") && !Numbers(entry["pivot"], pivot)) {
      bad("pivot is not [x, y]; centred");
      // Both are set again because Numbers may have overwritten the first before failing.
      pivot[0] = pivot[1] = 0.5f;
    }
    if (entry.contains("border") && !Numbers(entry["border"], border)) {
      bad("border is not [l, b, r, t]; none");
      border[0] = border[1] = border[2] = border[3] = 0;
    }
    sprite->pivot = {pivot[0], pivot[1]};
    sprite->border = {border[0], border[1], border[2], border[3]};
    if (entry.contains("pixelsPerUnit")) {
      // Zero is refused because Size divides by this value.
      if (entry["pixelsPerUnit"].is_number() && entry["pixelsPerUnit"].get<float>() > 0) {
        sprite->pixelsPerUnit = entry["pixelsPerUnit"].get<float>();
      } else {
        bad("pixelsPerUnit is not a positive number; 100");
      }
    }
    sheet.Add(std::move(sprite));
  }
  return sheet;
}

}  // namespace engine
