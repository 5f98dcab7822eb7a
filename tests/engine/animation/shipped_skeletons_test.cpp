// The game's own skeletons under content/skeletons/: each parses, has every clip the game plays
// on it, shows only sprites that the art draws, and loops its looping clips without a jump.
#include "engine/animation/skeleton.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::Skeleton;
using engine::SkeletonData;

// AERIVALE_TEST_DATA must not end in a slash: parent_path works on the text of the path, so each
// call drops one component, and with a trailing slash the first call would drop only the empty
// part after it. For a/b/c the result is a/content.
const fs::path kContent = fs::path(AERIVALE_TEST_DATA).parent_path().parent_path() / "content";

// A file that can't be opened gives an empty string rather than an error, so callers notice it
// through what they do with the text. Binary mode keeps the bytes as stored on every platform.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The name serves twice: "fox" picks skeletons/fox.skel.json and is also handed to Parse as the
// label of the data. The result can be null, so each test asserts it before reading through it.
std::shared_ptr<SkeletonData> Load(const std::string& name) {
  return SkeletonData::Parse(Read(kContent / "skeletons" / (name + ".skel.json")), name);
}

// Every sprite name the art marks with data-sprite.
std::set<std::string> DrawnSprites() {
  std::set<std::string> names;
  // The raw string needs its own delimiter because the pattern itself contains a parenthesis
  // followed by a quote, which would end a plain raw string. An empty data-sprite value doesn't
  // match, since the group wants at least one character.
  std::regex sprite(R"re(data-sprite="([^"]+)")re");
  for (const auto& entry : fs::recursive_directory_iterator(kContent / "art")) {
    if (entry.path().extension() != ".svg") continue;
    std::string text = Read(entry.path());
    // The iterator keeps references into text and sprite, so both must be named variables that
    // outlive the loop. Group 1 is the name between the quotes.
    for (std::sregex_iterator it(text.begin(), text.end(), sprite), end; it != end; ++it)
      names.insert((*it)[1]);
  }
  return names;
}

// Each name in loops should stand in clips too, because the test of clips is the one that checks
// for a positive duration, while the loop test compares the clip's two ends.
struct Expected {
  const char* skeleton;
  std::vector<const char*> clips;  // every clip the game asks this skeleton for
  std::vector<const char*> loops;  // the ones it plays looping
};

// One row for each skeleton file, with no name twice, since the number of rows is compared with
// the number of files. A clip that is played once stays out of loops: fox lists idle2 among its
// clips alone, so its end may differ from its start. An empty loops list skips the loop check for
// that skeleton.
const std::vector<Expected> kExpected = {
    {"veyla",
     {"idle", "walk", "run", "bow", "Salute", "Jump", "RaiseHandAndShout", "Somersault", "LookUp", "LookLoop",
      "TravelStart", "TravelEnd"},
     {"idle", "walk", "run", "LookLoop", "TravelStart"}},
    {"veyla-ducking", {"animation"}, {"animation"}},
    {"grassball", {"idle", "walk", "run", "roll"}, {"idle", "walk", "run"}},
    {"cloud-deer", {"Walk"}, {}},
    {"cloud-fish", {"animation"}, {}},
    {"cloud-whale", {"animation"}, {}},
    {"dandelion", {"idle", "click", "tall"}, {"idle", "tall"}},
    {"fox", {"idle", "idle1", "idle2", "smile", "happy", "loop", "in", "out"}, {"idle", "idle1", "loop"}},
    {"mossa", {"idle", "idle1", "idle2", "smile", "happy", "loop", "in", "out"}, {"idle", "idle1", "loop"}},
    {"pip", {"idle", "idle1", "idle2", "smile", "happy", "loop", "in", "out"}, {"idle", "idle1", "loop"}},
    {"dabble", {"idle", "idle1", "idle2", "smile", "happy", "loop", "in", "out"}, {"idle", "idle1", "loop"}},
    {"pebble", {"idle", "idle1", "idle2", "smile", "happy", "loop", "in", "out"}, {"idle", "idle1", "loop"}},
    {"kindle", {"idle", "idle1", "idle2", "smile", "happy", "loop", "in", "out"}, {"idle", "idle1", "loop"}},
    {"echo", {"idle", "idle1", "idle2", "smile", "happy", "loop", "in", "out"}, {"idle", "idle1", "loop"}},
    {"umbra", {"idle", "idle1", "idle2", "smile", "happy", "loop", "in", "out"}, {"idle", "idle1", "loop"}},
    {"parcel", {"idle", "idle1", "idle2", "smile", "happy", "loop", "in", "out"}, {"idle", "idle1", "loop"}},
    {"bun", {"idle", "idle1", "idle2", "smile", "happy", "loop", "in", "out"}, {"idle", "idle1", "loop"}},
    {"puff", {"idle", "idle1", "idle2", "smile", "happy", "loop", "in", "out"}, {"idle", "idle1", "loop"}},
    {"origami", {"idle", "idle1", "idle2", "smile", "happy", "loop", "in", "out"}, {"idle", "idle1", "loop"}},
    {"nova", {"idle", "idle1", "idle2", "smile", "happy", "loop", "in", "out"}, {"idle", "idle1", "loop"}},
    {"bonsai", {"Idle", "Idle2", "Idle3"}, {"Idle"}},
    {"finger", {"PointUp", "PointDown"}, {"PointUp", "PointDown"}},
    {"rebate", {"Hold1", "Hold2", "Hold3"}, {"Hold2"}},
    {"yang", {"idle"}, {"idle"}},
    {"shin", {"idle"}, {"idle"}},
    {"rhythm-tree", {"idle"}, {"idle"}},
    {"rhythm-sakura", {"idle"}, {"idle"}},
    {"rhythm-cloud-front", {"idle"}, {"idle"}},
    {"rhythm-cloud-back", {"idle"}, {"idle"}},
};

TEST(ShippedSkeletons, EveryFileParsesAndIsKnown) {
  std::set<std::string> known;
  for (auto& e : kExpected) known.insert(e.skeleton);
  int files = 0;
  for (const auto& entry : fs::directory_iterator(kContent / "skeletons")) {
    std::string file = entry.path().filename().string();
    // The suffix has 10 characters. The length is tested first because size() - 10 would wrap
    // round for a shorter name and substr would throw. "fox.skel.json" has 13 characters, so the
    // name is its first 3.
    if (file.size() < 10 || file.substr(file.size() - 10) != ".skel.json") continue;
    ++files;
    std::string name = file.substr(0, file.size() - 10);
    // EXPECT rather than ASSERT lets the loop go on, so one run reports all the bad files.
    EXPECT_TRUE(SkeletonData::Parse(Read(entry.path()), name)) << file;
    EXPECT_TRUE(known.count(name)) << file << " is not listed with the clips the game plays";
  }
  // The loop shows that each file has a row; equal counts then show that each row has a file, as
  // long as no row is repeated.
  EXPECT_EQ(files, static_cast<int>(kExpected.size()));
}

TEST(ShippedSkeletons, HaveEveryClipTheGamePlays) {
  for (auto& e : kExpected) {
    auto data = Load(e.skeleton);
    ASSERT_TRUE(data) << e.skeleton;
    for (const char* clip : e.clips) {
      const engine::Clip* found = data->FindClip(clip);
      // This must stop the test, since the next line reads through the pointer.
      ASSERT_NE(found, nullptr) << e.skeleton << " lacks " << clip;
      EXPECT_GT(found->duration, 0) << e.skeleton << " " << clip;
    }
  }
}

TEST(ShippedSkeletons, ShowOnlySpritesTheArtDraws) {
  std::set<std::string> drawn = DrawnSprites();
  for (auto& e : kExpected) {
    auto data = Load(e.skeleton);
    ASSERT_TRUE(data);
    for (auto& slot : data->slots) {
      // Gathers the sprites this slot can show from three places: its setup picture, its own
      // attachments and the names that clips swap in. The set keeps a sprite used in several
      // places from being reported more than once for the slot.
      std::set<std::string> shown;
      if (!slot.attachment.empty()) shown.insert(slot.attachment);
      for (auto& [name, attachment] : slot.attachments) shown.insert(attachment.sprite);
      for (auto& clip : data->clips) {
        for (auto& timeline : clip.slots) {
          // A timeline names its slot by index, so the slots are compared by address. That works
          // because slot is a reference into data->slots; a copy would never match.
          if (&data->slots[static_cast<size_t>(timeline.slot)] != &slot) continue;
          for (auto& [time, name] : timeline.attachment) {
            // An empty name is a key that shows no picture, so there is nothing to look up in the
            // art.
            if (name.empty()) continue;
            // A key's name is looked up among the slot's attachments first, which may give a
            // sprite of another name. A name not listed there is taken as the sprite itself.
            auto it = slot.attachments.find(name);
            shown.insert(it != slot.attachments.end() ? it->second.sprite : name);
          }
        }
      }
      for (auto& sprite : shown)
        EXPECT_TRUE(drawn.count(sprite)) << e.skeleton << " slot " << slot.name << ": " << sprite;
    }
  }
}

// Slots keep their picture and colour from one clip to the next (only bones go back to the setup
// pose), so a clip that leaves a slot alone would show whatever the last clip left there: a
// blink held open, a faded plant. Every clip sets, at its start, each slot any clip changes.
TEST(ShippedSkeletons, EveryClipSetsTheSlotsThatClipsChange) {
  for (auto& e : kExpected) {
    auto data = Load(e.skeleton);
    ASSERT_TRUE(data);
    // Two passes are needed: the first collects the slots changed by any clip of this skeleton,
    // the second holds each clip to that whole list. If one clip swaps the picture of slot 3, all
    // the others need a picture key for slot 3 as well.
    std::set<int> swapped, tinted;
    for (auto& clip : data->clips) {
      for (auto& timeline : clip.slots) {
        if (!timeline.attachment.empty()) swapped.insert(timeline.slot);
        if (!timeline.color.empty()) tinted.insert(timeline.slot);
      }
    }
    for (auto& clip : data->clips) {
      std::map<int, const engine::SlotTimeline*> own;
      for (auto& timeline : clip.slots) own[timeline.slot] = &timeline;
      for (int slot : swapped) {
        auto it = own.find(slot);
        // The order of the tests matters: front() may be read only once the timeline is known to
        // exist and to have keys. Looking at the first key alone relies on keys being in time
        // order; a first key at 0.25 fails, because the old picture would show until then.
        bool set =
            it != own.end() && !it->second->attachment.empty() && it->second->attachment.front().first <= 0;
        EXPECT_TRUE(set) << e.skeleton << " " << clip.name << " leaves the picture of "
                         << data->slots[static_cast<size_t>(slot)].name;
      }
      for (int slot : tinted) {
        auto it = own.find(slot);
        // The same rule for colours, whose keys are structs with a time field instead of pairs.
        bool set = it != own.end() && !it->second->color.empty() && it->second->color.front().time <= 0;
        EXPECT_TRUE(set) << e.skeleton << " " << clip.name << " leaves the colour of "
                         << data->slots[static_cast<size_t>(slot)].name;
      }
    }
  }
}

// A looping clip's last frame is its first: bones, pictures and colours alike.
TEST(ShippedSkeletons, LoopingClipsEndWhereTheyStart) {
  for (auto& e : kExpected) {
    auto data = Load(e.skeleton);
    ASSERT_TRUE(data);
    for (const char* name : e.loops) {
      const engine::Clip* clip = data->FindClip(name);
      ASSERT_NE(clip, nullptr);
      // Two skeletons over the same data, so that both poses exist side by side and can be
      // compared.
      Skeleton start(data), end(data);
      start.Apply(*clip, 0, false, 1, -1, nullptr);
      end.Apply(*clip, clip->duration, false, 1, -1, nullptr);
      // The world matrices compared below must come from the poses just applied, so this follows
      // Apply.
      start.UpdateWorld();
      end.UpdateWorld();
      for (size_t b = 0; b < data->bones.size(); ++b) {
        // Three columns of two rows: the two axes and the position. Comparing matrices instead of
        // angles lets a bone turn from 0 to 360 degrees and still count as closed, and a jump in a
        // parent shows up in its children too.
        for (int c = 0; c < 3; ++c) {
          for (int r = 0; r < 2; ++r) {
            EXPECT_NEAR(start.Bones()[b].world[c][r], end.Bones()[b].world[c][r], 2e-3)
                << e.skeleton << " " << name << " bone " << data->bones[b].name;
          }
        }
      }
      for (size_t s = 0; s < data->slots.size(); ++s) {
        // Names must match exactly, while the four colour channels get the same small tolerance as
        // the bones.
        EXPECT_EQ(start.Slots()[s].attachment, end.Slots()[s].attachment) << e.skeleton << " " << name;
        for (int c = 0; c < 4; ++c) {
          EXPECT_NEAR(start.Slots()[s].color[c], end.Slots()[s].color[c], 2e-3)
              << e.skeleton << " " << name << " slot " << data->slots[s].name;
        }
      }
    }
  }
}

}  // namespace
