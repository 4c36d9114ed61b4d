/*
 * Downloads a picture into a raw image and remembers, per image, which texture it made. LoadSprite
 * turns the path into an address and starts Fetch, which waits frame by frame, decodes the bytes
 * and hands the texture to ReplaceShown. The table watches textures through weak pointers, so it
 * never keeps one alive.
 */
#include "assets/RawImageExtensions.h"

#include <unordered_map>
#include <utility>

#include "assets/WebTexture.h"
#include "core/LogSystem.h"
#include "core/Scheduler.h"
#include "engine/support/Console.h"
#include "engine/text/Format.h"

namespace {

using Kalvora::WebTexture;

// Per raw image (by instance id): the texture the last LoadSprite put there.
struct Made {
    engine::Ref<engine::RawImage> image;
    std::weak_ptr<engine::Texture> texture;
};
std::unordered_map<int, Made>& MadeTable() {
    static std::unordered_map<int, Made> table;
    return table;
}

const Kalvora::LoggerPtr& Log() {
    static const Kalvora::LoggerPtr logger = Kalvora::LogSystem::GetLogger("RawImageExtensions");
    return logger;
}

// Destroys the shown texture only when it is the one LoadSprite made for this image.
void ReplaceShown(engine::RawImage& image, const std::shared_ptr<engine::Texture>& next) {
    // Entries whose image is gone are swept out on each call, which keeps the table from growing.
    // The sweep has to come before the look-up below, because a newly made entry has no image yet.
    auto& table = MadeTable();
    for (auto it = table.begin(); it != table.end();)
        it = it->second.image ? std::next(it) : table.erase(it);
    auto& made = table[image.GetInstanceID()];
    auto previous = made.texture.lock();
    // If this code made A and someone else has since put B in the image, A is not the shown
    // texture, so nothing is destroyed and B is merely replaced.
    if (previous && previous.get() == image.texture()) engine::Object::Destroy(previous.get());
    image.SetTexture(next);
    made.image = engine::Ref<engine::RawImage>(&image);
    made.texture = next;
}

engine::Routine Fetch(engine::Ref<engine::RawImage> target, std::string path,
                      std::function<void()> complete) {
    auto request = WebTexture::Fetch(path);
    while (!request->isDone())
        co_await engine::NextFrame{};
    // The image may have been destroyed during the wait. Nothing below suspends again, so one
    // check covers the rest of the routine.
    auto* image = target.get();
    if (!image) {
        request->Dispose();
        co_return;
    }
    if (auto error = request->error()) {
        Log()->LogError("LoadSprite {0} for RawIamge failed: {1}", path, *error);
        request->Dispose();
        co_return;
    }
    // The bytes belong to the request, so decoding comes before Dispose.
    auto texture = WebTexture::Decode(request->data());
    request->Dispose();
    if (!texture) {
        Log()->LogError("LoadSprite {0} for RawIamge is not a image.", path);
        co_return;
    }
    ReplaceShown(*image, texture);
    if (complete) complete();
}

} // namespace

void RawImageExtensions::LoadSprite(engine::RawImage*, const std::string&, const std::string& assetName,
                                    std::function<void()>) {
    engine::Console::LogError(engine::Format(
        "Please do not use Rawimage:LoadSprite again, you can use UIVariableBindRawImage. {0}", assetName));
}

void RawImageExtensions::LoadSprite(engine::RawImage* rawImage, const std::string& imagePath,
                                    std::function<void()> complete) {
    Kalvora::Scheduler::RunCoroutine(
        Fetch(engine::Ref<engine::RawImage>(rawImage), FetchAddress(imagePath), std::move(complete)));
}

std::string RawImageExtensions::FetchAddress(const std::string& imagePath) {
    if (imagePath.find("://") != std::string::npos) return imagePath;
    // An absolute path such as /pics/a.png gives three slashes in a row, its own after the
    // prefix's two.
    return "file://" + imagePath;
}

void RawImageExtensions::ResetForTest() {
    MadeTable().clear();
}
