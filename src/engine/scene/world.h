// The world runs the frame: it holds the loaded scenes and the objects kept across scenes,
// loads scenes (also over several frames with progress), and calls hooks and systems in a
// fixed order each frame:
//
//   events and results of other threads; pointer events and world taps; start hooks; updates;
//   routines, delayed calls and tweens; late updates; layout; end-of-frame routines;
//   destruction; drawing.
#pragma once

#include "engine/core/event.h"
#include "engine/scene/scene.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

enum class FrameStage { Events, Pointers, Routines, Layout, EndOfFrame, Draw };

// Progress of a scene that loads over several frames.
struct SceneLoad {
  std::string name;
  float progress = 0;  // 0 to 0.9 while preparing, 1 once the scene is built
  bool done = false;
  bool failed = false;
};

class World {
 public:
  // Builds the scene's objects. Runs inside a build: hooks run once the scene stands whole.
  using SceneBuilder = std::function<void(Scene&)>;
  // Called once per frame before the scene is built; returns its progress in [0, 1].
  using ScenePreparer = std::function<float()>;

  static World& Instance();

  void RegisterScene(const std::string& name, SceneBuilder build,
                     std::function<ScenePreparer()> prepare = {});
  bool HasScene(const std::string& name) const { return builders_.count(name) > 0; }

  Scene& ActiveScene();
  bool HasActiveScene() const { return active_ != nullptr; }
  // The scene of objects kept across scene changes.
  Scene& Kept() { return kept_; }
  // Moves a root object, with its children, into the kept scene.
  void KeepAcrossScenes(Object& root);

  // Replaces the active scene now; the old scene's objects are destroyed first.
  bool LoadScene(const std::string& name);
  // Starts loading over the coming frames; the scene replaces the active one when ready.
  std::shared_ptr<const SceneLoad> LoadSceneAsync(const std::string& name);

  // Runs one frame.
  void Frame();

  // Systems of other modules plug into the frame here. Hooks run in the order added.
  int AddHook(FrameStage stage, std::function<void()> hook);
  void RemoveHook(int id);
  // The hooks in force.
  size_t HookCount() const { return hooks_.size(); }

  // Runs a function on the main thread in the next frame's event step (from any thread).
  void Post(std::function<void()> work);

  // While a build is open, hooks of new objects wait until it closes.
  class Build {
   public:
    Build();
    ~Build();
    Build(const Build&) = delete;
    Build& operator=(const Build&) = delete;
  };
  bool Building() const { return buildDepth_ > 0; }

  // Application events, raised by the platform layer.
  Event<bool> paused;   // true when the game goes to the background, false on return
  Event<bool> focused;  // window focus gained or lost
  Event<> quitting;     // once, before the game ends
  // The active scene changed: the old scene's name (empty at first) and the new one's.
  Event<const std::string&, const std::string&> activeSceneChanged;
  // A scene was unloaded; its objects are destroyed.
  Event<const std::string&> sceneUnloaded;
  void RequestQuit();
  bool QuitRequested() const { return quitRequested_; }
  // Raises `quitting` once (later calls do nothing).
  void RaiseQuit();

  // Destroys every scene and hook and resets the engine's statics, so that a program can start
  // the game again in the same process.
  void Shutdown();
  // Adds a reset that every shutdown runs once the scenes are gone: how systems outside the
  // scene graph (the mixer, loading workers) reset their statics. Registrations survive
  // shutdowns; a system registers once per process.
  void AtShutdown(std::function<void()> reset);

  // Internal, for objects and components.
  void QueueDestroy(Object* object);
  void QueueDestroy(Component* component);
  void DestroyObjectNow(Object* object);
  void Bury(std::unique_ptr<Object> object);
  void Bury(std::unique_ptr<Component> component);
  void RunPendingHooks(Object& root);

 private:
  World();
  void RunHooks(FrameStage stage);
  void StepLoads();
  void ActivateScene(const std::string& name);
  void CollectComponents(std::vector<Component*>& out);
  void ProcessDestruction();

  struct Hook {
    int id;
    FrameStage stage;
    std::function<void()> fn;
    bool removed = false;
  };
  struct Registered {
    SceneBuilder build;
    std::function<ScenePreparer()> prepare;
  };
  struct Loading {
    std::shared_ptr<SceneLoad> load;
    ScenePreparer prepare;
    int frames = 0;
  };

  std::map<std::string, Registered> builders_;
  std::unique_ptr<Scene> active_;
  Scene kept_{"Kept"};
  std::vector<std::shared_ptr<Hook>> hooks_;
  int nextHook_ = 1;
  std::vector<Loading> loads_;
  std::vector<Weak<Object>> pendingObjects_;
  std::vector<Weak<Component>> pendingComponents_;
  std::vector<std::unique_ptr<Object>> graveObjects_;
  std::vector<std::unique_ptr<Component>> graveComponents_;
  std::vector<std::unique_ptr<Scene>> graveScenes_;
  std::mutex postMutex_;
  std::vector<std::function<void()>> posted_;
  int buildDepth_ = 0;
  bool quitRequested_ = false;
  bool quitRaised_ = false;
  std::vector<Component*> frameComponents_;
  std::vector<std::function<void()>> shutdownResets_;
};

}  // namespace engine
