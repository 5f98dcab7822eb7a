// A scene is a named set of root objects, built whole by its builder function.
#pragma once

#include "engine/scene/object.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene {
 public:
  explicit Scene(std::string sceneName) : name(std::move(sceneName)) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string name;

  Object& AddRoot(std::string objectName = "Object");
  const std::vector<std::unique_ptr<Object>>& Roots() const { return roots_; }
  // The first root of that name, or a descendant by path ("Canvas/Window").
  Object* Find(std::string_view path) const;
  template <class T>
  T* FindComponent(bool includeInactive = false) const {
    for (auto& root : roots_) {
      if (auto* t = root->GetInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const {
    std::vector<T*> found;
    for (auto& root : roots_) root->GetAllInChildren<T>(found, includeInactive);
    return found;
  }

 private:
  friend class Object;
  friend class World;
  std::vector<std::unique_ptr<Object>> roots_;
};

}  // namespace engine
