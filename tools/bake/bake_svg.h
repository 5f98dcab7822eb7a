// SVG pictures to sprites. The art is hand-written SVG in px at 1920x1080, one world unit being
// 53.33 px. An element with `data-sprite="NAME"` becomes a sprite of its own, drawn alone with
// its ancestors' transforms and the file's defs, and cropped to its painted bounds plus 2 px; a
// file with none is one sprite named after the file. `data-pivot="x y"` (user units) sets the
// pivot, `data-border="l b r t"` (px) the nine-slice borders, and `data-scale="N"` on the root
// rasterises at N times the px size.
#pragma once

#include "bake_image.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace bake {

constexpr double kPixelsPerUnit = 53.33;
constexpr int kCropMargin = 2;

struct SvgSprite {
  std::string name;
  Image image;                  // cropped and bled
  glm::vec2 pivot{0.5f, 0.5f};  // normalised from the bottom-left of the image
  glm::vec4 border{0};          // left, bottom, right, top in image pixels
  double pixelsPerUnit = kPixelsPerUnit;
};

struct SvgOptions {
  double scale = 1;  // used when the file's root sets no data-scale
};

// Renders every sprite of an SVG file; throws BakeError naming file and line.
std::vector<SvgSprite> RasteriseSvg(const std::filesystem::path& file, const SvgOptions& options);

// Files outside the SVG that it draws (images by href), resolved beside it; each must exist.
std::vector<std::filesystem::path> SvgFileReferences(const std::filesystem::path& file);

}  // namespace bake
