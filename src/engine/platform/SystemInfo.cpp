#include "engine/platform/SystemInfo.h"

#include <malloc.h>

#include "engine/runtime/Application.h"

namespace engine {

namespace {
DeviceInfo& Device() {
    static DeviceInfo info;
    return info;
}
Profiler::Figures& FigureState() {
    static Profiler::Figures figures;
    return figures;
}
} // namespace

const DeviceInfo& SystemInfo::device() {
    return Device();
}
void SystemInfo::SetDevice(DeviceInfo info) {
    Device() = std::move(info);
}
void SystemInfo::Reset() {
    Device() = DeviceInfo{};
}
int SystemInfo::windowWidth() {
    return Device().windowWidth > 0 ? Device().windowWidth : Screen::width();
}
int SystemInfo::windowHeight() {
    return Device().windowHeight > 0 ? Device().windowHeight : Screen::height();
}
float SystemInfo::screenDpi() {
    return Device().dpi > 0 ? Device().dpi : Screen::dpi();
}

bool Profiler::supported() {
    return FigureState().supported;
}
int64_t Profiler::GetTotalAllocatedMemoryLong() {
    if (FigureState().allocated >= 0) return FigureState().allocated;
    struct mallinfo2 m = mallinfo2();
    return int64_t(m.uordblks + m.hblkhd);
}
int64_t Profiler::GetTotalReservedMemoryLong() {
    if (FigureState().reserved >= 0) return FigureState().reserved;
    struct mallinfo2 m = mallinfo2();
    return int64_t(m.arena + m.hblkhd);
}
int64_t Profiler::GetMonoUsedSizeLong() {
    return FigureState().managedUsed;
}
int64_t Profiler::GetMonoHeapSizeLong() {
    return FigureState().managedHeap;
}
void Profiler::SetFigures(const Profiler::Figures& figures) {
    FigureState() = figures;
}
void Profiler::Reset() {
    FigureState() = Profiler::Figures{};
}

} // namespace engine
