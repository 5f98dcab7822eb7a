// A soft shadow under a white world caption, so that it reads over the pale morning sky as well
// as over the night: a copy of the caption's text, a little lower and drawn first, in the
// theme's shadow ink, whose alpha follows the caption's own as it fades in and out.
#pragma once

#include "engine/core/weak.h"
#include "engine/scene/component.h"

namespace engine {
class TextMesh;
}

namespace scenes {

class CaptionShadow final : public engine::Component {
 public:
  engine::Weak<engine::TextMesh> caption;  // the caption it follows
  engine::Weak<engine::TextMesh> shadow;   // its own text, on this object

  // Adds the shadow as a child of the caption's object.
  static CaptionShadow& Under(engine::TextMesh& caption);

 protected:
  void LateUpdate() override;
};

}  // namespace scenes
