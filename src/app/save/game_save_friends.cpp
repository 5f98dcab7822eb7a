// The save's friends: visitors arriving and leaving, the companion animals, the video visitor,
// and the friendships that lengthen stays and strengthen gifts.
#include "app/save/game_save.h"
#include "app/save/home_screen_link.h"
#include "app/save/time_manager.h"
#include "data/records/friend_data.h"
#include "engine/core/checked.h"
#include "engine/core/log.h"

#include <algorithm>

namespace Aerivale {

namespace {

constexpr const char* kVideoVisitor = "F9";

// The friend table's row; every friend of the save comes from it, so a missing row is logged.
FriendData::Ref FriendRow(std::string_view id) {
  FriendData::Ref row = FriendData::Find(id);
  if (!row) engine::Log::Error("Friend " + std::string(id) + " is not in the friend table.");
  return row;
}

}  // namespace

void GameSave::FriendVisit(std::shared_ptr<Friend> visitor) {
  if (!visitor) return;
  const std::string id = visitor->id;
  auto visiting = std::find_if(currentVisitingFriends.begin(), currentVisitingFriends.end(),
                               [&](const auto& f) { return f && f->id == id; });
  if (visiting != currentVisitingFriends.end()) {
    // Arriving again renews the stay; the figure on the island stays the one it was.
    (*visiting)->visitTime = visitor->visitTime;
  } else {
    currentVisitingFriends.push_back(std::move(visitor));
    if (HomeScreenLink* home = HomeScreenLink::Current()) home->CreateFriendObjectsIfNotExistYet();
  }
  VisitorsCame(engine::SaturatingAdd(VisitorsCame(), 1));
  if (std::find(kindsOfVisitor.begin(), kindsOfVisitor.end(), id) == kindsOfVisitor.end()) {
    kindsOfVisitor.push_back(id);
    NoticeCheck();
  }
}

void GameSave::BearCatVisit() {
  if (std::find(kindsOfVisitor.begin(), kindsOfVisitor.end(), kVideoVisitor) == kindsOfVisitor.end()) {
    kindsOfVisitor.push_back(kVideoVisitor);
    NoticeCheck();
  }
  Save(*this);
}

const std::shared_ptr<Friend>& GameSave::FindFriend(std::string_view id) const {
  for (const auto* list : {&currentVisitingFriends, &animalFriends}) {
    for (const auto& f : *list) {
      if (f && f->id == id) return f;
    }
  }
  if (bearCatFriend && bearCatFriend->id == id) return bearCatFriend;
  return Friend::Empty();
}

void GameSave::RemoveOverdueFriends() {
  for (size_t i = currentVisitingFriends.size(); i-- > 0;) {
    const std::shared_ptr<Friend>& visitor = currentVisitingFriends[i];
    if (!visitor) {
      currentVisitingFriends.erase(currentVisitingFriends.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    FriendData::Ref row = FriendRow(visitor->id);
    if (!row) continue;
    const float stayHours = row->stayTimeHours * (1.0f + GetBuffedStayTime(visitor->id));
    if (visitor->GetTimePassedHours() > stayHours) {
      currentVisitingFriends.erase(currentVisitingFriends.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

void GameSave::AddFriendship(std::string_view id, float add) {
  for (auto& record : friendships) {
    if (record.id == id) {
      record.friendship = engine::Clamp01(record.friendship + add);
      return;
    }
  }
}

float GameSave::GetBuffedStayTime(std::string_view fid) const {
  FriendData::Ref row = FriendRow(fid);
  return row ? Friendship(fid) * row->stayTimeEffectivenessBonus : 0.0f;
}

float GameSave::GetBuffedGift(std::string_view fid) const {
  FriendData::Ref row = FriendRow(fid);
  return row ? Friendship(fid) * row->giftEffectivenessBonus : 0.0f;
}

// The wait is measured on the guarded clock from the visitor's departure; friendship shortens it.
bool GameSave::ShouldDisplayADFriend() const {
  FriendData::Ref row = FriendRow(kVideoVisitor);
  if (!row) return false;
  const double waitHours =
      row->appearCooldown * (1.0 - row->reduceAppearTimeEffectivenessBonus * FindFriendship(kVideoVisitor));
  const double gone = (TimeManager::NowUTC() - ToDateTime(timeSinceADFDGone)).TotalHours();
  return gone > waitHours && TotalMemoryCount() >= row->requireMemoryCount;
}

void GameSave::ADFriendByeBye() { timeSinceADFDGone = ToStreamTime(TimeManager::NowUTC()); }

}  // namespace Aerivale
