#pragma once
// A stand-in for the instance pool: spawns by asset after a set number of frames (or fails on
// demand), copies templates, and counts what it hands out and gets back.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "actors/EffectControl.h"
#include "assets/InstanceSource.h"
#include "engine/data/Instantiate.h"
#include "engine/scene/GameObject.h"

namespace kalvora::test {

class FakeInstanceSource : public Kalvora::InstanceSource {
  public:
    using Builder = std::function<engine::GameObject*()>;

    FakeInstanceSource() { Install(this); }
    ~FakeInstanceSource() override { Install(nullptr); }

    int latencyFrames = 1;
    std::map<std::string, Builder> assets;     // by asset name
    std::map<std::string, std::string> errors; // by asset name: the wait reports this error
    std::set<std::string> empty;               // by asset name: the wait gives no instance
    bool refusePrefabs = false;                // spawns from loaded templates give none
    int handedOut = 0, returned = 0;

    int Balance() const { return handedOut - returned; }

    std::shared_ptr<Kalvora::InstanceSpawn> Spawn(const Kalvora::AssetID& id, bool) override {
        auto wait = std::make_shared<Wait>();
        wait->owner = this;
        wait->framesLeft = latencyFrames;
        wait->name = id.AssetName().value_or("");
        ++spawnCalls;
        return wait;
    }
    engine::GameObject* SpawnPrefab(engine::GameObject* prefab) override {
        if (!prefab || refusePrefabs) return nullptr;
        return HandOut(engine::Instantiate(prefab));
    }
    void Free(engine::GameObject* instance) override {
        if (!instance || !live.erase(instance)) return;
        ids.erase(instance->GetInstanceID());
        ++returned;
        instance->SetActive(false);
    }
    // An instance destroyed while handed out, given back by its id.
    void Free(int32_t id) override {
        auto it = ids.find(id);
        if (it == ids.end()) return;
        live.erase(it->second);
        ids.erase(it);
        ++returned;
    }
    int spawnCalls = 0;
    engine::GameObject* last = nullptr; // the latest instance handed out

    // An effect template (inactive, so it never runs) with the given lengths.
    static engine::GameObject* EffectTemplate(const std::string& name, float duration = 1,
                                              float fadeout = 0.5f) {
        auto* go = engine::GameObject::Create(name);
        auto* e = go->AddComponent<Kalvora::EffectControl>();
        e->duration = duration;
        e->fadeout = fadeout;
        go->SetActive(false);
        return go;
    }

  private:
    engine::GameObject* HandOut(engine::GameObject* go) {
        if (!go) return nullptr;
        go->SetActive(true);
        live.insert(go);
        ids[go->GetInstanceID()] = go;
        last = go;
        ++handedOut;
        return go;
    }

    struct Wait : Kalvora::InstanceSpawn {
        FakeInstanceSource* owner = nullptr;
        int framesLeft = 0;
        std::string name;
        bool resolved = false;
        engine::GameObject* instance = nullptr;
        std::string error;
        bool keepWaiting() override {
            if (framesLeft-- > 0) return true;
            Resolve();
            return false;
        }
        engine::GameObject* Instance() override { return Resolve(), instance; }
        engine::NString Error() const override {
            return error.empty() ? engine::NString() : engine::NString(error);
        }
        void Resolve() {
            if (resolved) return;
            resolved = true;
            if (auto e = owner->errors.find(name); e != owner->errors.end()) {
                error = e->second;
                return;
            }
            if (owner->empty.count(name)) return;
            auto b = owner->assets.find(name);
            if (b != owner->assets.end()) instance = owner->HandOut(b->second());
        }
    };

    std::set<engine::GameObject*> live;
    std::map<int32_t, engine::GameObject*> ids;
};

} // namespace kalvora::test
