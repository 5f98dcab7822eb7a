// What the island's figures ask of the parts of the home scene that stand beside them: the camera
// and the visitors' figures. Each part registers its answer while it lives; with none registered
// the figures do without: no touch counts as a camera drag, the camera stays where it is and no
// visitor can be greeted.
#pragma once

#include "engine/core/callback.h"
#include "engine/core/weak.h"
#include "engine/scene/component.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Transform;
}

struct IslandLinks {
  // The current touch has dragged or pinched the camera, so its release is no tap.
  static inline std::function<bool()> cameraDragged;
  // The camera closes in to its nearest size and follows the figure; none lets it go.
  static inline std::function<void(engine::Transform* figure)> cameraFollow;

  static bool CameraDragged() { return cameraDragged && cameraDragged(); }
};

// A visiting friend's figure on the island, as Veyla greets it: she walks up to it, and it turns
// to her and smiles, or beams with hearts once the friendship is full. Every figure counts as
// present from its creation to its destruction.
class VisitorFigure : public engine::Component {
 public:
  VisitorFigure();
  ~VisitorFigure() override;

  // The friend's id in the friend table.
  virtual const std::string& FriendID() const = 0;
  virtual void LookVeyla() = 0;
  virtual void Happy(bool withHeart, bool withSound) = 0;
  virtual void Smile(bool withHeart) = 0;

  // The figures present now, in order of arrival; a new list.
  static std::vector<engine::Weak<VisitorFigure>> CurrentControllers();

 private:
  static inline std::vector<VisitorFigure*> present_;
};
