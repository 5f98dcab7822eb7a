// The island's places for friends: one list of spots per kind of friend (flyers, small, middling
// and large friends on the ground, and the one who sits on the stone). A friend that arrives takes
// a free spot of its kind at random; when every spot of its kind is taken it stays where its
// figure was made.
#pragma once

#include "engine/core/callback.h"
#include "engine/core/routine.h"
#include "engine/core/weak.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Object;
class Transform;
}  // namespace engine

class FriendController;

class FriendPosition final : public engine::Component {
 public:
  // The kind of spot a friend needs.
  enum class Position : int32_t {
    None = 0,
    Flying = 1,
    GroundedTiny = 2,
    GroundedMedium = 3,
    GroundedGiant = 4,
    StayOnStone = 5,
  };

  static FriendPosition* Instance() { return instance_.Get(); }

  // ---- set in the scene ----
  std::vector<engine::Weak<engine::Object>> flyingPositions, groundedTinyPositions, groundedMediumPositions,
      groundedGiantPositions, stayOnStonePositions;
  // Makes a friend's figure, inactive, as a child of `parent` (the island when none is given);
  // none when the friend has no figure.
  std::function<FriendController*(const std::string& friendID, engine::Object* parent)> templates;

  // ---- state ----
  // Each taken spot with the figure that stands in it.
  std::vector<std::pair<engine::Object*, engine::Weak<engine::Object>>> currentGameObjectsOnPositions;
  bool ready = false;

  // Puts `target` in a free spot of `position` at random; nothing when every spot is taken.
  void PutGameObjectPosition(engine::Transform& target, Position position);
  // Frees the spot held by `target`; the figure keeps its place in the tree.
  void RemoveGameObjectFromPosition(const engine::Transform& target);
  // True when every spot of the kind is taken; also for a kind without spots.
  bool CheckFull(Position position) const;

 protected:
  void OnCreate() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine SetUp();
  const std::vector<engine::Weak<engine::Object>>* Spots(Position position) const;
  bool Taken(const engine::Object* spot) const;

  static inline engine::Weak<FriendPosition> instance_;
};
