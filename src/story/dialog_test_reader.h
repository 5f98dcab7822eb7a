// The developer's dialogue reader: a writer types a dialogue id, starts it and reads it through
// in the real dialogue box, with the portraits of the game's own package. It runs in a scene of
// its own, without the shell: it opens the portrait package itself and lends it to the chains.
//
//   reader.inputField->SetText("Memory_001_Start");
//   reader.StartEvent();  // the controls hide, the dialogue plays, the controls come back
#pragma once

#include "engine/core/weak.h"
#include "engine/scene/component.h"

#include <memory>
#include <string>

namespace engine {
class AssetPackage;
class InputField;
class Object;
class Text;
}  // namespace engine

class DialogTestReader final : public engine::Component {
 public:
  // The messages of the message label.
  static constexpr const char* kEmptyID = "ID cannot be empty";
  static constexpr const char* kNotFound = "ID Not Found: ";

  // ---- set in the scene ----
  engine::Weak<engine::Object> showGroup;  // shown while a dialogue plays
  engine::Weak<engine::Object> hideGroup;  // hidden while a dialogue plays
  engine::Weak<engine::InputField> inputField;
  engine::Weak<engine::Text> text;  // the message label

  // The portrait package this reader opened; the chains take their portraits from it.
  std::shared_ptr<engine::AssetPackage> characterBundle;

  // Plays the dialogue whose id is typed in, or says why it cannot.
  void StartEvent();
  // Ends the dialogue after the line on screen: the line shows whole and the box fades away.
  void BreakEvent();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void ShowControls(bool shown);
};
