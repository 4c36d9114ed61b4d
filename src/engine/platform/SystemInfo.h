#pragma once
// Device and application information and the profiler's memory figures, as the engine reports
// them. Headless, every item comes from a settable provider whose defaults describe this
// stand-in (documented per field below); tests and the player may replace it. The system
// language is Application's.
#include <cstdint>
#include <string>

namespace engine {

struct DeviceInfo {
    std::string processorType = "Headless CPU";
    int processorCount = 4;
    std::string graphicsDeviceName = "Headless Renderer";
    std::string graphicsDeviceVersion = "None";
    int graphicsShaderLevel = 30;
    int systemMemorySize = 4096;   // MB
    int graphicsMemorySize = 1024; // MB
    int resolutionWidth = 1280, resolutionHeight = 720, refreshRate = 60;
    // The window and DPI are Screen's unless set here (0 and 0 follow Screen).
    int windowWidth = 0, windowHeight = 0;
    float dpi = 0;
    std::string engineName = "Kalvora Engine";
    std::string engineVersion = "1.0.0";
    std::string companyName = "Kalvora";
    std::string productName = "Kalvora";
};

class SystemInfo {
  public:
    static const DeviceInfo& device();
    static void SetDevice(DeviceInfo info);
    static void Reset(); // back to the defaults
    // Window size and DPI as reported (Screen's unless the provider sets them).
    static int windowWidth();
    static int windowHeight();
    static float screenDpi();
};

// The profiler's memory figures in bytes. By default the total allocated and reserved come
// from glibc's mallinfo2 (in-use bytes, and those plus the free bytes the heap holds) and the
// managed pair is 0: there is no managed heap here. Each figure can be pinned for tests.
class Profiler {
  public:
    static bool supported();
    static int64_t GetTotalAllocatedMemoryLong();
    static int64_t GetTotalReservedMemoryLong();
    static int64_t GetMonoUsedSizeLong();
    static int64_t GetMonoHeapSizeLong();

    struct Figures {
        bool supported = true;
        int64_t allocated = -1, reserved = -1, managedUsed = 0, managedHeap = 0; // -1: from mallinfo2
    };
    static void SetFigures(const Figures& figures);
    static void Reset();
};

} // namespace engine
