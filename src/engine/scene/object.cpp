/*
 * Keeps the object tree and carries changes of active state down to components. Each object sits
 * in one owning list, its parent's children or its scene's roots, and Detach takes it out so that
 * SetParent can put it in another. SetActive and SetParent note whether the object was active
 * before the change, then ApplyActive compares that with the new state and runs hooks over the
 * subtree if it differs. Destruction is handed to the World.
 */
#include "engine/scene/object.h"

#include "engine/core/log.h"
#include "engine/core/scheduler.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"

#include <algorithm>

namespace engine {

Object::Object(std::string objectName) : name(std::move(objectName)) {}

// The body runs before the members are destroyed, so the life ends while children and components
// still exist.
Object::~Object() { EndLife(); }

Scene* Object::GetScene() const {
  const Object* root = this;
  while (root->parent_) root = root->parent_;
  return root->scene_;
}

Object& Object::Root() {
  Object* root = this;
  while (root->parent_) root = root->parent_;
  return *root;
}

Object* Object::Child(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<size_t>(index)].get();
}

// The reference stays good when the child list grows, because the list holds pointers and the
// object itself does not move.
Object& Object::AddChild(std::string childName) {
  auto child = std::make_unique<Object>(std::move(childName));
  child->parent_ = this;
  Object& ref = *child;
  children_.push_back(std::move(child));
  return ref;
}

bool Object::ActiveInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_) {
    if (!o->active_ || o->destroying_) return false;
  }
  return true;
}

// Hands ownership to the caller: dropping the result destroys the object and its subtree. Null
// means it was in no list.
std::unique_ptr<Object> Object::Detach() {
  std::vector<std::unique_ptr<Object>>* list = nullptr;
  if (parent_) {
    list = &parent_->children_;
  } else if (scene_) {
    list = &scene_->roots_;
  }
  if (!list) return nullptr;
  auto it = std::find_if(list->begin(), list->end(), [&](auto& o) { return o.get() == this; });
  if (it == list->end()) return nullptr;
  auto self = std::move(*it);
  list->erase(it);
  parent_ = nullptr;
  scene_ = nullptr;
  return self;
}

void Object::SetParent(Object* newParent, bool keepWorldPosition) {
  if (newParent == parent_ && (newParent || scene_)) return;
  // The walk starts at newParent itself, so making an object its own parent is refused as well.
  for (Object* o = newParent; o; o = o->parent_) {
    if (o == this) {
      Log::Error("An object cannot become a child of its own descendant.");
      return;
    }
  }
  // All three are read before Detach, which clears parent_ and scene_ and with them the way to the
  // old state.
  bool wasActive = ActiveInHierarchy();
  glm::vec3 world = transform.Position();
  Scene* scene = GetScene();
  auto self = Detach();
  if (!self) return;
  if (newParent) {
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
  } else {
    Scene& target = scene ? *scene : World::Instance().ActiveScene();
    scene_ = &target;
    target.roots_.push_back(std::move(self));
  }
  if (keepWorldPosition) transform.SetPosition(world);
  ApplyActive(wasActive);
}

int Object::SiblingIndex() const {
  const auto* list = parent_ ? &parent_->children_ : scene_ ? &scene_->roots_ : nullptr;
  if (!list) return 0;
  for (size_t i = 0; i < list->size(); ++i) {
    if ((*list)[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

void Object::SetSiblingIndex(int index) {
  auto* list = parent_ ? &parent_->children_ : scene_ ? &scene_->roots_ : nullptr;
  if (!list) return;
  int from = SiblingIndex();
  int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
  if (from == to) return;
  // The target index counts in the finished list. Moving A from 0 to 2 in A, B, C, D leaves B, C,
  // D after the erase, and the insert gives B, C, A, D.
  auto self = std::move((*list)[static_cast<size_t>(from)]);
  list->erase(list->begin() + from);
  list->insert(list->begin() + to, std::move(self));
}

// The large index is clamped to the last position.
void Object::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Object::SetAsFirstSibling() { SetSiblingIndex(0); }

// Matches one name per level: "Frame/Title" looks for a child "Frame", then searches it for
// "Title". If that fails, the next sibling called "Frame" is tried. Inactive objects are found
// too.
Object* Object::Find(std::string_view path) const {
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (auto& child : children_) {
    if (child->name == head && !child->destroying_) {
      if (slash == std::string_view::npos) return child.get();
      if (Object* found = child->Find(path.substr(slash + 1))) return found;
    }
  }
  return nullptr;
}

void Object::SetActive(bool active) {
  if (active_ == active) return;
  // Under an inactive parent this is false before and after, so the flag changes but no hooks run.
  bool wasActive = ActiveInHierarchy();
  active_ = active;
  ApplyActive(wasActive);
}

namespace {

void Activate(Object& object) {
  if (!object.ActiveSelf()) return;
  World::Instance().RunPendingHooks(object);
  // Hooks may add children, so the loop goes by index and reads the list afresh at each step;
  // iterators could be left dangling.
  for (size_t i = 0; i < object.Children().size(); ++i) Activate(*object.Children()[i]);
}

}  // namespace

void Object::ApplyActive(bool wasActive) {
  bool now = ActiveInHierarchy();
  if (now == wasActive || World::Instance().Building()) return;
  if (now) {
    Activate(*this);
    return;
  }
  // Deactivation: every live component of the subtree is disabled and its routines stop.
  std::vector<Object*> stack{this};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->live_) {
        c->live_ = false;
        c->OnDisable();
      }
      // Done for components that are not live as well. Delayed calls are not cancelled here.
      Scheduler::Instance().StopAll(c->Life());
    }
    for (auto& child : o->children_) stack.push_back(child.get());
  }
}

void Object::Attach(std::unique_ptr<Component> component) {
  component->object_ = this;
  components_.push_back(std::move(component));
  // On an active object pending hooks run before Add returns its reference. During building, or on
  // an inactive object, they are left for later.
  if (!World::Instance().Building() && ActiveInHierarchy()) World::Instance().RunPendingHooks(*this);
}

void Destroy(Object* object) {
  if (object && !object->Destroying()) World::Instance().QueueDestroy(object);
}

void Destroy(Component* component) {
  if (component) World::Instance().QueueDestroy(component);
}

void DestroyNow(Object* object) {
  if (object) World::Instance().DestroyObjectNow(object);
}

}  // namespace engine
