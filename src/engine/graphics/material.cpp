/*
 * Looks up a material's named parameters, returning the caller's fallback, or a shared empty
 * array, for a name that was never set.
 */
#include "engine/graphics/material.h"

namespace engine {

float Material::GetFloat(const std::string& name, float fallback) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? fallback : it->second;
}

const std::vector<float>& Material::GetFloatArray(const std::string& name) const {
  // Static, so the returned reference stays valid after the call.
  static const std::vector<float> kNone;
  auto it = arrays_.find(name);
  return it == arrays_.end() ? kNone : it->second;
}

Color Material::GetColor(const std::string& name, Color fallback) const {
  auto it = colors_.find(name);
  return it == colors_.end() ? fallback : it->second;
}

}  // namespace engine
