/*
 * Drives the frame, scene changes, component hooks and destruction. The flags created_, live_,
 * started_ and destroying_ on each component decide which hooks are still due, and the lifecycle
 * code sets them before the call, so a nested pass doesn't run the same hook twice. Destruction
 * has two halves: hooks run and handles end first, while the memory waits in the grave lists until
 * no callback can be using it. Hooks may change the scene under a running loop, which is why the
 * loops here use indexes, weak handles or copies.
 */
#include "engine/scene/world.h"

#include "engine/animation/tween.h"
#include "engine/assets/asset_cache.h"
#include "engine/assets/assets.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/text/text_layout.h"

#include <algorithm>

namespace engine {

World& World::Instance() {
  static World world;
  return world;
}

World::World() = default;

// ---- scenes ----------------------------------------------------------------------------------

void World::RegisterScene(const std::string& name, SceneBuilder build,
                          std::function<ScenePreparer()> prepare) {
  builders_[name] = {std::move(build), std::move(prepare)};
}

Scene& World::ActiveScene() {
  if (!active_) active_ = std::make_unique<Scene>("Untitled");
  return *active_;
}

void World::KeepAcrossScenes(Object& root) {
  if (root.Parent()) {
    Log::Warningf("Only root objects can be kept across scenes: {}", root.name);
    return;
  }
  // A repeated call for an object already kept changes nothing.
  if (root.scene_ == &kept_) return;
  auto self = root.Detach();
  if (!self) return;
  // Detach handed over ownership, and the object must now name kept_ as its scene. ActivateScene
  // destroys only the active scene's roots, so this one outlives the change.
  self->scene_ = &kept_;
  kept_.roots_.push_back(std::move(self));
}

void World::ActivateScene(const std::string& name) {
  std::string previous = active_ ? active_->name : std::string();
  if (active_) {
    // The old scene's objects go now, with their hooks; their memory at the end of the frame.
    for (size_t i = active_->roots_.size(); i-- > 0;) {
      // Hooks may remove other roots too, so the index is checked again. If five roots shrink to
      // two after the first step, 3 and 2 are skipped and 1 and 0 still go.
      if (i < active_->roots_.size()) DestroyObjectNow(active_->roots_[i].get());
    }
    // active_ is empty from here until the new scene is made, so HasActiveScene() is false for
    // sceneUnloaded listeners.
    graveScenes_.push_back(std::move(active_));
    sceneUnloaded.Invoke(previous);
  }
  active_ = std::make_unique<Scene>(name);
  {
    // The block closes the build before the event below, so listeners meet a scene whose hooks
    // have run, unless an outer build is still open.
    Build build;
    builders_.at(name).build(*active_);
  }
  activeSceneChanged.Invoke(previous, name);
}

bool World::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    Log::Errorf("Scene '{}' does not exist.", name);
    return false;
  }
  ActivateScene(name);
  return true;
}

std::shared_ptr<const SceneLoad> World::LoadSceneAsync(const std::string& name) {
  auto load = std::make_shared<SceneLoad>();
  load->name = name;
  if (!HasScene(name)) {
    Log::Errorf("Scene '{}' does not exist.", name);
    // Both flags are set, so a caller waiting only for done also stops on a failure.
    load->failed = load->done = true;
    return load;
  }
  auto& registered = builders_.at(name);
  // The registered prepare runs now, at the request; the preparer it returns is first called when
  // this load reaches the front of the queue.
  loads_.push_back({load, registered.prepare ? registered.prepare() : ScenePreparer{}, 0});
  return load;
}

void World::StepLoads() {
  if (loads_.empty()) return;
  // Only the front load advances; the others wait in the order they were requested.
  auto& loading = loads_.front();
  ++loading.frames;
  float prepared = loading.prepare ? std::clamp(loading.prepare(), 0.0f, 1.0f) : 1.0f;
  // A load always spans at least one frame, so callers see its progress before it is done.
  loading.load->progress = 0.9f * prepared;
  if (prepared < 1.0f || loading.frames < 2) return;
  // The entry is erased before the scene is built, because hooks of the new scene may call
  // LoadSceneAsync and grow loads_, which would leave the reference `loading` dangling.
  auto load = loading.load;
  loads_.erase(loads_.begin());
  ActivateScene(load->name);
  load->progress = 1;
  load->done = true;
}

