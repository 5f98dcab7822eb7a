#include "framework/pools/object_pool.h"

#include "engine/core/log.h"

namespace Tavrin {

engine::Object* PoolEntry::GameObject() const {
  if (auto* object = object_.Get()) return object;
  if (auto* component = component_.Get()) return &component->GetObject();
  return nullptr;
}

bool PoolEntry::operator==(const PoolEntry& other) const {
  if (Empty() || other.Empty()) return false;
  return object_ == other.object_ && component_ == other.component_ && other_ == other.other_;
}

namespace detail {

PoolCore::PoolCore(Family family, std::string name, engine::Transform* parent, std::vector<PoolEntry> entries,
                   int count, std::string scene, bool isGlobal)
    : poolName(std::move(name)),
      sceneName(std::move(scene)),
      pool(std::move(entries)),
      busyPool(pool.size(), false),
      size(count < 0 ? 0 : count),
      poolTransform(parent ? &parent->GetObject() : nullptr),
      global(isGlobal),
      family_(family) {}

void PoolCore::Park(const PoolEntry& entry) const {
  engine::Object* object = entry.GameObject();
  if (!object) return;
  if (auto* parent = poolTransform.Get()) object->SetParent(parent, true);
  object->transform.SetLocalPosition(glm::vec3(0));
  object->transform.SetLocalScale(1.0f);
  object->SetActive(false);
}

PoolEntry PoolCore::GetNextAvailableObject(bool generateIfBusy) {
  for (size_t i = 0; i < pool.size(); ++i) {
    if (busyPool[i]) continue;
    busyPool[i] = true;
    if (auto* object = pool[i].GameObject()) object->SetActive(true);
    return pool[i];
  }
  engine::Log::Infof("Object Pool is too busy of size: {}", size);
  if (!generateIfBusy || !objectCreation) return {};
  engine::Log::Info("Generating Object as Object Pool is busy.");
  PoolEntry made = objectCreation();
  if (auto* object = made.GameObject()) {
    if (auto* parent = poolTransform.Get()) object->SetParent(parent, false);
    object->transform.SetLocalPosition(glm::vec3(0));
    object->transform.SetLocalScale(1.0f);
    object->SetActive(true);  // handed out like a reused object
  }
  pool.push_back(made);
  busyPool.push_back(true);
  ++size;
  return made;
}

bool PoolCore::FreeObject(const PoolEntry& entry) {
  for (size_t i = 0; i < pool.size(); ++i) {
    if (!(pool[i] == entry)) continue;
    busyPool[i] = false;
    if (auto* object = entry.AsObject()) {
      if (auto* parent = poolTransform.Get()) object->SetParent(parent, true);
      object->SetActive(false);
    } else if (entry.AsComponent() && family_ == Family::Framework) {
      Park(entry);  // the framework's pool parks a freed component too
    }
    return true;
  }
  engine::Log::Warning("Object to free is not found.");
  return false;
}

void PoolCore::Fill(CreateObjectDetails creation, int count) {
  objectCreation = std::move(creation);
  for (int i = 0; i < count; ++i) {
    pool.push_back(objectCreation());
    busyPool.push_back(false);
    Park(pool.back());
  }
}

void PoolCore::FreeAllObjects() {
  auto entries = pool;
  for (auto& entry : entries) FreeObject(entry);
}

}  // namespace detail

std::shared_ptr<ObjectPool> ObjectPool::CreatePool(std::string poolName, engine::Transform* poolTransform,
                                                   CreateObjectDetails objectCreation, int size,
                                                   std::string sceneName, bool global) {
  auto made = std::make_shared<ObjectPool>(std::move(poolName), poolTransform, std::vector<PoolEntry>{}, size,
                                           std::move(sceneName), global);
  made->Fill(std::move(objectCreation), size);
  return made;
}

void ObjectPool::Resize(int newSize) {
  if (newSize < 0) newSize = 0;
  if (newSize > size) {
    for (int i = size; i < newSize; ++i) {
      pool.push_back(objectCreation ? objectCreation() : PoolEntry{});
      busyPool.push_back(false);
      Park(pool.back());
    }
  } else {
    for (int i = newSize; i < size; ++i) {
      for (size_t k = 0; k < pool.size(); ++k) {
        if (busyPool[k]) continue;
        // The dropped object is no longer the pool's and stays where it is, active.
        if (auto* object = pool[k].GameObject()) object->SetActive(true);
        pool.erase(pool.begin() + static_cast<long>(k));
        busyPool.erase(busyPool.begin() + static_cast<long>(k));
        break;
      }
    }
  }
  size = newSize;
}

}  // namespace Tavrin

std::shared_ptr<ObjectPool> ObjectPool::CreatePool(std::string poolName, engine::Transform* poolTransform,
                                                   CreateObjectDetails objectCreation, int size,
                                                   std::string sceneName, bool global) {
  auto made =
      std::make_shared<ObjectPool>(std::move(poolName), poolTransform, std::vector<Tavrin::PoolEntry>{}, size,
                                   std::move(sceneName), global);
  made->Fill(std::move(objectCreation), size);
  return made;
}
