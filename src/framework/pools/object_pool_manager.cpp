#include "framework/pools/object_pool_manager.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"

#include <set>

namespace Tavrin::detail {

template <class Pool>
bool PoolRegistry<Pool>::Claim(engine::Weak<PoolRegistry>& instance) {
  if (instance && instance.Get() != this) {
    engine::DestroyNow(&GetObject());
    return false;
  }
  instance = this;
  engine::World::Instance().KeepAcrossScenes(GetObject().Root());
  engine::World::Instance().sceneUnloaded.Add(*this,
                                              [this](const std::string& scene) { OnSceneUnloaded(scene); });
  return true;
}

template <class Pool>
std::shared_ptr<Pool> PoolRegistry<Pool>::CreateObjectPool(const std::string& poolName,
                                                           engine::Transform* underTransform,
                                                           typename Pool::CreateObjectDetails creation,
                                                           int size, bool global, bool generateOPG) {
  auto& scope = Scope(global);
  if (scope.count(poolName)) {
    engine::Log::Warningf(
        "Cannot create object pool: The desired type of object pool is aready exist in pool scope.{}",
        global ? "Global" : "Local");
    return nullptr;
  }
  engine::Transform* parent = underTransform;
  if (generateOPG) {
    engine::Object* group = nullptr;
    if (underTransform) {
      group = &underTransform->GetObject().AddChild(ObjectPoolGroupPrefix + poolName);
    } else {
      group = &engine::World::Instance().ActiveScene().AddRoot(ObjectPoolGroupPrefix + poolName);
    }
    PlaceGroup(*group);
    if (global) KeepGroupAlive(group->Root());
    parent = &group->transform;
  }
  std::string sceneName = engine::World::Instance().ActiveScene().name;
  auto pool = Pool::CreatePool(poolName, parent, std::move(creation), size, sceneName, global);
  scope[poolName] = pool;
  return pool;
}

template <class Pool>
std::shared_ptr<Pool> PoolRegistry<Pool>::GetObjectPool(const std::string& poolName, bool global) const {
  auto& scope = Scope(global);
  auto it = scope.find(poolName);
  if (it == scope.end()) {
    engine::Log::Warningf("Cannot retreive Object Pool of Name : {}. Such type does not exist.", poolName);
    return nullptr;
  }
  return it->second;
}

template <class Pool>
bool PoolRegistry<Pool>::RemoveObjectPool(const std::string& poolName, bool global) {
  auto& scope = Scope(global);
  auto it = scope.find(poolName);
  if (it == scope.end()) {
    engine::Log::Warning("The object pool that you want to remove does not exist.");
    return false;
  }
  auto pool = it->second;
  engine::Object* group = pool->poolTransform.Get();
  if (group || global) {
    if (group && group->name.find(ObjectPoolGroupPrefix) != std::string::npos) {
      engine::Destroy(group);  // with every object parked under it
    } else {
      for (auto& entry : pool->pool) {
        if (auto* object = entry.GameObject()) engine::Destroy(object);
      }
    }
  }
  scope.erase(poolName);
  return true;
}

template <class Pool>
void PoolRegistry<Pool>::OnSceneUnloaded(const std::string& scene) {
  std::vector<std::string> names;
  for (auto& [name, pool] : localObjectPools) {
    if (pool->sceneName == scene) names.push_back(name);
  }
  for (auto& name : names) RemoveObjectPool(name, false);
  localObjectPools.clear();  // also the pools of other scenes
}

template class PoolRegistry<::ObjectPool>;
template class PoolRegistry<Tavrin::ObjectPool>;

}  // namespace Tavrin::detail

namespace Tavrin {
namespace {

std::map<std::string, engine::Weak<engine::Object>>& Registered() {
  static std::map<std::string, engine::Weak<engine::Object>> registered;
  return registered;
}

}  // namespace

std::shared_ptr<ObjectPool> ObjectPoolManager::CreateObjectPoolOrJoin(
    const std::string& poolName, engine::Transform* underTransform, ObjectPool::CreateObjectDetails creation,
    int size, bool global, bool generateOPG) {
  auto& scope = Scope(global);
  if (auto it = scope.find(poolName); it != scope.end()) {
    it->second->Resize(it->second->Size() + size);
    return it->second;
  }
  return CreateObjectPool(poolName, underTransform, std::move(creation), size, global, generateOPG);
}

void ObjectPoolManager::KeepGroupAlive(engine::Object& root) {
  if (!root.Get<SingleInstance>()) root.Add<SingleInstance>();
}

void ObjectPoolManager::PlaceGroup(engine::Object& group) {
  group.transform.SetLocalPosition(glm::vec3(0));
  group.transform.SetLocalScale(1.0f);
}

engine::Object* SingleInstance::GetInstance(const std::string& name) {
  auto it = Registered().find(name);
  return it == Registered().end() ? nullptr : it->second.Get();
}

void SingleInstance::Reset() { Registered().clear(); }

void SingleInstance::OnCreate() {
  auto& registered = Registered();
  auto it = registered.find(GetObject().name);
  if (it == registered.end() || !it->second) {
    registered[GetObject().name] = &GetObject();
  } else if (singleInstance && it->second.Get() != &GetObject()) {
    engine::DestroyNow(&GetObject());
    return;
  }
  if (!GetObject().Parent()) engine::World::Instance().KeepAcrossScenes(GetObject());
}

}  // namespace Tavrin

namespace {

std::set<std::string>& SeenNames() {
  static std::set<std::string> seen;
  return seen;
}

}  // namespace

void ObjectPoolManager::KeepGroupAlive(engine::Object& root) {
  if (!root.Get<DontDestroyOnLoad>()) root.Add<DontDestroyOnLoad>();
}

void DontDestroyOnLoad::Reset() { SeenNames().clear(); }

void DontDestroyOnLoad::OnCreate() {
  bool seen = !SeenNames().insert(GetObject().name).second;
  if (seen && singleInstance) {
    engine::DestroyNow(&GetObject());
    return;
  }
  if (!GetObject().Parent()) engine::World::Instance().KeepAcrossScenes(GetObject());
}
