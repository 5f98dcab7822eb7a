/*
 * Makes the shadow text for a world caption and copies the caption's look onto it again in each
 * late update.
 */
#include "scenes/home/caption_shadow.h"

#include "engine/scene/object.h"
#include "engine/widgets/text.h"
#include "scenes/kit/theme.h"

namespace scenes {

CaptionShadow& CaptionShadow::Under(engine::TextMesh& caption) {
  auto& object = caption.GetObject().AddChild("Shadow");
  object.transform.SetLocalPosition(glm::vec3(Metrics::captionShadowOffset, 0));
  auto& text = object.Add<engine::TextMesh>();
  text.sortingLayer = caption.sortingLayer;
  // One order below the caption in the same layer, so the shadow draws behind it.
  text.orderInLayer = caption.orderInLayer - 1;
  auto& shadow = object.Add<CaptionShadow>();
  shadow.caption = &caption;
  shadow.shadow = &text;
  // Copies at once, so the shadow is right before its first update.
  shadow.LateUpdate();
  return shadow;
}

void CaptionShadow::LateUpdate() {
  const engine::TextMesh* source = caption.Get();
  engine::TextMesh* own = shadow.Get();
  if (!source || !own) return;
  static_cast<engine::TextSettings&>(*own) = static_cast<const engine::TextSettings&>(*source);
  own->size = source->size;
  own->pivot = source->pivot;
  own->color = Palette::captionShadow;
  // Multiplied, not replaced: a caption at alpha 0.5 halves the shadow ink's own alpha.
  own->color.a *= source->color.a;
}

}  // namespace scenes
