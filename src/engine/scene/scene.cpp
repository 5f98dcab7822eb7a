/*
 * Adds root objects to a scene and finds objects by path, passing what follows the first slash to
 * each root that matches.
 */
#include "engine/scene/scene.h"

#include "engine/scene/world.h"

namespace engine {

Scene::~Scene() = default;

Object& Scene::AddRoot(std::string objectName) {
  auto root = std::make_unique<Object>(std::move(objectName));
  root->scene_ = this;
  Object& ref = *root;
  roots_.push_back(std::move(root));
  return ref;
}

Object* Scene::Find(std::string_view path) const {
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (auto& root : roots_) {
    if (root->name != head || root->Destroying()) continue;
    if (slash == std::string_view::npos) return root.get();
    // A miss below this root is not final: another root may share the name.
    if (Object* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

}  // namespace engine
