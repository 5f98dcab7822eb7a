// A friend on the home island: a visitor back with Veyla from a journey, a companion animal, or
// Bun, who comes for a video. It takes a spot of its kind, idles with a second idle now and then,
// smiles with hearts every half minute once the friendship is full (when it has no cheer of its
// own to say so), turns to Veyla when she greets it, and opens the friend window when tapped.
#pragma once

#include "data/records/friend_data.h"
#include "engine/core/weak.h"
#include "home/friend_position.h"
#include "home/visitor_figure.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class ParticleSystem;
class SkeletonData;
class SkeletonRenderer;
struct PointerInfo;
}  // namespace engine

class FriendController final : public VisitorFigure {
 public:
  // The friends present on the island, in order of arrival.
  static inline std::vector<FriendController*> currentControllers;

  // A figure set up under a parent that never became active is destroyed without its destroy
  // hook: it leaves the list all the same, so that no later scene finds it.
  ~FriendController() override { std::erase(currentControllers, this); }

  // ---- set on the friend's figure ----
  FriendPosition::Position position = FriendPosition::Position::None;
  std::string friendID;
  // "idle", "idle2", "smile", "happy"; "loop" stands in for "idle".
  engine::Weak<engine::SkeletonRenderer> spineAnim;
  engine::Weak<engine::ParticleSystem> heartEmitter;
  // The friend as the friend window shows it.
  std::shared_ptr<const engine::SkeletonData> uiFriendAsset;
  std::vector<std::shared_ptr<engine::AudioClip>> touchVoices, happyVoices;

  // ---- state ----
  Aerivale::FriendData::Ref assignedFriend;
  float timeForIdle2 = 0;
  float timeForSmile = 0;
  float nextTargetTimeIdle2 = 0;

  // Registers the friend, puts it in a spot of its kind and shows it.
  void Setup(Aerivale::FriendData::Ref data);
  void Appear();
  // Hides the friend, frees its spot and lets it go.
  void Disappear();
  // The first present friend with that id; none when it is not on the island.
  static FriendController* FindControllerByID(std::string_view id);

  void Idle2();
  void PlayRandomHappy();
  void PlayRandomTouch();
  // The friend window for this friend, without asking whether a tap may open it.
  void SimulateButton();

  // ---- VisitorFigure ----
  const std::string& FriendID() const override { return friendID; }
  void LookVeyla() override;
  void Happy(bool withHeart, bool withSound) override;
  void Smile(bool withHeart) override;

 protected:
  void OnCreate() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnTapped(const engine::PointerInfo& pointer);
  void OpenFriendWindow();
  // Plays a one-shot clip and loops the first of `fallbacks` the skeleton has after it.
  void PlayOnce(const char* clip, std::initializer_list<const char*> fallbacks);
  std::string CurrentClip();
  bool HasClip(const char* clip) const;
  void Hearts();
  void Leave();
};
