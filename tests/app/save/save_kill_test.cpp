// A save being written when the process dies: a writer writes ever new saves and is killed at
// random moments, 200 times over; each time the file must be a whole save, the one it held
// before the write that was cut or the one that write was making, never a part of one.
#include "kill_states.h"
#include "platform/files/durable_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define AERIVALE_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef AERIVALE_ADDRESS_SANITIZER
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

namespace fs = std::filesystem;

// The writer, started on a save folder, with the output on which it names each state it writes.
class Writer {
 public:
  explicit Writer(const std::string& folder) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return;
    output_ = ends[0];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    std::string program = AERIVALE_SAVE_WRITER;
    char* argv[] = {program.data(), const_cast<char*>(folder.c_str()), nullptr};
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
  }
  ~Writer() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) ::close(output_);
  }

  bool Started() const { return pid_ > 0 && output_ >= 0; }

  // Waits until the writer has named its first state.
  bool WaitForFirstState() {
    pollfd wait{output_, POLLIN, 0};
    if (::poll(&wait, 1, 10000) != 1) return false;
    return ReadSome() > 0 && !output.empty();
  }

  // Kills the writer, reaps it and reads what it said until then; true when SIGKILL ended it.
  bool Kill() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    reaped_ = true;
    while (ReadSome() > 0) {
    }
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

  // The states it named, in order.
  std::vector<int32_t> States() const {
    std::vector<int32_t> states;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) states.push_back(std::stoi(line));
    return states;
  }

  std::string output;

 private:
  ssize_t ReadSome() {
    char buffer[4096];
    ssize_t n = ::read(output_, buffer, sizeof buffer);
    if (n > 0) output.append(buffer, static_cast<size_t>(n));
    return n;
  }

  pid_t pid_ = -1;
  int output_ = -1;
  bool reaped_ = false;
};

TEST(SaveKill, AWriteKilledAtAnyMomentLeavesTheOldSaveOrTheNewOne) {
  engine::Log::SetEchoToStandardError(false);
  std::random_device seed;
  const fs::path folder = fs::temp_directory_path() / ("aerivale-kill-" + std::to_string(seed()));
  const fs::path saves = folder / "Saves";
  const std::string file = (saves / "Game.sav").string();
  fs::create_directories(saves);

  std::mt19937 random(2026);
  std::uniform_int_distribution<int> delayMicroseconds(0, 4000);
  int32_t onDisk = 0;  // the state the file holds; 0 while there is none
  int keptOld = 0, tookNew = 0;
  for (int kill = 0; kill < 200; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    Writer writer(saves.string());
    ASSERT_TRUE(writer.Started());
    ASSERT_TRUE(writer.WaitForFirstState()) << "the writer did not start writing";
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
    ASSERT_TRUE(writer.Kill()) << "the writer ended by itself: " << writer.output;

    const std::vector<int32_t> states = writer.States();
    ASSERT_FALSE(states.empty());
    // The write under way when the kill came, and the state before it.
    const int32_t newer = states.back();
    const int32_t older = states.size() > 1 ? states[states.size() - 2] : onDisk;
    ASSERT_EQ(states.front(), onDisk + 1) << "the writer goes on from the file's state";

    std::optional<std::string> bytes = platform::ReadWholeFile(file);
    if (!bytes) {
      ASSERT_EQ(older, 0) << "a save that was written has gone";
      continue;
    }
    auto save = Aerivale::GameSave::Load(file);
    ASSERT_NE(save, nullptr) << "the save cannot be read after the kill";
    const int32_t found = save->ownDandelion;
    ASSERT_TRUE(found == older || found == newer) << found << " is neither " << older << " nor " << newer;
    // Byte for byte the stream of that state, so nothing of another write is mixed in.
    const std::vector<uint8_t> expected = kill_states::State(found)->ToBytes().Value();
    ASSERT_EQ(*bytes, std::string(expected.begin(), expected.end()));
    (found == newer ? tookNew : keptOld)++;
    onDisk = found;
  }
  // Kills that found the file still holding the old save came during a write, so the test did
  // cut writes short. Under the address sanitizer building each state takes far longer than
  // writing it, so nearly every kill lands between writes; there only the invariant above holds.
  if (!kUnderAddressSanitizer) EXPECT_GT(keptOld, 0);
  RecordProperty("KeptOld", keptOld);
  RecordProperty("TookNew", tookNew);
  RecordProperty("LastState", onDisk);

  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

}  // namespace
