#pragma once
// Components that instantiate a screen part (a template named by identity) under themselves
// when enabled and hand it to a waiting callback. One load runs at a time: enabling again
// while it runs starts nothing, and a template that fails lets the next enabling try again.
// `UIPrefabPanel` only carries a reference for scene data.
#include <functional>

#include "assets/AssetID.h"
#include "engine/data/Field.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class UIPrefabLoader : public engine::Behaviour {
  public:
    using WaitCallback = std::function<void(engine::GameObject*)>;
    // With an instance: called at once; otherwise kept (replacing an earlier one) for the arrival.
    virtual void Wait(WaitCallback callback) = 0;

    engine::GameObject* Instance() const { return instance.get(); }
    bool IsLoading() const { return isLoading; }

    Kalvora::AssetID prefab;

  protected:
    void WaitFor(WaitCallback callback);
    void StartLoad(bool isSync);

    engine::Ref<engine::GameObject> instance;
    WaitCallback waitLoad;
    bool isLoading = false;

  private:
    void Arrive(engine::GameObject* loaded);
};

class UIPrefabLoaderAsync final : public UIPrefabLoader {
  public:
    const Kalvora::AssetID& Prefab() const { return prefab; }
    // Only stores: the next enabling without an instance loads it.
    void SetPrefab(const Kalvora::AssetID& value) { prefab = value; }
    void Wait(WaitCallback callback) override { WaitFor(std::move(callback)); }

    static void DeclareFields(engine::FieldList<UIPrefabLoaderAsync>& f);

  protected:
    void OnEnable() override { StartLoad(false); }
};

class UIPrefabLoaderSync final : public UIPrefabLoader {
  public:
    void Wait(WaitCallback callback) override { WaitFor(std::move(callback)); }

    static void DeclareFields(engine::FieldList<UIPrefabLoaderSync>& f);

  protected:
    void OnEnable() override { StartLoad(true); }
};

class UIPrefabPanel final : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> panel;

    static void DeclareFields(engine::FieldList<UIPrefabPanel>& f);
};
