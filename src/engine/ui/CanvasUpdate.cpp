/*
 * Keeps the registries of enabled UI objects and the queues of pending work, and brings the UI up
 * to date in one pass. Run fits root canvases to the screen, then runs layout, rebuilds queued
 * graphics and delivers clip rectangles, in that order, because later steps use the rectangles set
 * by earlier ones. All of it shares the single State from S(). Install hooks Run into the current
 * world's render phase when something registers, and a token held by that step tells the state
 * when the step goes away.
 */
#include "engine/ui/CanvasUpdate.h"

#include <algorithm>
#include <unordered_map>

#include "engine/render/RenderPhase.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/World.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/MaskableGraphic.h"
#include "engine/ui/MeshBuilder.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {

// A registry with holes: removal leaves a null (also while a step walks it), squeezed out
// once holes make up half the list, so adding and removing stay O(1) amortised when
// thousands of graphics are enabled or destroyed together. Order is kept.
template <class T> struct Registry {
    // Each live item sits at the index that where holds for it; a removed item's slot is null and
    // counted in holes.
    std::vector<T*> items;
    std::unordered_map<const T*, size_t> where;
    size_t holes = 0;
    void Add(T* t) {
        // An item already present keeps its slot, so adding twice is harmless.
        if (!where.emplace(t, items.size()).second) return;
        items.push_back(t);
    }
    void Remove(T* t) {
        auto it = where.find(t);
        if (it == where.end()) return;
        // Only the slot is cleared, so indices held by a running walk stay valid. Removing an
        // unknown item returns above, which lets disable, destroy and destructor each call this.
        items[it->second] = nullptr;
        where.erase(it);
        ++holes;
    }
    void Compact() {
        // With 10 slots, 4 holes are left alone (8 < 10) and 5 are squeezed out. Must not run
        // during a walk, as it moves items to lower indices.
        if (holes == 0 || holes * 2 < items.size()) return;
        size_t kept = 0;
        for (T* t : items)
            if (t) {
                where[t] = kept;
                items[kept++] = t;
            }
        items.resize(kept);
        holes = 0;
    }
    size_t live() const { return items.size() - holes; }
};

struct ServiceToken;

struct State {
    Registry<Graphic> graphics;
    Registry<MaskableGraphic> clippables;
    Registry<Canvas> canvases;
    Registry<CanvasScaler> scalers;
    Registry<RectMask> masks;
    // Work is queued in dirty and layout; a pass swaps them into rebuilding and layingOut, so what
    // is queued during the pass waits for the next one.
    std::vector<Graphic*> dirty, rebuilding;
    std::vector<ICanvasElement*> layout, layingOut;
    std::function<void(RectTransform*)> layoutDirty;
    MeshBuilder builder;
    World* world = nullptr;
    int serviceId = 0;
    // Not 0 while Run is at work: it refuses a nested Run and keeps removals from compacting the
    // lists being walked.
    int running = 0;
    uint64_t updates = 0;
    int lastRebuilds = 0;
    // Lets Clip skip its walk while there are no masks; it stays set after the last mask goes
    // until the leftover clips are withdrawn.
    bool anyMaskSeen = false;
    int screenListener = 0;
    ServiceToken* token = nullptr;
};

State& S() {
    static State s;
    return s;
}

// Scalers go first, so their canvases already have the new factor; the second loop also reaches
// canvases without a scaler.
void OnScreenChanged() {
    State& s = S();
    for (size_t i = 0; i < s.scalers.items.size(); ++i)
        if (auto* scaler = s.scalers.items[i]) scaler->Handle();
    for (size_t i = 0; i < s.canvases.items.size(); ++i)
        if (auto* canvas = s.canvases.items[i]) canvas->DriveRootRect();
}

// Lives inside the world's service: when the world (or the service) goes, the state learns it.
struct ServiceToken {
    ~ServiceToken();
};

ServiceToken::~ServiceToken() {
    State& s = S();
    // Another world may have installed its own token since; the end of the older one must not wipe
    // the newer registration.
    if (s.token != this) return;
    s.token = nullptr;
    s.world = nullptr;
    s.serviceId = 0;
}

int HierarchyDepth(const Transform* t) {
    int d = 0;
    for (; t; t = t->parent())
        ++d;
    return d;
}

void RunLayout(State& s) {
    std::swap(s.layout, s.layingOut);
    s.layout.clear();
    // Parents are rebuilt before their children, and elements of equal depth keep the order in
    // which they registered. Entries set to null count as depth 0 and are skipped below.
    std::stable_sort(s.layingOut.begin(), s.layingOut.end(), [](ICanvasElement* a, ICanvasElement* b) {
        int da = a ? HierarchyDepth(a->elementTransform()) : 0;
        int db = b ? HierarchyDepth(b->elementTransform()) : 0;
        return da < db;
    });
    for (size_t i = 0; i < s.layingOut.size(); ++i) {
        ICanvasElement* e = s.layingOut[i];
        if (!e || e->IsElementDestroyed()) continue;
        lifecycle::Guard(nullptr, [&] { e->Rebuild(); });
    }
    s.layingOut.clear();
}

} // namespace

