// PNG files read a row at a time, so that a large picture never has to be held whole in its
// file's own form beside the form the game keeps.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace engine {

// Reads a non-interlaced PNG file, handing each row, top to bottom, to `row` as straight-alpha
// RGBA bytes (any colour type and depth is expanded to 8-bit RGBA; the row may be changed in
// place). `start` is called once with the size before the first row. False, with `error` saying
// why, for a damaged, cut or interlaced file, or one that is no PNG at all; rows may have been
// handed out by then.
bool ReadPngRows(std::span<const uint8_t> bytes, std::string& error,
                 const std::function<void(int width, int height)>& start,
                 const std::function<void(uint8_t* row)>& row);

}  // namespace engine
