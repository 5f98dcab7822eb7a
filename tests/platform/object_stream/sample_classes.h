// Test classes that declare the members of the sample saves and charts, so that the samples can be
// read, dumped and written through the declaration mechanism. They hold data only; the game's own
// classes live in their layers.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/object_stream/object_stream.h"

namespace sample {

using platform::ClassDescription;
using platform::StreamDateTime;
using Text = std::optional<std::string>;  // text that may be null

// ---- the save ----

enum class MemoryType : int32_t { Origin = 0, Dark = 1, Earth = 2 };
constexpr platform::StreamEnumName StreamEnum(MemoryType) { return {"Aerivale.MemoryData+Type"}; }

struct Item {
  std::string id;
  int32_t amount = 0;
  static void Describe(ClassDescription<Item>& d) {
    d.Name("Aerivale.Item");
    d.Member("id", &Item::id);
    d.Member("amount", &Item::amount);
  }
  friend bool operator==(const Item&, const Item&) = default;
};

struct Memory {
  std::string id;
  bool newTag = true;
  static void Describe(ClassDescription<Memory>& d) {
    d.Name("Aerivale.Memory");
    d.Member("id", &Memory::id);
    d.Member("newTag", &Memory::newTag);
  }
  friend bool operator==(const Memory&, const Memory&) = default;
};

struct Souvenir {
  std::string id;
  int32_t amount = 0;
  static void Describe(ClassDescription<Souvenir>& d) {
    d.Name("Aerivale.Souvenir");
    d.Member("id", &Souvenir::id);
    d.Member("amount", &Souvenir::amount);
  }
  friend bool operator==(const Souvenir&, const Souvenir&) = default;
};

struct Friend {
  std::string id;
  StreamDateTime visitTime;
  StreamDateTime lastGiveTime;
  float cooldownTime = 0;
  static void Describe(ClassDescription<Friend>& d) {
    d.Name("Aerivale.Friend");
    d.Member("id", &Friend::id);
    d.Member("visitTime", &Friend::visitTime);
    d.Member("lastGiveTime", &Friend::lastGiveTime);
    d.Member("cooldownTime", &Friend::cooldownTime);
  }
  friend bool operator==(const Friend&, const Friend&) = default;
};

struct Dandelion {
  std::string id;
  StreamDateTime lastHarvestTime;
  static void Describe(ClassDescription<Dandelion>& d) {
    d.Name("Aerivale.Dandelion");
    d.Member("id", &Dandelion::id);
    d.Member("lastHarvestTime", &Dandelion::lastHarvestTime);
  }
  friend bool operator==(const Dandelion&, const Dandelion&) = default;
};

struct Achievement {
  std::string id;
  int32_t stagePassed = 0;
  static void Describe(ClassDescription<Achievement>& d) {
    d.Name("Aerivale.Achievement");
    d.Member("id", &Achievement::id);
    d.Member("stagePassed", &Achievement::stagePassed);
  }
  friend bool operator==(const Achievement&, const Achievement&) = default;
};

struct PuzzleRecord {
  std::string id;
  float bestTime = 0;
  int32_t bestStep = 0;
  bool skipped = false;
  bool extended = false;
  static void Describe(ClassDescription<PuzzleRecord>& d) {
    d.Name("Aerivale.PuzzleRecord");
    d.Member("id", &PuzzleRecord::id);
    d.Member("bestTime", &PuzzleRecord::bestTime);
    d.Member("bestStep", &PuzzleRecord::bestStep);
    d.Member("skipped", &PuzzleRecord::skipped);
    d.Member("extended", &PuzzleRecord::extended);
  }
  friend bool operator==(const PuzzleRecord&, const PuzzleRecord&) = default;
};

struct Travel {
  std::string targetPlanet;
  std::string dandelionSlotUsed;
  std::vector<Text> equipmentUsed;
  std::string crystalUsed;
  StreamDateTime travelStartTime;
  float duration = 0;
  bool timeJumpUsed = false;
  static void Describe(ClassDescription<Travel>& d) {
    d.Name("Aerivale.Travel");
    d.Member("targetPlanet", &Travel::targetPlanet);
    d.Member("dandelionSlotUsed", &Travel::dandelionSlotUsed);
    d.Member("equipmentUsed", &Travel::equipmentUsed);
    d.Member("crystalUsed", &Travel::crystalUsed);
    d.Member("travelStartTime", &Travel::travelStartTime);
    d.Member("duration", &Travel::duration);
    d.Member("timeJumpUsed", &Travel::timeJumpUsed);
  }
  friend bool operator==(const Travel&, const Travel&) = default;
};

struct TravelLog {
  std::string keyForLog;
  Text planetID;
  Text itemID;
  Text musicID;
  int32_t dandelionCount = 0;
  int32_t totalDandelionCount = 0;
  std::vector<std::string> memoryIDs;
  std::vector<std::string> souvenirIDs;
  std::vector<std::string> friendIDs;
  std::vector<bool> extends;
  StreamDateTime timeCreated;
  int32_t amount = 0;
  static void Describe(ClassDescription<TravelLog>& d) {
    d.Name("TravelLog");
    d.Member("keyForLog", &TravelLog::keyForLog);
    d.Member("planetID", &TravelLog::planetID);
    d.Member("itemID", &TravelLog::itemID);
    d.Member("musicID", &TravelLog::musicID);
    d.Member("dandelionCount", &TravelLog::dandelionCount);
    d.Member("totalDandelionCount", &TravelLog::totalDandelionCount);
    d.Member("memoryIDs", &TravelLog::memoryIDs);
    d.Member("souvenirIDs", &TravelLog::souvenirIDs);
    d.Member("friendIDs", &TravelLog::friendIDs);
    d.Member("extends", &TravelLog::extends);
    d.Member("timeCreated", &TravelLog::timeCreated);
    d.Member("amount", &TravelLog::amount);
  }
  friend bool operator==(const TravelLog&, const TravelLog&) = default;
};

struct Friendship {
  std::string id;
  float friendship = 0;
  static void Describe(ClassDescription<Friendship>& d) {
    d.Name("Friendship");
    d.Member("id", &Friendship::id);
    d.Member("friendship", &Friendship::friendship);
  }
  friend bool operator==(const Friendship&, const Friendship&) = default;
};

struct MusicGameData {
  std::string name;
  float completeRate = 0;
  static void Describe(ClassDescription<MusicGameData>& d) {
    d.Name("Aerivale.MusicGameData");
    d.Member("name", &MusicGameData::name);
    d.Member("completeRate", &MusicGameData::completeRate);
  }
  friend bool operator==(const MusicGameData&, const MusicGameData&) = default;
};

template <class T>
using Shared = std::shared_ptr<T>;
template <class T>
using SharedList = std::vector<std::shared_ptr<T>>;

// Records by value where the save never shares them, by pointer where it may; lists that older
// saves lack are optional and recorded in `missing`.
struct GameSave {
  Shared<Travel> currentTravel;
  int32_t ownDandelion = 0;
  MemoryType lastSavedMemoryType = MemoryType::Origin;
  int32_t lastSavedMemoryPage = -1;
  StreamDateTime lastTimeReceiveHomeMemory;
  std::vector<Dandelion> currentDandelions;
  SharedList<Item> ownItemList;
  SharedList<Souvenir> ownSouvenirList;
  SharedList<Memory> ownMemoryList;
  SharedList<Friend> currentVisitingFriends;
  std::optional<std::vector<Friendship>> friendships;
  std::optional<std::vector<Achievement>> achievements;
  std::vector<std::string> dispeledKeyMemories;
  std::vector<std::string> achievementDoneNotified;
  std::vector<std::string> discoveredItemName;
  std::vector<std::string> tutorialCheckpoints;
  std::vector<std::string> readRandomDialog;
  Text preparedDandelion;
  Text preparedCrystal;
  std::vector<Text> equipment;
  StreamDateTime lightTravelChargeTime;
  int32_t lightTravelCharges = 6;
  int32_t jumpTimeCharges = 6;
  StreamDateTime lastDownloadTime;
  StreamDateTime lastUploadTime;
  StreamDateTime lastRunTime;
  StreamDateTime timeSinceCreate;
  StreamDateTime timeSinceADFDGone;
  Shared<Friend> bearCatFriend;
  std::optional<SharedList<Friend>> animalFriends;
  std::optional<std::vector<PuzzleRecord>> completedMemoryPuzzle;
  std::optional<std::vector<MusicGameData>> musicGameRecord;
  int32_t lastUpToDateDays = 0;
  int32_t consecutiveDandelionPreparation = 0;
  int32_t consecutiveDandelionHintCount = 0;
  Text lastDandelionChoice;
  int32_t puzzleGameCharges = 4;
  StreamDateTime lastPuzzleResetTime;
  int32_t lastLoginDay = 0;
  StreamDateTime lastShowWeeklyReminderWeek;
  int32_t accumlativeLoginDays = 0;
  bool receivedDay1 = false, receivedDay2 = false, receivedDay3 = false, receivedDay4 = false;
  bool receivedDay5 = false, receivedDay6 = false, receivedDay7 = false;
  float accumulateLoginSeconds = 0;
  float accumulateDailyLoginSeconds = 0;
  double lastNetworkLoginDay = 0;
  std::optional<std::vector<std::string>> unlockedMusic;
  bool updateTravelReset = false;
  Text cvlang;
  int32_t totalTravelCount = 0;
  int32_t dandelionsHarvested = 0;
  int32_t dandelionUnitHarvested = 0;
  int32_t dandelionsConsumed = 0;
  int32_t totalSouvenirCount = 0;
  int32_t visitorsCame = 0;
  std::vector<std::string> kindsOfVisitor;
  std::vector<std::string> kindsOfSouvenir;
  std::vector<std::string> planetVisited;
  std::optional<std::vector<TravelLog>> travelLogs;
  std::optional<std::vector<std::string>> readEarthList;
  platform::MissingMembers missing;

