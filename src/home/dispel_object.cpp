#include "home/dispel_object.h"

#include "app/save/game_save.h"
#include "engine/scene/object.h"
#include "home/main_ui.h"

#include <algorithm>

void DispelObject::Start() { StartRoutine(SetUp()); }

engine::Routine DispelObject::SetUp() {
  // The prop stays as the scene built it until the hub is ready.
  co_await engine::Until([] { return MainUI::Instance() && MainUI::Instance()->ready; });
  auto save = Aerivale::GameSave::currentSave;
  const bool dispelled =
      save && std::ranges::find(save->dispeledKeyMemories, dispelKey) != save->dispeledKeyMemories.end();
  GetObject().SetActive(dispelled);
}
