// Writes the kill test's saves into a folder without end, each a different state: it goes on
// from the state the folder's save holds, and tells on its output which state it writes next,
// before writing it.
#include "app/save/game_save.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "kill_states.h"
#include "platform/files/durable_file.h"

#include <unistd.h>

#include <string>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  engine::ManualWallClock wall(kill_states::kClockTicks);
  engine::Clocks::Install(nullptr, &wall);
  engine::Log::SetEchoToStandardError(false);
  Aerivale::GameSave::savePath = argv[1];

  int32_t n = 1;
  if (auto file = platform::ReadWholeFile(Aerivale::GameSave::SaveFile())) {
    auto read = Aerivale::GameSave::ReadUnrepaired(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(file->data()), file->size()));
    if (!read) return 3;
    n = read.Value()->ownDandelion + 1;
  }
  for (;; ++n) {
    auto state = kill_states::State(n);
    const std::string line = std::to_string(n) + "\n";
    if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 4;
    // A failed write leaves the old save; the same state is tried again.
    while (!Aerivale::GameSave::Save(*state)) {
    }
  }
}
