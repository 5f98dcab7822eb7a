// A decoration of the home island that a dispelled key memory brings: shown once its key memory
// is among the save's dispelled ones, decided once each time the home scene starts.
#pragma once

#include "engine/core/routine.h"
#include "engine/scene/component.h"

#include <string>

class DispelObject final : public engine::Component {
 public:
  std::string dispelKey;  // the key memory's id

 protected:
  void Start() override;

 private:
  engine::Routine SetUp();
};
