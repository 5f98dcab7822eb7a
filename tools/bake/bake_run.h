// One bake: reads the manifest, draws what changed on every core, packs atlases and writes the
// packages whose content changed. Everything drawn is kept in a cache under the output folder,
// keyed by the hashes of the sources and the baker's version.
#pragma once

#include "bake_problem.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace bake {

// Changing how anything is drawn or packed changes this, which redoes everything.
constexpr const char* kBakerVersion = "aerivale-bake 1";

struct BakeOptions {
  std::filesystem::path content;
  std::filesystem::path out;
  bool progress = false;
  int threads = 0;              // 0: every core
  std::ostream* log = nullptr;  // where progress goes; none for silence
};

struct BakeReport {
  std::vector<Problem> problems;
  int packages = 0;
  int packagesWritten = 0;
  int picturesDrawn = 0;  // SVG files rasterised in this run
  int atlasesPacked = 0;
  int soundsRendered = 0;  // scores rendered in this run
  int textsConverted = 0;  // derived-language texts converted in this run
  int sprites = 0;
  double seconds = 0;
  bool Ok() const { return problems.empty(); }
};

BakeReport Bake(const BakeOptions& options);

}  // namespace bake
