#include "engine/platform/SystemInfo.h"

#include <malloc.h>

#include "engine/runtime/Application.h"

namespace engine {

namespace {
DeviceInfo& Device() {
    static DeviceInfo info;
    return info;
}
Profiler::Figures& Figures() {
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
    return Figures().supported;
}
int64_t Profiler::GetTotalAllocatedMemoryLong() {
    if (Figures().allocated >= 0) return Figures().allocated;
    struct mallinfo2 m = mallinfo2();
    return int64_t(m.uordblks + m.hblkhd);
}
int64_t Profiler::GetTotalReservedMemoryLong() {
    if (Figures().reserved >= 0) return Figures().reserved;
    struct mallinfo2 m = mallinfo2();
    return int64_t(m.arena + m.hblkhd);
}
int64_t Profiler::GetMonoUsedSizeLong() {
    return Figures().managedUsed;
}
int64_t Profiler::GetMonoHeapSizeLong() {
    return Figures().managedHeap;
}
void Profiler::SetFigures(const Profiler::Figures& figures) {
    Figures() = figures;
}
void Profiler::Reset() {
    Figures() = Profiler::Figures{};
}

} // namespace engine
