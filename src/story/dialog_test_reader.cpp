#include "story/dialog_test_reader.h"

#include "app/shell/global_manager.h"
#include "engine/dialogue/say_box.h"
#include "engine/dialogue/typewriter.h"
#include "engine/scene/object.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/text.h"
#include "story/dialog_control.h"
#include "story/dialog_data.h"

#include <string_view>

namespace {

// Blank as a writer sees it: spaces, tabs and line ends, and the no-break and ideographic
// spaces an input method may type.
bool IsBlank(std::string_view typed) {
  size_t at = 0;
  while (at < typed.size()) {
    const char c = typed[at];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
      ++at;
    } else if (typed.substr(at, 2) == "\xc2\xa0") {
      at += 2;
    } else if (typed.substr(at, 3) == "\xe3\x80\x80") {
      at += 3;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

void DialogTestReader::OnCreate() {
  characterBundle = GlobalManager::OpenPlatformPackage("sprites/characters");
  DialogData::characterBundle = characterBundle;
}

void DialogTestReader::OnDestroy() {
  // The game's own package serves again once the reader is gone.
  if (DialogData::characterBundle == characterBundle) DialogData::characterBundle.reset();
}

void DialogTestReader::StartEvent() {
  const std::string id = inputField ? inputField->GetText() : std::string();
  engine::Text* message = text.Get();
  auto say = [message](std::string line) {
    if (message) message->text = std::move(line);
  };
  if (IsBlank(id)) {
    say(kEmptyID);
    return;
  }
  if (!DialogData::dialogList.contains(id) && !DialogData::tutorialDialogs.contains(id)) {
    say(kNotFound + id);
    return;
  }
  DialogControl* player = DialogControl::Instance();
  if (!player) return;
  say("");
  ShowControls(false);
  player->StartDialog(id);
  engine::Weak<DialogTestReader> self(this);
  player->onAllDialogFinished = [self] {
    if (self) self->ShowControls(true);
  };
}

void DialogTestReader::BreakEvent() {
  DialogControl* player = DialogControl::Instance();
  if (!player) return;
  // Whether a line is on screen now, being written or waiting for the tap.
  engine::Typewriter* writer = player->writer.Get();
  const bool onLine = writer && writer->Busy();
  player->AddNextDialog(nullptr);
  engine::SayBox* box = player->sayDialog.Get();
  if (!box) return;
  engine::SayOptions options;
  options.clearPrevious = false;
  options.waitForInput = false;
  options.fadeWhenDone = true;
  options.stopVoiceOver = false;
  options.waitForVoiceOver = false;
  // Saying over a line drops the line's own callback, and the chain would never end: the empty
  // line takes the callback over, so that the chain, cut here, ends as it would after the tap.
  // Once the last line has been read the end is on its way already, and nothing is added.
  engine::Action goOn;
  if (onLine) {
    engine::Weak<DialogControl> weak(player);
    goOn = [weak] {
      if (weak) weak->SayNextDialog();
    };
  }
  box->Say("", options, goOn);
}

void DialogTestReader::ShowControls(bool shown) {
  if (engine::Object* group = hideGroup.Get()) group->SetActive(shown);
  if (engine::Object* group = showGroup.Get()) group->SetActive(!shown);
}
