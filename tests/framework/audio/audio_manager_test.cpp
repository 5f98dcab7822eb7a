// The framework's sound organiser: groups found at start and made on demand, loading into the
// library or the low-latency player, playing by name with the group's volume as a gate, and
// unloading by name and by group.
#include "framework/audio/audio_manager.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/low_latency_player.h"
#include "engine/core/log.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Tavrin::AudioManager;
using Clip = AudioManager::ClipToLoad;

// A clip of `seconds` of a quiet tone, named.
std::shared_ptr<engine::AudioClip> Tone(const std::string& name, double seconds) {
  std::vector<float> samples(static_cast<size_t>(seconds * engine::AudioClip::kRate) * 2, 0.1f);
  return engine::AudioClip::FromSamples(name, samples, 2);
}

class AudioManagerTest : public testing_support::WorldFixture {
 protected:
  AudioManagerTest() {
    auto& root = scene().AddRoot("Audio Manager");
    // A group set up in the scene, with two sources of one name: the first counts.
    auto& music = root.AddChild("Music");
    theme = &music.AddChild("Theme").Add<engine::AudioSource>();
    theme->SetClip(Tone("Theme", 2));
    music.AddChild("Theme").Add<engine::AudioSource>().SetClip(Tone("Theme", 5));
    manager = &root.Add<AudioManager>();
    Step();
  }
  bool AnyTrackBusy() {
    for (int i = 0; i < manager->LowLatency().Tracks(); ++i)
      if (manager->LowLatency().TrackBusy(i)) return true;
    return false;
  }
  void Load(const std::string& group, bool native, std::vector<Clip> clips) {
    manager->StartRoutine(manager->LoadAudios(group, native, std::move(clips)));
    Step();
  }
  AudioManager* manager = nullptr;
  engine::AudioSource* theme = nullptr;
};

TEST_F(AudioManagerTest, StartFindsTheGroupsAndTheirSourcesByName) {
  EXPECT_TRUE(manager->initialized());
  EXPECT_EQ(AudioManager::Instance(), manager);
  ASSERT_NE(manager->GetAudioGroup("Music"), nullptr);
  EXPECT_EQ(manager->GetAudioGroup("Music")->volume, 1);
  EXPECT_EQ(manager->GetAudioSource("Theme"), theme);
  EXPECT_EQ(manager->GetAudioSource("Theme", "Music"), theme);
  EXPECT_EQ(manager->GetAudioSource("Theme", "Effects"), nullptr);
  EXPECT_FLOAT_EQ(manager->GetAudioLength("Theme"), 2);
  EXPECT_EQ(manager->GetAudioLength("Nothing"), 0);
  manager->PlayAudio("Theme", false);
  EXPECT_TRUE(theme->IsPlaying());
  manager->PauseAudioGroup("Music");
  EXPECT_TRUE(theme->IsPaused());
  manager->StopAudio("Theme");
  EXPECT_FALSE(theme->IsPlaying());
}

TEST_F(AudioManagerTest, LoadingWaitsForEachClipAndSkipsNamesItHolds) {
  std::shared_ptr<engine::AudioClip> late;
  int asked = 0;
  Clip waiting{"Chime",
               [&] {
                 ++asked;
                 return late;
               },
               nullptr};
  manager->StartRoutine(manager->LoadAudios({waiting, Clip::Loaded(Tone("Bell", 1))}));
  RunFor(0.1);
  EXPECT_GT(asked, 3);  // asked again every frame
  EXPECT_EQ(manager->GetAudioSource("Chime"), nullptr);
  EXPECT_EQ(manager->GetAudioSource("Bell"), nullptr);  // in order: the bell waits for the chime
  late = Tone("Chime", 0.5);
  Step();
  ASSERT_NE(manager->GetAudioSource("Chime", "General"), nullptr);
  ASSERT_NE(manager->GetAudioSource("Bell", "General"), nullptr);
  EXPECT_FALSE(manager->GetAudioSource("Bell")->IsPlaying());

  engine::AudioSource* bell = manager->GetAudioSource("Bell");
  Load("General", false, {Clip::Loaded(Tone("Bell", 3))});
  EXPECT_EQ(manager->GetAudioSource("Bell"), bell);
  EXPECT_FLOAT_EQ(manager->GetAudioLength("Bell"), 1);
  EXPECT_EQ(manager->GetAudioGroup("General")->groupTransform->Children().size(), 2u);

  // Data that cannot be decoded never becomes a clip: the routine says so and goes on.
  std::vector<uint8_t> junk(64, 7);
  Load("General", false, {Clip::Decoding(junk, "Broken", *manager), Clip::Loaded(Tone("Drum", 1))});
  engine::AudioClip::WaitForDecodes();
  RunFor(0.1);
  EXPECT_EQ(manager->GetAudioSource("Broken"), nullptr);
  EXPECT_NE(manager->GetAudioSource("Drum"), nullptr);
  EXPECT_TRUE(log.Contains("Broken could not be loaded", engine::LogLevel::Error));
}