// ---- builds and hooks ----------------------------------------------------------------------

World::Build::Build() { ++World::Instance().buildDepth_; }

World::Build::~Build() {
  World& world = World::Instance();
  // Only the outermost build runs the hooks. The depth is already 0 while they run, so Building()
  // is false inside them.
  if (--world.buildDepth_ > 0) return;
  // The scene stands whole: every created hook runs, then every enabled hook.
  std::vector<Component*> all;
  auto gather = [&](Scene& scene) {
    for (size_t i = 0; i < scene.roots_.size(); ++i) {
      std::vector<Object*> stack{scene.roots_[i].get()};
      while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        if (!o->ActiveInHierarchy()) continue;
        for (auto& c : o->components_) all.push_back(c.get());
        // Pushed backwards so that the first child is popped first: parents come before children,
        // and siblings keep their order.
        for (size_t k = o->children_.size(); k-- > 0;) stack.push_back(o->children_[k].get());
      }
    }
  };
  gather(world.kept_);
  if (world.active_) gather(*world.active_);
  // A hook may destroy components later in the list; their weak handles then give null instead of
  // a stale pointer.
  std::vector<Weak<Component>> weak(all.begin(), all.end());
  for (auto& handle : weak) {
    Component* c = handle.Get();
    if (c && !c->created_ && !c->destroying_ && c->object_->ActiveInHierarchy()) {
      c->created_ = true;
      c->OnCreate();
    }
  }
  // A second pass, so that an OnEnable can count on OnCreate having run for the other active
  // components of the scene.
  for (auto& handle : weak) {
    Component* c = handle.Get();
    if (c && c->created_ && c->enabled_ && !c->live_ && !c->destroying_ && c->object_->ActiveInHierarchy()) {
      c->live_ = true;
      c->OnEnable();
    }
  }
}

// Covers this object's own components, not its children. Unlike the end of a build, each component
// gets OnCreate and OnEnable together before the next one's turn. The size is read anew each time,
// so components added by a hook are reached too.
void World::RunPendingHooks(Object& object) {
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component* c = object.components_[i].get();
    if (c->destroying_ || !object.ActiveInHierarchy()) continue;
    if (!c->created_) {
      c->created_ = true;
      c->OnCreate();
    }
    // Checked again because OnCreate may have disabled or destroyed the component, or turned its
    // object off.
    if (c->enabled_ && !c->live_ && !c->destroying_ && object.ActiveInHierarchy()) {
      c->live_ = true;
      c->OnEnable();
    }
  }
}

int World::AddHook(FrameStage stage, std::function<void()> hook) {
  // Shutdown doesn't reset the counter, so an id kept from an earlier run can't remove a later
  // run's hook.
  int id = nextHook_++;
  hooks_.push_back(std::make_shared<Hook>(Hook{id, stage, std::move(hook)}));
  return id;
}

void World::RemoveHook(int id) {
  // Gone at once: a canvas turned on and off with every window would otherwise leave a hook
  // behind each time, and every frame would go through all of them. A run of the hooks under
  // way holds its own copy, in which the removed one is skipped.
  std::erase_if(hooks_, [id](const std::shared_ptr<Hook>& hook) {
    if (hook->id != id) return false;
    hook->removed = true;
    return true;
  });
}

void World::RunHooks(FrameStage stage) {
  // Hooks may add or remove hooks while they run. One added now is not in this copy and first runs
  // the next time its stage comes round.
  auto snapshot = hooks_;
  for (auto& hook : snapshot) {
    if (hook->stage == stage && !hook->removed) hook->fn();
  }
}

