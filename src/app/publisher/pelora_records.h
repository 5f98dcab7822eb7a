// What passes over the publisher's wire besides names: the role the game reports, and the
// records its messages are read into. A fresh record holds empty texts, false and 0, which is
// also what a member missing from a message reads as.
#pragma once

#include <cstdint>
#include <string>

namespace pelorasdk {

// The account the publisher signed in.
class UserInfo {
 public:
  std::string userId;
  std::string userName;
  std::string vsign;  // the login's token: never logged
  std::string time;
};

// A video's report: which placement, and for failures why.
class AdInfo {
 public:
  std::string msg;
  std::string placementId;
  bool isDisconnected = false;
};

// The player's role as the publisher's reports count it; the game fills it after each login.
class RoleInfo {
 public:
  std::string scene;
  std::string roleId;
  std::string roleName;
  std::string roleLevel;
  std::string serverId;
  std::string serverName;
  std::string vipLevel;
  std::string power;
  std::string createTime;
  std::string balance;
  std::string currency;
};

// The player's real-name verification and age.
class RealNameStatusInfo {
 public:
  bool isReal = false;
  bool isAdult = false;
  int32_t age = 0;
};

class ErrorInfo {
 public:
  std::string msg;
};

// Where a downloaded archive came from and where it was put.
class ArchivesInfo {
 public:
  std::string downloadAddress;
  std::string filePath;
};

}  // namespace pelorasdk