// Rebuilds each queued graphic once, all with the shared builder. A destroyed or inactive graphic
// leaves the queue without a rebuild and is not counted.
void CanvasUpdate::RebuildGraphics() {
    State& s = S();
    std::swap(s.dirty, s.rebuilding);
    s.dirty.clear();
    int rebuilt = 0;
    for (size_t i = 0; i < s.rebuilding.size(); ++i) {
        Graphic* g = s.rebuilding[i];
        if (!g) continue;
        // Cleared before Rebuild, so a graphic that marks itself dirty while rebuilding is queued
        // again for the next update.
        g->queued_ = false;
        if (g->IsDestroyed() || !g->IsActive()) continue;
        lifecycle::Guard(g, [&] { g->Rebuild(s.builder); });
        ++rebuilt;
    }
    s.rebuilding.clear();
    s.lastRebuilds = rebuilt;
}

namespace {

// The intersection of the enabled rectangular masks on `from` and above, in the root
// canvas's space; false when there is none.
bool FindClip(const MaskableGraphic& g, const Transform* rootSpace, Rect& clip) {
    bool found = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const Transform* t = g.transform(); t; t = t->parent()) {
        for (auto& c : t->gameObject()->components()) {
            auto* mask = dynamic_cast<const RectMask*>(c.get());
            if (!mask || !mask->IsActive()) continue;
            auto* rt = mask->rectTransform();
            if (!rt) continue;
            Rect m = RectTransformUtility::RectInSpace(rt, rootSpace);
            float mx0 = m.xMin(), my0 = m.yMin(), mx1 = m.xMax(), my1 = m.yMax();
            // The first mask sets the bounds and the others shrink them: x from 0 to 100 and from
            // 50 to 150 leaves 50 to 100. Masks that do not overlap leave x1 below x0 or y1 below
            // y0, which Clip treats as not valid.
            if (!found) {
                x0 = mx0, y0 = my0, x1 = mx1, y1 = my1;
                found = true;
            } else {
                x0 = std::max(x0, mx0), y0 = std::max(y0, my0);
                x1 = std::min(x1, mx1), y1 = std::min(y1, my1);
            }
        }
        // When the graphic's own canvas is the root, masks above that canvas do not count.
        if (t->gameObject()->GetComponent<Canvas>() == g.canvas() && g.canvas() && g.canvas()->isRootCanvas())
            break;
    }
    if (found) clip = Rect::MinMaxRect(x0, y0, x1, y1);
    return found;
}

} // namespace

void CanvasUpdate::Clip() {
    State& s = S();
    if (s.masks.live() > 0) s.anyMaskSeen = true;
    if (!s.anyMaskSeen) return;
    bool anyDelivered = false;
    for (size_t i = 0; i < s.clippables.items.size(); ++i) {
        MaskableGraphic* g = s.clippables.items[i];
        if (!g || g->IsDestroyed() || !g->IsActive()) continue;
        Canvas* canvas = g->canvas();
        Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
        Rect clip;
        bool masked = g->maskable && FindClip(*g, root ? root->transform() : nullptr, clip);
        if (masked) {
            // Masks that leave no area still count as clipping: the graphic gets a zero rectangle
            // with valid false, which differs from having no mask at all.
            bool valid = clip.width > 0 && clip.height > 0;
            if (!valid) clip = Rect::zero;
            // SetClipRect is called only when the clip differs from the last one delivered.
            if (!g->clipDelivered_ || g->deliveredValid_ != valid || g->deliveredClip_ != clip) {
                g->clipDelivered_ = true;
                g->deliveredClip_ = clip;
                g->deliveredValid_ = valid;
                lifecycle::Guard(g, [&] { g->SetClipRect(clip, valid); });
            }
            // Runs in every update, since the graphic can move while its clip stays the same.
            lifecycle::Guard(g, [&] { g->Cull(clip, valid); });
            anyDelivered = true;
        } else if (g->clipDelivered_) {
            g->clipDelivered_ = false;
            g->deliveredClip_ = Rect::zero;
            g->deliveredValid_ = false;
            lifecycle::Guard(g, [&] { g->SetClipRect(Rect::zero, false); });
            // Cull is no longer called for this graphic, so a flag left set would keep it hidden.
            g->canvasRenderer().cull = false;
        }
    }
    // Nothing clipped and no mask left: later updates skip the walk.
    if (!anyDelivered && s.masks.live() == 0) s.anyMaskSeen = false;
}

// Adds the screen listener once, and the update step once per world. Without a current world it
// returns, and a later registration tries again.
void CanvasUpdate::Install() {
    State& s = S();
    if (!s.screenListener) s.screenListener = Screen::AddResolutionChangedListener(&OnScreenChanged);
    World* w = World::TryCurrent();
    if (!w || (s.world == w && s.token)) return;
    auto token = std::make_shared<ServiceToken>();
    s.token = token.get();
    s.world = w;
    // The step's copy of the token is what keeps it alive, so the token ends together with the
    // step.
    s.serviceId = RenderPhase::AddStep(RenderPhase::kCanvasUpdateOrder, [token] { CanvasUpdate::Run(); });
}

