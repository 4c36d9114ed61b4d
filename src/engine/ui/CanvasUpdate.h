#pragma once
// The canvas update: the first service of the render phase (docs/frame-order.md). In order:
// 1. root canvases re-drive their rectangles to the screen;
// 2. the layout rebuild queue (the layout system fills it), shallowest elements first;
// 3. graphic rebuilds: mesh fill, mesh modifiers, material fold, canvas-renderer record;
// 4. clipping by rectangular masks.
// Each step walks a snapshot of its queue: an element queued or dirtied again while the step
// runs waits for the next update, and one destroyed meanwhile is skipped, so an update never
// loops. Once its buffers have grown an update allocates nothing.
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Canvas;
class CanvasScaler;
class Graphic;
class ICanvasElement;
class MaskableGraphic;
class MeshBuilder;
class RectMask;
class RectTransform;

class CanvasUpdate {
  public:
    // Runs the whole update now (what Canvas::ForceUpdateCanvases calls).
    static void Run();
    // Registers the update as a render-phase service of the current world (once per world;
    // UI components call it when they appear). A render-phase service that must run after
    // the canvas update (the camera pass) calls it before registering itself.
    static void Install();

    // Layout queue. Returns false when the element is queued already (or null).
    static bool RegisterForLayoutRebuild(ICanvasElement* element);
    static void UnregisterForLayoutRebuild(ICanvasElement* element);
    // What Graphic::SetLayoutDirty calls; the layout system installs it (null: nothing).
    static void SetLayoutDirtyHandler(std::function<void(RectTransform*)> handler);
    static void NotifyLayoutDirty(RectTransform* rect);

    // Counters for tests: updates run, graphics rebuilt by the last one.
    static uint64_t updateCount();
    static int lastRebuildCount();
    static int queuedGraphicCount();

    // Tests: forgets every registration and queue.
    static void ResetForTest();

    // --- used by the UI components ---
    static void QueueGraphic(Graphic* g);
    static void AddGraphic(Graphic* g);
    static void RemoveGraphic(Graphic* g);
    static void AddClippable(MaskableGraphic* g);
    static void RemoveClippable(MaskableGraphic* g);
    static void AddCanvas(Canvas* c);
    static void RemoveCanvas(Canvas* c);
    static void AddScaler(CanvasScaler* s);
    static void RemoveScaler(CanvasScaler* s);
    static void AddMask(RectMask* m);
    static void RemoveMask(RectMask* m);
    static const std::vector<Graphic*>& graphics();
    static const std::vector<Canvas*>& canvases();
    static MeshBuilder& sharedBuilder();

  private:
    static void RebuildGraphics();
    static void Clip();
};

} // namespace engine