  static void Describe(ClassDescription<GameSave>& d);
};

inline void GameSave::Describe(ClassDescription<GameSave>& d) {
  d.Name("GameSave");
  d.Missing(&GameSave::missing);
  d.Member("currentTravel", &GameSave::currentTravel);
  d.Member("ownDandelion", &GameSave::ownDandelion);
  d.Member("lastSavedMemoryType", &GameSave::lastSavedMemoryType);
  d.Member("lastSavedMemoryPage", &GameSave::lastSavedMemoryPage);
  d.Member("lastTimeReceiveHomeMemory", &GameSave::lastTimeReceiveHomeMemory);
  d.Member("currentDandelions", &GameSave::currentDandelions);
  d.Member("ownItemList", &GameSave::ownItemList);
  d.Member("ownSouvenirList", &GameSave::ownSouvenirList);
  d.Member("ownMemoryList", &GameSave::ownMemoryList);
  d.Member("currentVisitingFriends", &GameSave::currentVisitingFriends);
  d.Member("friendships", &GameSave::friendships);
  d.Member("achievements", &GameSave::achievements);
  d.Member("dispeledKeyMemories", &GameSave::dispeledKeyMemories);
  d.Member("achievementDoneNotified", &GameSave::achievementDoneNotified);
  d.Member("discoveredItemName", &GameSave::discoveredItemName);
  d.Member("tutorialCheckpoints", &GameSave::tutorialCheckpoints);
  d.Member("readRandomDialog", &GameSave::readRandomDialog);
  d.Member("preparedDandelion", &GameSave::preparedDandelion);
  d.Member("preparedCrystal", &GameSave::preparedCrystal);
  d.Member("equipment", &GameSave::equipment);
  d.Member("lightTravelChargeTime", &GameSave::lightTravelChargeTime);
  d.Member("lightTravelCharges", &GameSave::lightTravelCharges);
  d.Member("jumpTimeCharges", &GameSave::jumpTimeCharges);
  d.Member("lastDownloadTime", &GameSave::lastDownloadTime);
  d.Member("lastUploadTime", &GameSave::lastUploadTime);
  d.Member("lastRunTime", &GameSave::lastRunTime);
  d.Member("timeSinceCreate", &GameSave::timeSinceCreate);
  d.Member("timeSinceADFDGone", &GameSave::timeSinceADFDGone);
  d.Member("bearCatFriend", &GameSave::bearCatFriend);
  d.Member("animalFriends", &GameSave::animalFriends);
  d.Member("completedMemoryPuzzle", &GameSave::completedMemoryPuzzle);
  d.Member("musicGameRecord", &GameSave::musicGameRecord);
  d.Member("lastUpToDateDays", &GameSave::lastUpToDateDays);
  d.Member("consecutiveDandelionPreparation", &GameSave::consecutiveDandelionPreparation);
  d.Member("consecutiveDandelionHintCount", &GameSave::consecutiveDandelionHintCount);
  d.Member("lastDandelionChoice", &GameSave::lastDandelionChoice);
  d.Member("puzzleGameCharges", &GameSave::puzzleGameCharges);
  d.Member("lastPuzzleResetTime", &GameSave::lastPuzzleResetTime);
  d.Member("lastLoginDay", &GameSave::lastLoginDay);
  d.Member("lastShowWeeklyReminderWeek", &GameSave::lastShowWeeklyReminderWeek);
  d.Member("accumlativeLoginDays", &GameSave::accumlativeLoginDays);
  d.Member("receivedDay1", &GameSave::receivedDay1);
  d.Member("receivedDay2", &GameSave::receivedDay2);
  d.Member("receivedDay3", &GameSave::receivedDay3);
  d.Member("receivedDay4", &GameSave::receivedDay4);
  d.Member("receivedDay5", &GameSave::receivedDay5);
  d.Member("receivedDay6", &GameSave::receivedDay6);
  d.Member("receivedDay7", &GameSave::receivedDay7);
  d.Member("accumulateLoginSeconds", &GameSave::accumulateLoginSeconds);
  d.Member("accumulateDailyLoginSeconds", &GameSave::accumulateDailyLoginSeconds);
  d.Member("lastNetworkLoginDay", &GameSave::lastNetworkLoginDay);
  d.Member("unlockedMusic", &GameSave::unlockedMusic);
  d.Member("updateTravelReset", &GameSave::updateTravelReset);
  d.Member("cvlang", &GameSave::cvlang);
  d.Member("totalTravelCount", &GameSave::totalTravelCount);
  d.Member("dandelionsHarvested", &GameSave::dandelionsHarvested);
  d.Member("dandelionUnitHarvested", &GameSave::dandelionUnitHarvested);
  d.Member("dandelionsConsumed", &GameSave::dandelionsConsumed);
  d.Member("totalSouvenirCount", &GameSave::totalSouvenirCount);
  d.Member("visitorsCame", &GameSave::visitorsCame);
  d.Member("kindsOfVisitor", &GameSave::kindsOfVisitor);
  d.Member("kindsOfSouvenir", &GameSave::kindsOfSouvenir);
  d.Member("planetVisited", &GameSave::planetVisited);
  d.Member("travelLogs", &GameSave::travelLogs);
  d.Member("readEarthList", &GameSave::readEarthList);
}

// ---- the chart ----

enum class MeasureUnit : int32_t { TimeSecond, Bar34, Bar44 };
enum class LongHoldRecordType : int32_t { OneShotLong, Repeat };
enum class InterruptOption : int32_t { Undefined, NoInterrupt, InterruptByTheNextNode };
enum class Direction : int32_t { Undefined, Negative, Positive };
enum class Playing : int32_t { PlayOnce, Repeat };
enum class KeyCode : int32_t { None = 0 };
constexpr platform::StreamEnumName StreamEnum(MeasureUnit) {
  return {"Tavrin.Rhythm.GameEditor.Project+MeasureUnit"};
}
constexpr platform::StreamEnumName StreamEnum(LongHoldRecordType) {
  return {"Tavrin.Rhythm.PlayableTrack+LongHoldRecordType"};
}
constexpr platform::StreamEnumName StreamEnum(InterruptOption) {
  return {"Tavrin.Rhythm.PlayableTrackNode+InterruptOption"};
}
constexpr platform::StreamEnumName StreamEnum(Direction) { return {"Tavrin.Rhythm.SwipeNote+Direction"}; }
constexpr platform::StreamEnumName StreamEnum(Playing) { return {"Tavrin.Rhythm.LongHoldNote+Playing"}; }
constexpr platform::StreamEnumName StreamEnum(KeyCode) { return {"Engine.KeyCode", "EngineCore"}; }

struct SerializableColor {
  float r = 1, g = 1, b = 1, a = 1;
  static void Describe(ClassDescription<SerializableColor>& d) {
    d.Name("Tavrin.Rhythm.GameEditor.SerializableColor");
    d.Member("r", &SerializableColor::r).Required();
    d.Member("g", &SerializableColor::g).Required();
    d.Member("b", &SerializableColor::b).Required();
    d.Member("a", &SerializableColor::a).Required();
  }
  friend bool operator==(const SerializableColor&, const SerializableColor&) = default;
};

struct TestConfiguration {
  float inputTimeOffset = 0;
  float sheetLength = 4;
  int32_t speedMultiplier = 1;
  int32_t perfectCheckTiming = 8;
  int32_t normalCheckTiming = 4;
  int32_t hitCheckTiming = 2;
  int32_t basicScorePointTap = 400;
  int32_t basicScoreSwipe = 400;
  int32_t basicScoreLongHold = 600;
  bool playAtCurrentPointerPosition = true;
  bool autoPlay = false;
  static void Describe(ClassDescription<TestConfiguration>& d) {
    using C = TestConfiguration;
    d.Name("Tavrin.Rhythm.GameEditor.TestConfiguration");
    d.Member("inputTimeOffset", &C::inputTimeOffset).Required();
    d.Member("sheetLength", &C::sheetLength);
    d.Member("speedMultiplier", &C::speedMultiplier).Required();
    d.Member("perfectCheckTiming", &C::perfectCheckTiming).Required();
    d.Member("normalCheckTiming", &C::normalCheckTiming).Required();
    d.Member("hitCheckTiming", &C::hitCheckTiming);
    d.Member("basicScorePointTap", &C::basicScorePointTap).Required();
    d.Member("basicScoreSwipe", &C::basicScoreSwipe).Required();
    d.Member("basicScoreLongHold", &C::basicScoreLongHold).Required();
    d.Member("playAtCurrentPointerPosition", &C::playAtCurrentPointerPosition).Required();
    d.Member("autoPlay", &C::autoPlay).Required();
  }
  friend bool operator==(const TestConfiguration&, const TestConfiguration&) = default;
};

struct Track {
  float volume = 1;
  bool muted = false;
  static void Describe(ClassDescription<Track>& d) {
    d.Name("Tavrin.Rhythm.Track");
    d.Member("volume", &Track::volume);
    d.Member("muted", &Track::muted);
  }
};

struct MusicTrack : Track {
  std::string musicAudioName;
  static void Describe(ClassDescription<MusicTrack>& d) {
    d.Name("Tavrin.Rhythm.MusicTrack");
    d.Member("musicAudioName", &MusicTrack::musicAudioName).Required();
    d.Base<Track>();
  }
};

struct EventTrack : Track {
  std::string musicAudioName;
  static void Describe(ClassDescription<EventTrack>& d) {
    d.Name("Tavrin.Rhythm.EventTrack");
    d.Member("musicAudioName", &EventTrack::musicAudioName).Required();
    d.Base<Track>();
  }
};

struct PointTapNote {
  std::string clipName;
  float timing = -1;
  static void Describe(ClassDescription<PointTapNote>& d) {
    d.Name("Tavrin.Rhythm.PointTapNote");
    d.Member("clipName", &PointTapNote::clipName).Required();
    d.Member("timing", &PointTapNote::timing).Required();
  }
  friend bool operator==(const PointTapNote&, const PointTapNote&) = default;
};

struct SwipeNote {
  std::string clipName;
  float timing = -1;
  Direction direction = Direction::Undefined;
  static void Describe(ClassDescription<SwipeNote>& d) {
    d.Name("Tavrin.Rhythm.SwipeNote");
    d.Member("clipName", &SwipeNote::clipName).Required();
    d.Member("timing", &SwipeNote::timing).Required();
    d.Member("direction", &SwipeNote::direction).Required();
  }
  friend bool operator==(const SwipeNote&, const SwipeNote&) = default;
};

struct LongHoldData {
  std::string subClip;
  int32_t onTrack = 0;
  float timingOffset = 0;
  int32_t numberOfPointFromLast = 0;
  float volume = 1;
  SerializableColor colorTag;
  static void Describe(ClassDescription<LongHoldData>& d) {
    d.Name("Tavrin.Rhythm.LongHoldNote+LongHoldData");
    d.Member("subClip", &LongHoldData::subClip).Required();
    d.Member("onTrack", &LongHoldData::onTrack).Required();
    d.Member("timingOffset", &LongHoldData::timingOffset).Required();
    d.Member("numberOfPointFromLast", &LongHoldData::numberOfPointFromLast).Required();
    d.Member("volume", &LongHoldData::volume);
    d.Member("colorTag", &LongHoldData::colorTag);
  }
  friend bool operator==(const LongHoldData&, const LongHoldData&) = default;
};

struct LongHoldNote {
  std::string clipName;
  Playing playingType = Playing::PlayOnce;
  float repeatRate = 1;
  float timing = -1;
  std::vector<Shared<LongHoldData>> children;
  static void Describe(ClassDescription<LongHoldNote>& d) {
    d.Name("Tavrin.Rhythm.LongHoldNote");
    d.Member("clipName", &LongHoldNote::clipName).Required();
    d.Member("playingType", &LongHoldNote::playingType).Required();
    d.Member("repeatRate", &LongHoldNote::repeatRate);
    d.Member("timing", &LongHoldNote::timing).Required();
    d.Member("children", &LongHoldNote::children).Required();
  }
};

struct PlayableTrackNode {
  virtual ~PlayableTrackNode() = default;
  float scoreMultiplier = 1;
  float volume = 1;
  SerializableColor colorTag;
  int32_t trackIndex = 0;
  Text fromBackground;
  static void Describe(ClassDescription<PlayableTrackNode>& d);
  virtual int Lane() const = 0;  // abstract, as the stream's node class is
};

struct PlayablePointTapNode : PlayableTrackNode {
  PointTapNote note;
  InterruptOption interruption = InterruptOption::NoInterrupt;
  static void Describe(ClassDescription<PlayablePointTapNode>& d) {
    d.Name("Tavrin.Rhythm.GameEditor.PlayablePointTapNode");
    d.Member("note", &PlayablePointTapNode::note).Required();
    d.Member("interruption", &PlayablePointTapNode::interruption);
    d.Base<PlayableTrackNode>();
  }
  int Lane() const override { return trackIndex; }
};

struct PlayableSwipeNode : PlayableTrackNode {
  SwipeNote note;
  InterruptOption interruption = InterruptOption::NoInterrupt;
  static void Describe(ClassDescription<PlayableSwipeNode>& d) {
    d.Name("Tavrin.Rhythm.PlayableSwipeNode");
    d.Member("note", &PlayableSwipeNode::note).Required();
    d.Member("interruption", &PlayableSwipeNode::interruption);
    d.Base<PlayableTrackNode>();
  }
  int Lane() const override { return trackIndex; }
};

struct PlayableLongHoldNode : PlayableTrackNode {
  Shared<LongHoldNote> note;
  static void Describe(ClassDescription<PlayableLongHoldNode>& d) {
    d.Name("Tavrin.Rhythm.PlayableLongHoldNode");
    d.Member("note", &PlayableLongHoldNode::note).Required();
    d.Base<PlayableTrackNode>();
  }
  int Lane() const override { return trackIndex; }
};

// Defined after its subclasses, which it names.
inline void PlayableTrackNode::Describe(ClassDescription<PlayableTrackNode>& d) {
  d.Name("Tavrin.Rhythm.PlayableTrackNode");
  d.Member("scoreMultiplier", &PlayableTrackNode::scoreMultiplier).Required();
  d.Member("volume", &PlayableTrackNode::volume);
  d.Member("colorTag", &PlayableTrackNode::colorTag);
  d.Member("trackIndex", &PlayableTrackNode::trackIndex);
  d.Member("fromBackground", &PlayableTrackNode::fromBackground);
  d.Subclasses<PlayablePointTapNode, PlayableSwipeNode, PlayableLongHoldNode>();
}

using NodeList = std::vector<Shared<PlayableTrackNode>>;

struct BackgroundTrack : Track {
  std::string name;
  SerializableColor trackColor;
  NodeList trackNodes;
  static void Describe(ClassDescription<BackgroundTrack>& d) {
    d.Name("Tavrin.Rhythm.BackgroundTrack");
    d.Member("name", &BackgroundTrack::name).Required();
    d.Member("trackColor", &BackgroundTrack::trackColor).Required();
    d.Member("trackNodes", &BackgroundTrack::trackNodes).Required();
    d.Base<Track>();
  }
};

struct PlayableTrack : Track {
  NodeList trackNodes;
  KeyCode keyBinding = KeyCode::None;
  Text keyBindingClip;
  bool recording = false;
  NodeList recordingNodes;
  LongHoldRecordType longHoldRecordType = LongHoldRecordType::OneShotLong;
  KeyCode keyBindingRepeat = KeyCode::None;
  Text keyBindingClipRepeat;
  float keyBindingClipRepeatRate = 1;
  bool autoSnap = false;
  bool showNodeFromBackground = true;
  bool playSoundFromBackground = true;
  int32_t index = 0;
  static void Describe(ClassDescription<PlayableTrack>& d) {
    using C = PlayableTrack;
    d.Name("Tavrin.Rhythm.PlayableTrack");
    d.Member("trackNodes", &C::trackNodes).Required();
    d.Member("keyBinding", &C::keyBinding);
    d.Member("keyBindingClip", &C::keyBindingClip);
    d.Member("recording", &C::recording);
    d.Member("recordingNodes", &C::recordingNodes);
    d.Member("longHoldRecordType", &C::longHoldRecordType);
    d.Member("keyBindingRepeat", &C::keyBindingRepeat);
    d.Member("keyBindingClipRepeat", &C::keyBindingClipRepeat);
    d.Member("keyBindingClipRepeatRate", &C::keyBindingClipRepeatRate);
    d.Member("autoSnap", &C::autoSnap);
    d.Member("showNodeFromBackground", &C::showNodeFromBackground);
    d.Member("playSoundFromBackground", &C::playSoundFromBackground);
    d.Member("index", &C::index).Required();
    d.Base<Track>();
  }
};

struct Project {
  std::string name;
  std::string projectPath;
  std::string author;
  float inTime = 0;
  float outTime = 0;
  float bpm = 0;
  int32_t beatMultiplier = 0;
  int32_t difficulty = 1;
  std::string previewName;
  int32_t divisions = 4;
  int32_t quantize = 16;
  platform::StreamArray<std::string> audioNames;
  MeasureUnit measureUnit = MeasureUnit::TimeSecond;
  bool showBeatLines = false;
  bool snapped = false;
  bool toggleBackgroundTracks = false;
  std::string generatedVersion = "0.7 Editor or before";
  std::string editedVersion = "0.7 Editor or before";
  float masterVolume = 1;
  bool consoleLogSystem = false;
  bool consoleLogErrors = true;
  bool consoleFullLogs = true;
  double pointerPosition = 0;
  double viewPosition = 0;
  int32_t verticalViewPosition = 0;
  float scale = 1;
  Shared<TestConfiguration> testConfig = std::make_shared<TestConfiguration>();
  Shared<MusicTrack> musicTrack;
  std::vector<Shared<BackgroundTrack>> backgroundTracks;
  Shared<EventTrack> eventTrack;
  std::vector<Shared<PlayableTrack>> playableTracks;

