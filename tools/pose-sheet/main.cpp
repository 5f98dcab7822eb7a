// aerivale-pose-sheet: draws a skeleton's clips as rows of frames into one PNG, for checking
// animation by eye before the game's drawing shows it. Reads sprites from an unpacked package
// folder (its sprites.json and pages), poses with the engine's Skeleton, and composites on a
// checkered sky with a ground line at y = 0.
//
//   aerivale-pose-sheet SKELETON.skel.json UNPACKED_PACKAGE_DIR OUT.png [--clips a,b] [--frames 8]
//                       [--ppu 40] [--size W,H] [--origin X,Y] [--extra DIR] [--from S] [--to S]
#include "bake_image.h"
#include "engine/animation/skeleton.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Opened in binary so that PNG bytes arrive unchanged. A file that can't be opened gives an empty
// string here, and it is the JSON parser or PNG decoder that then meets it.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A rectangle in page pixels, counted from the page's top left. The pivot is a fraction of that
// rectangle with its y counted from the bottom, as the texel matrix in DrawPose reads it. The page
// is borrowed from the Library that holds the sprite.
struct Sprite {
  const bake::Image* page = nullptr;
  int x = 0, y = 0, w = 0, h = 0;
  float pivotX = 0.5f, pivotY = 0.5f, ppu = 53.33f;
};

// Sprites point into `pages`. A std::map doesn't move its entries when others are inserted, so
// those pointers hold while more folders are loaded; a container that moves its elements would
// break them. The Library has to outlive its sprites.
struct Library {
  std::map<std::string, bake::Image> pages;
  std::map<std::string, Sprite> sprites;

  void Load(const fs::path& dir) {
    auto manifest = nlohmann::json::parse(ReadFile(dir / "sprites.json"));
    for (auto& [address, s] : manifest.items()) {
      std::string texture = s.at("texture").get<std::string>();
      // Many sprites share a texture, so it is decoded once, under its name; a name already
      // present keeps its first image.
      if (!pages.count(texture)) pages[texture] = bake::DecodePng(ReadFile(dir / texture), texture);
      Sprite sprite;
      sprite.page = &pages[texture];
      auto& r = s.at("rect");
      sprite.x = r[0], sprite.y = r[1], sprite.w = r[2], sprite.h = r[3];
      if (s.contains("pivot")) sprite.pivotX = s["pivot"][0], sprite.pivotY = s["pivot"][1];
      sprite.ppu = s.value("pixelsPerUnit", 53.33f);
      // Keyed by the last part of the address, so "a/b/arm" is found as "arm", the form DrawPose
      // looks up. A later entry of the same name replaces the earlier one, which lets an --extra
      // folder override the package.
      sprites[fs::path(address).filename().string()] = sprite;
    }
  }
};

// Straight-alpha "over" of a colour with coverage `a` (0..1).
void Blend(bake::Image& target, int x, int y, const float rgba[4]) {
  if (x < 0 || y < 0 || x >= target.width || y >= target.height) return;
  uint8_t* d = target.At(x, y);
  float a = rgba[3];
  // Colours run 0 to 255 and coverage 0 to 1: 200 at 0.25 over 100 gives 125. The target's alpha
  // is left alone, which is right only because Fill has already made every cell opaque.
  for (int c = 0; c < 3; ++c)
    d[c] = static_cast<uint8_t>(std::clamp(rgba[c] * a + d[c] * (1 - a), 0.0f, 255.0f));
}

// Bilinear sample of a sprite's page rectangle at texel (u, v); false outside.
bool Sample(const Sprite& s, float u, float v, float out[4]) {
  if (u < 0 || v < 0 || u >= s.w || v >= s.h) return false;
  // Texel centres lie at halves: u = 2.5 reads texel 2 alone, while u = 3 mixes texels 2 and 3
  // equally.
  float fx = u - 0.5f, fy = v - 0.5f;
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  float tx = fx - x0, ty = fy - y0;
  float acc[4] = {0, 0, 0, 0};
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 2; ++i) {
      // Clamped to the sprite's own rectangle, so that its edges don't pick up neighbours packed
      // on the same page.
      int px = std::clamp(x0 + i, 0, s.w - 1), py = std::clamp(y0 + j, 0, s.h - 1);
      const uint8_t* p = s.page->At(s.x + px, s.y + py);
      float w = (i ? tx : 1 - tx) * (j ? ty : 1 - ty);
      // Colour is weighted by alpha and divided back below, so transparent texels don't darken the
      // edges: halfway between opaque 255 and transparent 0, the sum is 127.5 at alpha 0.5, which
      // comes back as 255.
      float a = p[3] / 255.0f * w;
      for (int c = 0; c < 3; ++c) acc[c] += p[c] * a;
      acc[3] += a;
    }
  }
  if (acc[3] <= 0.001f) return false;
  for (int c = 0; c < 3; ++c) out[c] = acc[c] / acc[3];
  out[3] = acc[3];
  return true;
}

