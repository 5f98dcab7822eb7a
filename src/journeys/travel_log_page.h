// The travel log window: the player's diary of the last 30 gains and spendings, newest first,
// one row each with the entry's sentence and its age, which refreshes every five seconds.
#pragma once

#include "app/save/save_records.h"
#include "engine/core/weak.h"
#include "engine/scene/component.h"
#include "ui/windows/ui_window.h"

#include <functional>
#include <vector>

namespace engine {
class Object;
class Text;
}  // namespace engine

namespace Aerivale {

// One row of the log.
class TravelLogBlock : public engine::Component {
 public:
  engine::Weak<engine::Text> description, timeText;
  TravelLog log;

  void SetWithTravelLog(const TravelLog& entry);
  void UpdateTime();
};

}  // namespace Aerivale

class TravelLogPage : public UIWindow {
 public:
  static constexpr int kInitialBlocks = 15;

  // ---- set in the scene ----
  engine::Weak<engine::Object> blocksParent;
  // Makes one row under the parent.
  std::function<Aerivale::TravelLogBlock&(engine::Object& parent)> blockTemplate;

  // ---- state ----
  std::vector<engine::Weak<Aerivale::TravelLogBlock>> allBlocks;

  void InitializedInitialBlocks();
  // Shows the save's entries, newest first, growing the rows to as many as there are entries.
  void UpdateTravelLogViews();

 protected:
  engine::Routine OnStart() override;

 private:
  void AddBlock();
};