  static void Describe(ClassDescription<Project>& d) {
    using C = Project;
    d.Name("Tavrin.Rhythm.GameEditor.Project");
    d.Member("name", &C::name).Required();
    d.Member("projectPath", &C::projectPath).Required();
    d.Member("author", &C::author).Required();
    d.Member("inTime", &C::inTime).Required();
    d.Member("outTime", &C::outTime).Required();
    d.Member("bpm", &C::bpm).Required();
    d.Member("beatMultiplier", &C::beatMultiplier).Required();
    d.Member("difficulty", &C::difficulty);
    d.Member("previewName", &C::previewName);
    d.Member("divisions", &C::divisions);
    d.Member("quantize", &C::quantize);
    d.Member("audioNames", &C::audioNames).Required();
    d.Member("measureUnit", &C::measureUnit).Required();
    d.Member("showBeatLines", &C::showBeatLines).Required();
    d.Member("snapped", &C::snapped).Required();
    d.Member("toggleBackgroundTracks", &C::toggleBackgroundTracks);
    d.Member("generatedVersion", &C::generatedVersion);
    d.Member("editedVersion", &C::editedVersion);
    d.Member("masterVolume", &C::masterVolume);
    d.Member("consoleLogSystem", &C::consoleLogSystem);
    d.Member("consoleLogErrors", &C::consoleLogErrors);
    d.Member("consoleFullLogs", &C::consoleFullLogs);
    d.Member("pointerPosition", &C::pointerPosition);
    d.Member("viewPosition", &C::viewPosition);
    d.Member("verticalViewPosition", &C::verticalViewPosition);
    d.Member("scale", &C::scale);
    d.Member("testConfig", &C::testConfig);
    d.Member("musicTrack", &C::musicTrack).Required();
    d.Member("backgroundTracks", &C::backgroundTracks);
    d.Member("eventTrack", &C::eventTrack).Required();
    d.Member("playableTracks", &C::playableTracks).Required();
  }
};

}  // namespace sample