TEST_F(AudioManagerTest, ALowLatencySoundPlaysOnlyWhileItsGroupIsHeard) {
  Load("Effects", true, {Clip::Loaded(Tone("Chime", 0.5)), Clip::Loaded(Tone("Pop", 0.25))});
  Load("General", false, {Clip::Loaded(Tone("Chime", 2))});
  engine::AudioSource* chime = manager->GetAudioSource("Chime");
  ASSERT_NE(chime, nullptr);
  // "Chime" is both a library source and a low-latency sound: the source's length counts.
  EXPECT_FLOAT_EQ(manager->GetAudioLength("Chime"), 2);
  EXPECT_FLOAT_EQ(manager->GetAudioLength("Pop"), 0.25f);

  manager->AdjustAudioGroupVolume("Effects", 0);
  manager->PlayAudio("Chime", false);
  EXPECT_FALSE(AnyTrackBusy());
  EXPECT_FALSE(chime->IsPlaying());  // the library's source of that name is not tried instead

  manager->AdjustAudioGroupVolume("Effects", 2);
  EXPECT_EQ(manager->GetAudioGroup("Effects")->volume, 1);  // clamped
  manager->PlayAudio("Pop", "Effects", false);
  EXPECT_TRUE(AnyTrackBusy());
  // Pausing the group leaves its low-latency sounds playing.
  manager->PauseAudioGroup("Effects");
  EXPECT_TRUE(AnyTrackBusy());

  manager->PlayAudio("Pop", "Nowhere", false);
  EXPECT_TRUE(log.Contains("Pop is not found in Audio Group Nowhere", engine::LogLevel::Error));

  manager->UnloadAudios(std::vector<std::string>{"Pop"});
  EXPECT_FALSE(manager->lowLatencyLibrary.count("Pop"));
  EXPECT_FALSE(manager->LowLatency().Has("Pop"));
}

TEST_F(AudioManagerTest, AGroupsVolumeReachesItsSourcesAndExternalMembersButPauseDoesNot) {
  auto& outside = scene().AddRoot("Radio").Add<engine::AudioSource>();
  outside.SetClip(Tone("Radio", 1));
  manager->GetAudioGroup("Music")->AddMember(outside);
  manager->AdjustAudioGroupVolume("Music", 0.25f);
  EXPECT_EQ(theme->Volume(), 0.25f);
  EXPECT_EQ(outside.Volume(), 0.25f);
  outside.Play();
  manager->PauseAudioGroup("Music");
  EXPECT_TRUE(outside.IsPlaying());
  manager->GetAudioGroup("Music")->RemoveMember(outside);
  manager->AdjustAudioGroupVolume("Music", 1);
  EXPECT_EQ(outside.Volume(), 0.25f);
}

TEST_F(AudioManagerTest, ReplacingAGroupUnloadsItsSoundsAndStartsAtFullVolume) {
  Load("Voices", false, {Clip::Loaded(Tone("Hello", 1))});
  Load("Voices", true, {Clip::Loaded(Tone("Hum", 1))});
  manager->AdjustAudioGroupVolume("Voices", 0.5f);
  manager->CreateAudioGroup("Voices");
  EXPECT_EQ(manager->GetAudioSource("Hello"), nullptr);
  EXPECT_FALSE(manager->lowLatencyLibrary.count("Hum"));
  EXPECT_FALSE(manager->LowLatency().Has("Hum"));
  ASSERT_NE(manager->GetAudioGroup("Voices"), nullptr);
  EXPECT_EQ(manager->GetAudioGroup("Voices")->volume, 1);
  Step();
  EXPECT_TRUE(manager->GetAudioGroup("Voices")->groupTransform->Children().empty());

  manager->UnloadAudioGroup("Music");
  EXPECT_EQ(manager->GetAudioGroup("Music"), nullptr);
  EXPECT_EQ(manager->GetAudioSource("Theme"), nullptr);
  manager->UnloadAudioGroup("Music");  // nothing left: nothing happens
}

TEST_F(AudioManagerTest, ASecondManagerRemovesItself) {
  auto& copy = scene().AddRoot("Audio Manager Copy");
  engine::Weak<engine::Object> weak(&copy);
  copy.Add<AudioManager>();
  Step();
  EXPECT_EQ(AudioManager::Instance(), manager);
  EXPECT_FALSE(weak);  // the copy took its object with it
  EXPECT_TRUE(manager->initialized());
}

}  // namespace
