// Looks and materials. The renderer has no custom shaders, so each look is a way of drawing
// that the draw code knows: grey and locked draw a desaturated copy of the texture, hint adds a
// pulsing glow, and the progress bar cuts the shape into coloured segments. A material holds a
// look and its named parameters, and is shared by reference between the things drawn with it.
#pragma once

#include "engine/graphics/color.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class Look {
  Normal,
  Grey,    // desaturated
  Locked,  // desaturated and darker ("darkness", default 0.55: the brightness kept)
  Hint,    // a soft pulsing glow: "speed" (pulses per second, 0.33), "intensity" (0.35)
  // Drawn up to "currentP" (0..1 of the shape's width) in segments: "dataProgress" holds the
  // switch points (entry 0 is 0), "dataCount" how many entries are valid; segment i takes the
  // colour "color<i mod n>" of the n colours "color0", "color1", ... set on the material.
  ProgressBar,
};

class Material;
using MaterialRef = std::shared_ptr<Material>;

class Material {
 public:
  explicit Material(Look look = Look::Normal) : look(look) {}
  static MaterialRef Make(Look look) { return std::make_shared<Material>(look); }

  Look look;

  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  float GetFloat(const std::string& name, float fallback = 0) const;
  bool HasFloat(const std::string& name) const { return floats_.count(name) > 0; }
  void SetFloatArray(const std::string& name, std::vector<float> values) {
    arrays_[name] = std::move(values);
  }
  // Empty when not set.
  const std::vector<float>& GetFloatArray(const std::string& name) const;
  void SetColor(const std::string& name, Color value) { colors_[name] = value; }
  Color GetColor(const std::string& name, Color fallback = Color::White()) const;
  bool HasColor(const std::string& name) const { return colors_.count(name) > 0; }

 private:
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, std::vector<float>, std::less<>> arrays_;
  std::map<std::string, Color, std::less<>> colors_;
};

}  // namespace engine
