// What the shell asks of the scenes and features above it. The home scene's hub and the tutorial
// trigger register themselves here while they stand; with none registered the shell does what
// the game does outside the home scene: it waits for nothing and hands over to nobody.
#pragma once

#include "engine/core/callback.h"

#include <string>
#include <vector>

namespace Aerivale {
class ReceiveItem;
}
class ConfirmationWindow;
class DownloadWindow;

// The home scene's hub, as the start-up and the services see it.
class HomeLink {
 public:
  virtual ~HomeLink() = default;
  // The home scene's tilt control has calibrated.
  virtual bool TiltReady() const = 0;
  // The home scene's one shared yes/no dialog.
  virtual ConfirmationWindow& SharedDialog() = 0;
  // The home scene's download window; none while the scene has not built it.
  virtual DownloadWindow* SharedDownloadWindow() = 0;
  // Asks on the shared dialog whether to download now; `downloadInvoke` runs when the player agrees.
  virtual void DownloadDLCs(engine::Action downloadInvoke) = 0;
  // The two start effects of the home screen, played once when the start-up hands over.
  virtual void PlayStartEffects() = 0;
  // Asked while the title waits for its tap: readies what the island first shows after the
  // hand-over (its pictures decode on their own threads), so the tap leads there sooner.
  virtual void PrepareHandOver() {}
  // The once-a-second check: the new-day reset, then a finished journey.
  virtual void CheckReturnOfTravel() = 0;
  // Shows the owned dandelions again.
  virtual void UpdateDandelion() = 0;
  // Drops the visitors whose stay is over and lets their figures go.
  virtual void CheckFriendEndVisiting() = 0;

  static inline HomeLink* current = nullptr;
};

// The tutorial's trigger of the home scene.
class GuidanceLink {
 public:
  virtual ~GuidanceLink() = default;
  virtual void PreTrigger() = 0;
  // Each starts its guidance when due and reports whether it did.
  virtual bool RestoreDarkMemoryTutorial() = 0;
  virtual bool Trigger() = 0;
  virtual bool TriggerByMemoryCount() = 0;
  virtual bool TriggerByPurchase() = 0;
  // The first journeys bring fixed rewards from a fixed planet, so the early story follows one
  // path: when one is due it replaces both and reports true; otherwise both stay untouched.
  virtual bool ForceTravelReward(std::vector<Aerivale::ReceiveItem>& reward, std::string& targetPlanet) = 0;
  // The memory tree's arrival asks these before `Trigger`; one that reports true has started a
  // lesson and gives input back itself.
  virtual bool Force016() = 0;
  virtual bool Force037() = 0;
  // A lesson is running: what would start on its own (a journey's return, the hourly memory, a
  // reminder) waits for it, so that nothing covers its next forced tap.
  virtual bool StepRunning() const = 0;

  static inline GuidanceLink* current = nullptr;
};