// Draws the posed skeleton with its origin at (ox, oy) px, `ppu` px a unit, y up.
void DrawPose(bake::Image& canvas, const engine::Skeleton& skeleton, const Library& lib, float ox, float oy,
              float ppu, std::vector<std::string>& missing) {
  const auto& data = skeleton.Data();
  // Slot order is paint order: later slots cover earlier ones. The bones' world matrices must be
  // up to date before this runs.
  for (size_t i = 0; i < data.slots.size(); ++i) {
    const engine::AttachmentData* a = skeleton.Attachment(static_cast<int>(i));
    if (!a) continue;
    auto found = lib.sprites.find(a->sprite);
    if (found == lib.sprites.end()) {
      // The list is shared by all frames, so a sprite absent from every one is still reported
      // once.
      if (std::find(missing.begin(), missing.end(), a->sprite) == missing.end()) missing.push_back(a->sprite);
      continue;
    }
    const Sprite& s = found->second;
    glm::vec4 tint = skeleton.Slots()[i].color;
    const auto& bone = skeleton.Bones()[static_cast<size_t>(data.slots[i].bone)];
    float r = glm::radians(a->rotation), c = std::cos(r), sn = std::sin(r);
    // glm takes matrices column by column. This one scales, then rotates, then moves the
    // attachment within its bone.
    glm::mat3 local(c * a->scale.x, sn * a->scale.x, 0, -sn * a->scale.y, c * a->scale.y, 0, a->position.x,
                    a->position.y, 1);
    // Sprite texel (u, v), v down from the top, to sprite units about its pivot, y up.
    glm::mat3 texel(1 / s.ppu, 0, 0, 0, -1 / s.ppu, 0, -s.pivotX * s.w / s.ppu, (1 - s.pivotY) * s.h / s.ppu,
                    1);
    glm::mat3 screen(ppu, 0, 0, 0, -ppu, 0, ox, oy, 1);
    // Applied right to left: texel, attachment, bone, sheet pixel. The pivot texel, (50, 25) in a
    // 100 by 50 sprite with a central pivot, lands exactly on the attachment's position.
    glm::mat3 m = screen * bone.world * local * texel;
    // Each sheet pixel is traced back to a texel, so enlarged or turned sprites have no holes.
    glm::mat3 inv = glm::inverse(m);
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(s.w, 0), glm::vec2(0, s.h), glm::vec2(s.w, s.h)}) {
      glm::vec3 p = m * glm::vec3(corner, 1);
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y),
      maxY = std::max(maxY, p.y);
    }
    // The corners' bounding box is clipped to the sheet, not to the cell, so --size has to leave
    // room for the whole pose.
    for (int y = std::max(0, static_cast<int>(minY));
         y <= std::min(canvas.height - 1, static_cast<int>(maxY)); ++y) {
      for (int x = std::max(0, static_cast<int>(minX));
           x <= std::min(canvas.width - 1, static_cast<int>(maxX)); ++x) {
        glm::vec3 t = inv * glm::vec3(x + 0.5f, y + 0.5f, 1);
        float px[4];
        if (!Sample(s, t.x, t.y, px)) continue;
        for (int k = 0; k < 3; ++k) px[k] *= tint[k];
        px[3] *= tint[3];
        Blend(canvas, x, y, px);
      }
    }
  }
}

