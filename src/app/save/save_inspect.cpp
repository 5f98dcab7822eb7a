/*
 * Reads a whole file, decodes it as a save, prints its JSON and, on request, encodes the same
 * object to a second path. The first step that fails ends the run, so each step can use the result
 * before it unchecked.
 */
#include "app/save/save_inspect.h"

#include "app/save/game_save.h"
#include "platform/files/durable_file.h"

#include <span>

namespace Aerivale {

int InspectSave(const std::string& file, const std::optional<std::string>& rewrite, std::ostream& out,
                std::ostream& err) {
  std::optional<std::string> bytes = platform::ReadWholeFile(file);
  if (!bytes) {
    err << file << ": cannot be opened\n";
    return 1;
  }
  auto save = GameSave::ReadUnrepaired(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
  if (!save) {
    err << file << ": not a readable save: " << save.Error() << "\n";
    return 1;
  }
  auto json = save.Value()->ToJson(true);
  if (!json) {
    err << file << ": cannot be shown: " << json.Error() << "\n";
    return 1;
  }
  // Printed before the rewrite, so the JSON is already out when a later write fails and the result
  // is 1.
  out << json.Value() << "\n";
  if (rewrite) {
    // Encoding is finished before ReplaceFile is called, so an encoding error leaves the target
    // path untouched.
    auto stream = save.Value()->ToBytes();
    if (!stream) {
      err << *rewrite << ": cannot be written: " << stream.Error() << "\n";
      return 1;
    }
    const std::vector<uint8_t>& data = stream.Value();
    platform::WriteResult written = platform::ReplaceFile(
        *rewrite, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    if (!written) {
      err << written.error << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace Aerivale
