// Who hears how a publisher login ended: the cloud save registers itself here while it stands,
// so that a cloud action waiting for the login goes on, or the player hears that it failed.
#pragma once

class PublisherLoginLink {
 public:
  virtual ~PublisherLoginLink() = default;
  virtual void OnUserLoginSucceeded() = 0;
  virtual void OnUserLoginFailed() = 0;

  static inline PublisherLoginLink* current = nullptr;
};
