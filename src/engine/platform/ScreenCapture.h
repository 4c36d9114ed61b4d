#pragma once
// The engine's screen capture, headless: a capture asked for in a frame writes a blank PNG of
// the screen's size times the enlargement factor into the persistent data folder a few end of
// frames later (one by default), under a temporary name renamed into place, so a reader never
// sees half a file. Tests set the delay or make captures never appear.
#include <string>

namespace engine {

class ScreenCapture {
  public:
    // `fileName` is relative to the persistent data folder; a factor below 1 counts as 1.
    static void CaptureScreenshot(const std::string& fileName, int superSize = 1);
    // Captures asked for but not yet written in the current world.
    static int pendingCount();

    static void SetDelayFrames(int frames);  // tests; 1 by default
    static void SetNeverAppears(bool never); // tests; captured files are then never written
    static void Reset();

    // The largest side a capture is written with; larger requests are scaled down to it.
    static constexpr int kMaxSide = 4096;
};

} // namespace engine