void World::Post(std::function<void()> work) {
  std::lock_guard lock(postMutex_);
  posted_.push_back(std::move(work));
}

// ---- the frame -------------------------------------------------------------------------------

void World::CollectComponents(std::vector<Component*>& out) {
  out.clear();
  auto gather = [&](Scene& scene) {
    std::vector<Object*> stack;
    for (size_t i = scene.roots_.size(); i-- > 0;) stack.push_back(scene.roots_[i].get());
    while (!stack.empty()) {
      Object* o = stack.back();
      stack.pop_back();
      // Leaving an object out leaves out its whole subtree, so checking its own flag is enough.
      if (!o->active_ || o->destroying_) continue;
      for (auto& c : o->components_) {
        if (c->live_) out.push_back(c.get());
      }
      for (size_t k = o->children_.size(); k-- > 0;) stack.push_back(o->children_[k].get());
    }
  };
  gather(kept_);
  if (active_) gather(*active_);
}

void World::Frame() {
  Time::BeginFrame(Clocks::Frame().Now());

  std::vector<std::function<void()>> posted;
  {
    std::lock_guard lock(postMutex_);
    // The list is taken under the lock but run without it, so the work may call Post itself; what
    // it posts waits for the next frame.
    posted.swap(posted_);
  }
  for (auto& work : posted) work();
  RunHooks(FrameStage::Events);
  Input::BeginFrame();
  StepLoads();

  RunHooks(FrameStage::Pointers);

  // Components are gathered once; a component made during the frame starts in the next one.
  // Raw pointers stay valid until the destruction step, and each call checks liveness first.
  CollectComponents(frameComponents_);
  auto components = frameComponents_;
  // Every due Start runs before the first Update. A component disabled by an earlier Start is
  // passed over and starts in a later frame, once it is live again.
  for (Component* c : components) {
    if (c->live_ && !c->started_ && !c->destroying_) {
      c->started_ = true;
      c->Start();
    }
  }
  for (Component* c : components) {
    if (c->live_ && c->started_ && !c->destroying_ && c->object_->ActiveInHierarchy()) c->Update();
  }

  Scheduler::Instance().StepRoutines();
  Scheduler::Instance().StepInvokes();
  Tweens::Step();
  RunHooks(FrameStage::Routines);

  // The same list again, after routines and tweens, so LateUpdate sees what they moved in this
  // frame.
  for (Component* c : components) {
    if (c->live_ && c->started_ && !c->destroying_ && c->object_->ActiveInHierarchy()) c->LateUpdate();
  }

  RunHooks(FrameStage::Layout);
  Scheduler::Instance().StepEndOfFrame();
  RunHooks(FrameStage::EndOfFrame);

  // This may free objects that frameComponents_ still points to; the list is refilled before the
  // next frame reads it.
  ProcessDestruction();
  RunHooks(FrameStage::Draw);
}

// ---- destruction -----------------------------------------------------------------------------

void World::QueueDestroy(Object* object) {
  // It reads as inactive from now; its hooks run in the destruction step.
  pendingObjects_.emplace_back(object);
  object->destroying_ = true;
}

// A component queued twice is destroyed once, since the second handle gives null after EndLife.
void World::QueueDestroy(Component* component) { pendingComponents_.emplace_back(component); }

void World::DestroyObjectNow(Object* object) {
  if (!object || !object->Alive()) return;
  // Disabled hooks, then destroyed hooks, over the whole subtree, parents first.
  std::vector<Object*> order;
  std::vector<Object*> stack{object};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    order.push_back(o);
    for (size_t k = o->children_.size(); k-- > 0;) stack.push_back(o->children_[k].get());
  }
  for (Object* o : order) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->live_) {
        c->live_ = false;
        c->OnDisable();
      }
    }
  }
  // Separate passes: every OnDisable in the subtree is done before the first OnDestroy, and
  // handles end only after the last, so an OnDestroy can still reach its neighbours through them.
  for (Object* o : order) {
    o->destroying_ = true;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      c->destroying_ = true;
      // A component whose OnCreate never ran, such as one on an object that was never active, gets
      // no OnDestroy.
      if (c->created_) c->OnDestroy();
    }
  }
  for (Object* o : order) {
    for (auto& c : o->components_) c->EndLife();
    o->EndLife();
  }
  // Only the top object is detached; its descendants are still owned by it and go to the grave
  // with it.
  if (auto self = object->Detach()) Bury(std::move(self));
}

