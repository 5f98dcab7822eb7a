/*
 * Adds a new root object to the given scene, puts the manager component on it and returns that
 * component by reference.
 */
#include "scenes/shell/cloud_save_view.h"

#include "app/cloud/cloud_save_manager.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace scenes {

Aerivale::CloudSaveManager& BuildCloudSave(engine::Scene& scene) {
  return scene.AddRoot("Cloud Save Manager").Add<Aerivale::CloudSaveManager>();
}

}  // namespace scenes
