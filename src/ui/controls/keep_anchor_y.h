// Pins an interface element's vertical anchored position to 0 every frame, whatever moves it.
#pragma once

#include "engine/scene/component.h"

class KeepAnchorY : public engine::Component {
 protected:
  void Update() override;
};
