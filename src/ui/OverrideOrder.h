#pragma once
// Canvas sort ordering. Elements that the engine draws by sorting order (nested canvases with
// their own order, particle effects hosted in the UI) get orders that follow the hierarchy of
// their screen: the manager walks each screen's root canvas in pre-order and numbers its
// registered elements just above the canvas's own order, again in the frame after an element
// joined, left or moved, or the canvas's order changed.
//
// Groups are keyed by the canvas's instance id; a group whose canvas is gone is dropped by the
// next frame step (its elements cannot remove themselves from a gone canvas). Two elements on
// one object are numbered one after the other, in registration order, at that object's place.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Scheduler.h"
#include "core/Singleton.h"
#include "engine/data/Field.h"
#include "engine/scene/Component.h"

namespace engine {
class Canvas;
class Renderer;
class Transform;
} // namespace engine

class IOverrideOrder {
  public:
    virtual ~IOverrideOrder() = default;
    virtual engine::GameObject* Target() = 0;
    virtual void SetOverrideOrder(int32_t order) = 0;
};

class OverrideOrderGroupItem {
  public:
    engine::Ref<engine::Canvas> groupCanvas;
    int32_t groupOverrideOrder = 0;
    // Registration order; each element once. The component beside each element tells when
    // it is gone, so a refresh never calls a destroyed one.
    std::vector<std::pair<IOverrideOrder*, engine::Ref<engine::Component>>> orderSet;
    bool isDirtry = false;
    bool IsInvalid() const;
};

class OverrideOrderGroupMgr : public Kalvora::Singleton<OverrideOrderGroupMgr> {
  public:
    OverrideOrderGroupMgr();
    ~OverrideOrderGroupMgr();

    // The root canvas the element's group belongs to, or null when no canvas scaler is above
    // the element (nothing is registered then).
    engine::Canvas* AddToGroup(IOverrideOrder* overrideOrder);
    void RemoveFromGroup(engine::Canvas* groupCanvas, IOverrideOrder* overrideOrder);
    void SetGroupCanvasDirty(engine::Canvas* groupCanvas);
    // Only values above 0 are taken.
    void SetGroupCanvasOrderInterval(int32_t groupCanvasOrderInterval);
    int32_t groupCanvasOrderInterval() const { return groupCanvasOrderInterval_; }
    // The frame step: note canvas order changes (and drop gone canvases), refresh dirty groups.
    void Update();

    std::size_t groupCount() const { return groups_.size(); }
    const OverrideOrderGroupItem* FindGroup(const engine::Canvas* canvas) const;

  private:
    OverrideOrderGroupItem* Group(const engine::Canvas* canvas);
    void DropGroup(std::size_t index);
    void Refresh(OverrideOrderGroupItem& group);

    std::vector<std::unique_ptr<OverrideOrderGroupItem>> groups_; // the dictionary's order
    std::unordered_map<int, std::size_t> byCanvasId_;
    int32_t groupCanvasOrderInterval_ = 10;
    Kalvora::FrameListenerHandle frameListener_;
    // Scratch of a refresh, kept so that refreshing allocates only while it grows.
    struct Candidate {
        const engine::Transform* transform;
        std::size_t registration;
        IOverrideOrder* element;
    };
    std::vector<Candidate> candidates_;
    std::vector<const engine::Transform*> walk_;
};

class UIOverrideOrder : public engine::Behaviour, public IOverrideOrder {
  public:
    engine::Canvas* groupCanvas() const;

    engine::GameObject* Target() override { return gameObject(); }
    void SetOverrideOrder(int32_t order) override;

    void Start() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;

  private:
    engine::Ref<engine::Canvas> groupCanvas_;
};

namespace Kalvora {

class SortingOrderOverrider : public engine::Behaviour {
  public:
    int32_t sortingOrder = 0;

    int32_t SortingOrder() const { return sortingOrder; }
    // Applies to the renderers collected on creation.
    void SetSortingOrder(int32_t value);

    void Awake() override;
    static void DeclareFields(engine::FieldList<SortingOrderOverrider>& f);

  private:
    void Apply();
    std::vector<engine::Ref<engine::Renderer>> renderers_;
};

} // namespace Kalvora

// base + step in 64 bits, saturated to the 32-bit range.
int32_t SaturatedOrder(int64_t value);
