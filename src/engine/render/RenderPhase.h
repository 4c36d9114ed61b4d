#pragma once
// The render phase of the current world (docs/frame-order.md), run by one frame service: the
// canvas update (order 100), then the camera pass (200), then what later steps add. Each
// world has its own list, created on first use and gone with the world.
#include <functional>

namespace engine {

namespace RenderPhase {
constexpr int kCanvasUpdateOrder = 100;
constexpr int kCameraPassOrder = 200;
// Raises InvalidOperationException when no world exists.
int AddStep(int order, std::function<void()> step);
void RemoveStep(int id);
bool Contains(int id);
} // namespace RenderPhase

} // namespace engine