void Fill(bake::Image& image, int x0, int y0, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  for (int y = std::max(0, y0); y < std::min(image.height, y0 + h); ++y) {
    for (int x = std::max(0, x0); x < std::min(image.width, x0 + w); ++x) {
      uint8_t* p = image.At(x, y);
      p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Draws a skeleton's clips as frame strips"};
  // With these defaults and 40 px a unit, a cell shows 5.75 units above the origin and 30 px below
  // it.
  std::string skeletonPath, packageDir, outPath, clipList, size = "220,260", origin = "110,230";
  std::vector<std::string> extra;
  int frames = 8;
  // A negative `to` stands for the clip's own end.
  float ppu = 40, from = 0, to = -1;
  app.add_option("skeleton", skeletonPath)->required();
  app.add_option("package", packageDir)->required();
  app.add_option("out", outPath)->required();
  app.add_option("--clips", clipList, "comma-separated clip names (default: all)");
  app.add_option("--frames", frames);
  app.add_option("--ppu", ppu, "pixels per world unit");
  app.add_option("--size", size, "cell width,height in px");
  app.add_option("--origin", origin, "skeleton origin in a cell, px");
  app.add_option("--extra", extra, "more unpacked package folders for sprites");
  app.add_option("--from", from, "first frame's time, s");
  app.add_option("--to", to, "last frame's time, s (default: the clip's end)");
  CLI11_PARSE(app, argc, argv);

  auto data = engine::SkeletonData::Parse(ReadFile(skeletonPath), fs::path(skeletonPath).stem().string());
  if (!data) return 1;
  Library lib;
  lib.Load(packageDir);
  for (auto& dir : extra) lib.Load(dir);
  int cellW = 0, cellH = 0;
  float originX = 0, originY = 0;
  std::sscanf(size.c_str(), "%d,%d", &cellW, &cellH);
  std::sscanf(origin.c_str(), "%f,%f", &originX, &originY);

  std::vector<const engine::Clip*> clips;
  if (clipList.empty()) {
    for (auto& clip : data->clips) clips.push_back(&clip);
  } else {
    std::stringstream names(clipList);
    // Rows follow the order the names were given in; an unknown name is reported and takes no row.
    for (std::string name; std::getline(names, name, ',');) {
      if (auto* clip = data->FindClip(name))
        clips.push_back(clip);
      else
        std::cerr << "no clip " << name << "\n";
    }
  }
  if (clips.empty()) clips.push_back(nullptr);  // the setup pose
  bake::Image sheet(cellW * frames, cellH * static_cast<int>(clips.size()));
  std::vector<std::string> missing;
  engine::Skeleton skeleton(data);
  for (size_t row = 0; row < clips.size(); ++row) {
    const engine::Clip* clip = clips[row];
    for (int f = 0; f < frames; ++f) {
      int x0 = f * cellW, y0 = static_cast<int>(row) * cellH;
      bool odd = (f + static_cast<int>(row)) % 2;
      Fill(sheet, x0, y0, cellW, cellH, odd ? 176 : 196, odd ? 214 : 226, odd ? 232 : 240);
      Fill(sheet, x0, y0 + static_cast<int>(originY), cellW, 1, 120, 150, 120);
      // Each frame starts afresh, so nothing the previous frame or clip posed carries over where
      // this clip has no keys.
      skeleton.SetToSetupPose();
      float t = 0;
      if (clip) {
        // Frames span the clip, the last one exactly at its end.
        float end = to >= 0 ? std::min(to, clip->duration) : clip->duration;
        // Eight frames of a 1.4 s clip fall 0.2 s apart, from 0 to 1.4. A single frame shows
        // `from`, which also avoids dividing by zero.
        t = frames > 1 ? from + (end - from) * static_cast<float>(f) / static_cast<float>(frames - 1) : from;
        skeleton.Apply(*clip, t, false, 1, -1, nullptr);
      }
      // Has to come after Apply and before DrawPose, which reads the world matrices.
      skeleton.UpdateWorld();
      DrawPose(sheet, skeleton, lib, x0 + originX, y0 + originY, ppu, missing);
    }
    std::cout << fmt::format("row {}: {} ({:.2f} s)\n", row, clip ? clip->name : "setup",
                             clip ? clip->duration : 0);
  }
  // Absent sprites are only warned about; the sheet is still written without them.
  for (auto& name : missing) std::cerr << "no sprite " << name << "\n";
  std::ofstream(outPath, std::ios::binary) << bake::EncodePng(sheet);
  return 0;
}
