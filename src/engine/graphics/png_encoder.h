// Pictures written out as PNG bytes: a photo the player saves or shares leaves the game this way.
#pragma once

#include "engine/graphics/sprite.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Straight-alpha RGBA pixels (rows top to bottom) as PNG bytes; empty when they cannot be
// encoded or the sizes disagree.
std::string EncodePng(int width, int height, std::span<const uint8_t> rgba);

// A copy of the sprite's rectangle of its texture in straight-alpha RGBA, rows top to bottom;
// empty when it has no texture or its rectangle lies outside it.
std::vector<uint8_t> CopySpritePixels(const Sprite& sprite);

}  // namespace engine
