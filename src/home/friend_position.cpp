/*
 * Hands out the island's standing places. The scene supplies one list of spots per kind, and
 * currentGameObjectsOnPositions pairs each occupied spot with its figure. PutGameObjectPosition
 * draws a free spot and records the pair; RemoveGameObjectFromPosition deletes it. Every check for
 * a free place relies on that record, not on the scene's hierarchy.
 */
#include "home/friend_position.h"

#include "engine/core/random.h"
#include "engine/scene/object.h"

#include <algorithm>

void FriendPosition::OnCreate() {
  if (instance_ && instance_.Get() != this) {
    engine::Destroy(&GetObject());
    return;
  }
  instance_ = this;
}

void FriendPosition::OnDestroy() {
  // A surplus copy destroyed by OnCreate also gets here and must not clear the instance in use.
  if (instance_.Get() == this) instance_.Reset();
}

void FriendPosition::Start() { StartRoutine(SetUp()); }

engine::Routine FriendPosition::SetUp() {
  ready = false;
  currentGameObjectsOnPositions.clear();
  ready = true;
  co_return;
}

const std::vector<engine::Weak<engine::Object>>* FriendPosition::Spots(Position position) const {
  switch (position) {
    case Position::Flying: return &flyingPositions;
    case Position::GroundedTiny: return &groundedTinyPositions;
    case Position::GroundedMedium: return &groundedMediumPositions;
    case Position::GroundedGiant: return &groundedGiantPositions;
    case Position::StayOnStone: return &stayOnStonePositions;
    default: return nullptr;
  }
}

bool FriendPosition::Taken(const engine::Object* spot) const {
  // A spot counts as taken until its pair is removed, even if the figure is gone, so a leaving
  // figure has to be reported.
  return std::any_of(currentGameObjectsOnPositions.begin(), currentGameObjectsOnPositions.end(),
                     [spot](const auto& entry) { return entry.first == spot; });
}

bool FriendPosition::CheckFull(Position position) const {
  const auto* spots = Spots(position);
  // A kind without a list counts as full, which lets PutGameObjectPosition dereference Spots after
  // this check.
  if (!spots || spots->empty()) return true;
  return std::all_of(spots->begin(), spots->end(), [this](const engine::Weak<engine::Object>& spot) {
    // A spot gone with its object can hold nobody.
    return !spot || Taken(spot.Get());
  });
}

void FriendPosition::PutGameObjectPosition(engine::Transform& target, Position position) {
  if (CheckFull(position)) return;
  const auto& spots = *Spots(position);
  engine::Object* spot = nullptr;
  // CheckFull has made sure that a free spot exists.
  while (!spot) {
    // Draws again on a taken or vanished spot, so the free ones stay equally likely; with one of
    // four free, that takes four draws on average.
    const auto& drawn = spots[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(spots.size())))];
    if (drawn && !Taken(drawn.Get())) spot = drawn.Get();
  }
  engine::Object& figure = target.GetObject();
  if (figure.Parent() != spot)
    currentGameObjectsOnPositions.emplace_back(spot, engine::Weak<engine::Object>(&figure));
  // The figure does not keep its world position; with the zero offset below it stands exactly on
  // the spot.
  figure.SetParent(spot, false);
  target.SetLocalPosition({0, 0, 0});
}

void FriendPosition::RemoveGameObjectFromPosition(const engine::Transform& target) {
  // Matches by the living figure, so this must run before its object is gone. A figure that holds
  // no spot changes nothing.
  auto taken = std::find_if(currentGameObjectsOnPositions.begin(), currentGameObjectsOnPositions.end(),
                            [&](const auto& entry) { return entry.second.Get() == &target.GetObject(); });
  if (taken != currentGameObjectsOnPositions.end()) currentGameObjectsOnPositions.erase(taken);
}