void CanvasUpdate::Run() {
    State& s = S();
    if (s.running) return;
    ++s.running;
    ++s.updates;
    for (size_t i = 0; i < s.canvases.items.size(); ++i)
        if (auto* canvas = s.canvases.items[i]; canvas && canvas->isRootCanvas()) canvas->DriveRootRect();
    RunLayout(s);
    RebuildGraphics();
    Clip();
    // Lowered before compacting: the walks are over, and slots emptied during them can now be
    // squeezed out.
    --s.running;
    s.graphics.Compact();
    s.clippables.Compact();
    s.canvases.Compact();
    s.scalers.Compact();
    s.masks.Compact();
}

bool CanvasUpdate::RegisterForLayoutRebuild(ICanvasElement* element) {
    State& s = S();
    // A null element or one already waiting is refused with false.
    if (!element || std::find(s.layout.begin(), s.layout.end(), element) != s.layout.end()) return false;
    s.layout.push_back(element);
    Install();
    return true;
}
void CanvasUpdate::UnregisterForLayoutRebuild(ICanvasElement* element) {
    State& s = S();
    std::erase(s.layout, element);
    // An element that goes while layout runs is set to null rather than erased, so the walk's
    // index stays right.
    for (auto& e : s.layingOut)
        if (e == element) e = nullptr;
}
void CanvasUpdate::SetLayoutDirtyHandler(std::function<void(RectTransform*)> handler) {
    S().layoutDirty = std::move(handler);
}
void CanvasUpdate::NotifyLayoutDirty(RectTransform* rect) {
    if (S().layoutDirty && rect) S().layoutDirty(rect);
}

uint64_t CanvasUpdate::updateCount() {
    return S().updates;
}
int CanvasUpdate::lastRebuildCount() {
    return S().lastRebuilds;
}
int CanvasUpdate::queuedGraphicCount() {
    int n = 0;
    for (auto* g : S().dirty)
        n += g != nullptr;
    // RemoveGraphic leaves nulls in the queue, so its size alone would count too many.
    return n;
}

void CanvasUpdate::ResetForTest() {
    State& s = S();
    if (s.token && World::TryCurrent() == s.world) RenderPhase::RemoveStep(s.serviceId);
    // The listener stays attached through the reset, so its id is carried over; with 0, Install
    // would add a second one.
    int listener = s.screenListener;
    s = State{};
    s.screenListener = listener;
}

void CanvasUpdate::QueueGraphic(Graphic* g) {
    State& s = S();
    // The flag keeps a graphic in the queue once, without a search through it.
    if (g->queued_) return;
    g->queued_ = true;
    s.dirty.push_back(g);
    Install();
}
void CanvasUpdate::AddGraphic(Graphic* g) {
    S().graphics.Add(g);
    Install();
}
// Clears the graphic from the registry and from both queues, so no later step reaches a pointer to
// it.
void CanvasUpdate::RemoveGraphic(Graphic* g) {
    State& s = S();
    s.graphics.Remove(g);
    if (g->queued_)
        for (auto& p : s.dirty)
            if (p == g) p = nullptr;
    if (s.running)
        for (auto& p : s.rebuilding)
            if (p == g) p = nullptr;
    g->queued_ = false;
    if (!s.running) s.graphics.Compact();
}
void CanvasUpdate::AddClippable(MaskableGraphic* g) {
    S().clippables.Add(g);
}
void CanvasUpdate::RemoveClippable(MaskableGraphic* g) {
    S().clippables.Remove(g);
    if (!S().running) S().clippables.Compact();
}
void CanvasUpdate::AddCanvas(Canvas* c) {
    S().canvases.Add(c);
    Install();
}
void CanvasUpdate::RemoveCanvas(Canvas* c) {
    S().canvases.Remove(c);
    if (!S().running) S().canvases.Compact();
}
void CanvasUpdate::AddScaler(CanvasScaler* sc) {
    S().scalers.Add(sc);
    Install();
}
void CanvasUpdate::RemoveScaler(CanvasScaler* sc) {
    S().scalers.Remove(sc);
    if (!S().running) S().scalers.Compact();
}
void CanvasUpdate::AddMask(RectMask* m) {
    S().masks.Add(m);
    // Set at once, so even a mask removed again before the next update leads to one clipping walk.
    S().anyMaskSeen = true;
    Install();
}
void CanvasUpdate::RemoveMask(RectMask* m) {
    S().masks.Remove(m);
    if (!S().running) S().masks.Compact();
}
// The list can contain nulls where graphics were removed, so callers must test each entry.
const std::vector<Graphic*>& CanvasUpdate::graphics() {
    return S().graphics.items;
}
const std::vector<Canvas*>& CanvasUpdate::canvases() {
    return S().canvases.items;
}
MeshBuilder& CanvasUpdate::sharedBuilder() {
    return S().builder;
}

} // namespace engine
