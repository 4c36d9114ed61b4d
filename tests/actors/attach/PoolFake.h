#pragma once
// An instance source with a fixed latency in frames (the engine polls a wait once per frame),
// counting what it hands out and takes back. Installed for the lifetime of the fake.
#include <memory>
#include <string>
#include <vector>

#include "assets/InstanceSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace kalvora::test {

class PoolFake : public Kalvora::InstanceSource {
  public:
    explicit PoolFake(int latency = 2) : latency_(latency) { Install(this); }
    ~PoolFake() override { Install(nullptr); }

    struct Spawn final : Kalvora::InstanceSpawn {
        PoolFake* pool = nullptr;
        Kalvora::AssetID id;
        int left = 0;
        engine::Ref<engine::GameObject> made;
        bool keepWaiting() override { return left-- > 0; }
        engine::GameObject* Instance() override {
            if (!made && !pool->failing) {
                made = engine::GameObject::Create(id.assetName.value_or(""));
                ++pool->spawned;
            }
            return made.get();
        }
        engine::NString Error() const override {
            return pool->failing ? engine::NString("no such asset") : engine::NString();
        }
    };

    std::shared_ptr<Kalvora::InstanceSpawn> Spawn(const Kalvora::AssetID& id, bool) override {
        auto s = std::make_shared<struct Spawn>();
        s->pool = this;
        s->id = id;
        s->left = latency_;
        ++requested;
        return s;
    }
    void Free(engine::GameObject* instance) override {
        ++freed;
        instance->transform()->SetParent(nullptr, false);
        instance->SetActive(false);
    }
    void Free(int32_t instanceId) override { freedIds.push_back(instanceId); }

    // Handed out and not yet back.
    int outstanding() const { return spawned - freed - static_cast<int>(freedIds.size()); }

    int requested = 0, spawned = 0, freed = 0;
    std::vector<int32_t> freedIds;
    bool failing = false;

  private:
    int latency_;
};

} // namespace kalvora::test