void World::Bury(std::unique_ptr<Object> object) { graveObjects_.push_back(std::move(object)); }
void World::Bury(std::unique_ptr<Component> component) { graveComponents_.push_back(std::move(component)); }

void World::ProcessDestruction() {
  // Destruction may queue more destruction; it all happens in this step.
  while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
    // Taken out before the loop, because hooks may queue more; those go into the fresh list for
    // the next round.
    auto components = std::move(pendingComponents_);
    pendingComponents_.clear();
    for (auto& handle : components) {
      Component* c = handle.Get();
      if (!c) continue;
      Object& owner = *c->object_;
      if (c->live_) {
        c->live_ = false;
        c->OnDisable();
      }
      c->destroying_ = true;
      if (c->created_) c->OnDestroy();
      c->EndLife();
      // Looked up only after the hooks, which may have added or removed components of the same
      // owner.
      auto it = std::find_if(owner.components_.begin(), owner.components_.end(),
                             [&](auto& p) { return p.get() == c; });
      if (it != owner.components_.end()) {
        Bury(std::move(*it));
        owner.components_.erase(it);
      }
    }
    auto objects = std::move(pendingObjects_);
    pendingObjects_.clear();
    for (auto& handle : objects) DestroyObjectNow(handle.Get());
  }
  Scheduler::Instance().Collect();
  // No callback runs now: the memory of everything destroyed this frame can go.
  graveComponents_.clear();
  graveObjects_.clear();
  graveScenes_.clear();
}

// ---- quitting and shutdown -------------------------------------------------------------------

void World::AtShutdown(std::function<void()> reset) { shutdownResets_.push_back(std::move(reset)); }

// Only sets the flag that QuitRequested() reports; `quitting` is raised by RaiseQuit.
void World::RequestQuit() { quitRequested_ = true; }

void World::RaiseQuit() {
  if (quitRaised_) return;
  // Set before the event, so a listener that calls RaiseQuit again returns at once.
  quitRaised_ = true;
  quitting.Invoke();
}

void World::Shutdown() {
  // The asset worker finishes first, so that nothing it posts arrives after the queue is cleared.
  Assets::Instance().Reset();
  if (active_) {
    for (size_t i = active_->roots_.size(); i-- > 0;) {
      if (i < active_->roots_.size()) DestroyObjectNow(active_->roots_[i].get());
    }
  }
  // Kept objects go after the active scene, whose closing hooks may still use them.
  for (size_t i = kept_.roots_.size(); i-- > 0;) {
    if (i < kept_.roots_.size()) DestroyObjectNow(kept_.roots_[i].get());
  }
  pendingObjects_.clear();
  pendingComponents_.clear();
  Scheduler::Instance().Clear();
  Tweens::Clear();
  graveComponents_.clear();
  graveObjects_.clear();
  graveScenes_.clear();
  // The list itself is not cleared, so the same resets run at the next shutdown.
  for (auto& reset : shutdownResets_) reset();
  TextSystem::Shutdown();
  AssetCache::Clear();
  active_.reset();
  hooks_.clear();
  loads_.clear();
  builders_.clear();
  {
    std::lock_guard lock(postMutex_);
    posted_.clear();
  }
  // Drops this run's listeners, so events of a later run don't call them.
  paused.Clear();
  focused.Clear();
  quitting.Clear();
  activeSceneChanged.Clear();
  sceneUnloaded.Clear();
  quitRequested_ = quitRaised_ = false;
  buildDepth_ = 0;
  Time::Reset();
  Input::Reset();
}

}  // namespace engine
