// What the save's operations ask of the home screen: its memory bar, the visitors' figures, the
// talk lines that depend on what is owned, the reward reveal and the login-bonus window's data
// error. The home scene registers one while it lives; while none is registered there is no home
// screen, and the operations change the save alone.
#pragma once

#include "app/save/receive_item.h"

namespace Aerivale {

class HomeScreenLink {
 public:
  virtual ~HomeScreenLink() = default;

  // Shows the memory bar (owned of total) again.
  virtual void RefreshMemoryProgress() = 0;
  // Drops visitors whose stay is over and places every recorded visitor without a figure.
  virtual void CreateFriendObjectsIfNotExistYet() = 0;
  // Reloads the talk lines of the main character and of the portal crystal, each that is there.
  virtual void SetRandomDialogs() = 0;
  // Appends one gain to the reward reveal's queue.
  virtual void AddGainItemToQueue(const ReceiveItem& item) = 0;
  // Opens the reward reveal, which shows the queued gains one by one.
  virtual void StartShowingItemViews() = 0;
  // The login-bonus window's dialog for a day that the table lacks.
  virtual void ShowDataError() = 0;

  // The registered home screen, or none.
  static HomeScreenLink* Current() { return current_; }
  // Registers the home screen; none clears it. The caller keeps it alive while it is registered,
  // and a shutdown clears the registration.
  static void Register(HomeScreenLink* link) { current_ = link; }

 private:
  static inline HomeScreenLink* current_ = nullptr;
};

}  // namespace Aerivale
