// Objects make up a scene: a named node with a transform, children and components. The scene
// owns its objects, an object its children and components; everything else refers to them with
// Weak<T>. Destroying takes effect at the end of the frame unless asked for at once, and memory
// is never freed while a callback runs.
#pragma once

#include "engine/core/weak.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;

class Object : public Living {
 public:
  explicit Object(std::string objectName = "Object");
  ~Object() override;

  std::string name;
  Transform transform{*this};
  int layer = 0;  // for cameras and taps; 0 is the default layer

  Object* Parent() const { return parent_; }
  // The topmost of its ancestors; itself at the root of its scene.
  Object& Root();
  Scene* GetScene() const;
  const std::vector<std::unique_ptr<Object>>& Children() const { return children_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Object* Child(int index) const;

  // Makes a child at the end of the child list.
  Object& AddChild(std::string childName = "Object");
  // Moves this object under another (nullptr: to the root of its scene).
  void SetParent(Object* newParent, bool keepWorldPosition = false);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // A descendant by slash-separated path of names ("Frame/Title").
  Object* Find(std::string_view path) const;

  bool ActiveSelf() const { return active_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);
  // Destroyed at the end of the frame, or now; the memory goes at the end of the frame.
  bool Destroying() const { return destroying_; }

  template <class T, class... Args>
  T& Add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  template <class T>
  T* Get() const {
    for (auto& c : components_) {
      if (auto* t = ComponentCast<T>(c.get()); t && !c->destroying_) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetAll() const {
    std::vector<T*> found;
    for (auto& c : components_) {
      if (auto* t = ComponentCast<T>(c.get()); t && !c->destroying_) found.push_back(t);
    }
    return found;
  }
  template <class T>
  T* GetInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = Get<T>()) return t;
    for (auto& child : children_) {
      if (auto* t = child->GetInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetAllInChildren(std::vector<T*>& found, bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (auto* t : GetAll<T>()) found.push_back(t);
    for (auto& child : children_) child->GetAllInChildren<T>(found, includeInactive);
  }
  template <class T>
  T* GetInParent() const {
    for (const Object* o = this; o; o = o->parent_) {
      if (auto* t = o->Get<T>()) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class Scene;
  friend class World;
  friend class Component;

  void Attach(std::unique_ptr<Component> component);
  void ApplyActive(bool wasActive);
  std::unique_ptr<Object> Detach();

  Object* parent_ = nullptr;
  Scene* scene_ = nullptr;  // set on roots; children ask their root
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_ = true;
  bool destroying_ = false;
};

// Destroys an object (with its children) or a component at the end of the frame.
void Destroy(Object* object);
void Destroy(Component* component);
// Destroys at once: hooks run and handles read none now; the memory goes at the end of the frame.
void DestroyNow(Object* object);

}  // namespace engine
