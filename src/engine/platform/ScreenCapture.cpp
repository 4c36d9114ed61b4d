#include "engine/platform/ScreenCapture.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/content/Files.h"
#include "engine/content/Paths.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/World.h"
#include "engine/support/Console.h"
#include "engine/support/Errors.h"

namespace engine {

namespace {

struct Capture {
    std::string path;
    int width, height;
    int framesLeft;
};

// The captures of one world; the world's service owns them, so they go with the world.
struct Queue {
    std::vector<Capture> captures;
};

std::weak_ptr<Queue> current;
int gDelayFrames = 1;
bool gNever = false;

void Write(const Capture& c) {
    Texture2D picture(c.width, c.height, TextureFormat::RGBA32, false);
    const std::vector<uint8_t> png = picture.EncodeToPNG();
    std::string error;
    if (png.empty() || !Files::WriteAllBytes(c.path, png, &error))
        Console::LogError("Screen capture failed: " + (error.empty() ? c.path : error));
}

std::shared_ptr<Queue> EnsureQueue() {
    if (auto live = current.lock()) return live;
    World* world = World::TryCurrent();
    if (!world) throw InvalidOperationException("Screen captures need a running world");
    auto queue = std::make_shared<Queue>();
    current = queue;
    world->AddService(FramePhase::EndOfFrame, [queue] {
        auto& list = queue->captures;
        for (auto& c : list)
            if (--c.framesLeft <= 0 && !gNever) Write(c);
        std::erase_if(list, [](const Capture& c) { return c.framesLeft <= 0; });
    });
    return queue;
}

int Side(int screen, int factor) {
    const long long side = static_cast<long long>(std::max(screen, 1)) * factor;
    return static_cast<int>(std::min<long long>(side, ScreenCapture::kMaxSide));
}

} // namespace

void ScreenCapture::CaptureScreenshot(const std::string& fileName, int superSize) {
    const int factor = std::max(superSize, 1);
    Capture c{Path::Combine(AppPaths::persistentDataPath(), fileName), Side(Screen::width(), factor),
              Side(Screen::height(), factor), std::max(gDelayFrames, 1)};
    EnsureQueue()->captures.push_back(std::move(c));
}

int ScreenCapture::pendingCount() {
    auto live = current.lock();
    return live ? static_cast<int>(live->captures.size()) : 0;
}

void ScreenCapture::SetDelayFrames(int frames) {
    gDelayFrames = frames;
}

void ScreenCapture::SetNeverAppears(bool never) {
    gNever = never;
}

void ScreenCapture::Reset() {
    gDelayFrames = 1;
    gNever = false;
    if (auto live = current.lock()) live->captures.clear();
}

} // namespace engine
