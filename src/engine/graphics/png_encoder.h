// Pictures written out as PNG bytes: a photo the player saves or shares leaves the game this way.
#pragma once

#include "engine/graphics/sprite.h"

#include <cstdint>
#include <span>
#include <string>

namespace engine {

// Straight-alpha RGBA pixels (rows top to bottom) as PNG bytes; empty when they cannot be
// encoded or the sizes disagree.
std::string EncodePng(int width, int height, std::span<const uint8_t> rgba);

// The sprite's rectangle of its texture as PNG bytes in straight alpha; empty when it has no
// texture or its rectangle lies outside it. The rows are made straight one at a time from the
// texture's own pixels, so that a large photo is never held twice over while it is encoded.
std::string EncodeSpritePng(const Sprite& sprite);

}  // namespace engine
