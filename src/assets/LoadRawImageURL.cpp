/*
 * Turns a text into a picture and keeps the raw image and the owned texture in step. A changed
 * text or an enable enters Load, which starts the Download coroutine for an address, or reads and
 * decodes a file within the call. Both ways end in Show, or in ShowNone when the bytes decode to
 * nothing. The texture kept in made_ is replaced through DropMade, which destroys the old one.
 */
#include "assets/LoadRawImageURL.h"

#include "assets/WebTexture.h"
#include "core/Scheduler.h"
#include "engine/content/Files.h"
#include "engine/data/Type.h"
#include "engine/support/Console.h"
#include "engine/support/Errors.h"

KALVORA_TYPE(Kalvora::LoadRawImageURL, "Kalvora", engine::Behaviour);

namespace Kalvora {

void LoadRawImageURL::SetURL(const std::string& value) {
    if (url == value) {
        return;
    }
    url = value;
    // An emptied text leaves the current picture up, but a download still running no longer
    // matches url and is discarded when it ends.
    if (!url.empty()) Load(url);
}

void LoadRawImageURL::Awake() {
    rawImage = GetComponent<engine::RawImage>();
}

void LoadRawImageURL::OnEnable() {
    if (!rawImage || rawImage->texture()) return;
    if (!url.empty())
        Load(url);
    else if (autoDisable)
        rawImage->SetEnabled(false);
}

void LoadRawImageURL::OnDestroy() {
    if (rawImage) rawImage->SetTexture(nullptr);
    DropMade();
}

void LoadRawImageURL::DropMade() {
    if (made_) engine::Object::Destroy(made_.get());
    made_.reset();
}

void LoadRawImageURL::Load(const std::string& text) {
    if (text.find("://") != std::string::npos) {
        Scheduler::RunCoroutine(Download(engine::Ref<LoadRawImageURL>(this), text));
        return;
    }
    std::string error;
    auto bytes = engine::Files::ReadAllBytes(text, &error);
    if (!bytes) throw engine::IOException(error.empty() ? "Could not read " + text : error);
    // Bytes 1 to 3 of a PNG file spell "PNG"; the size test comes first so that shorter files are
    // not indexed. PNG can carry alpha, so it gets RGBA32.
    const bool png = bytes->size() >= 4 && (*bytes)[1] == 'P' && (*bytes)[2] == 'N' && (*bytes)[3] == 'G';
    auto texture =
        WebTexture::Decode(*bytes, png ? engine::TextureFormat::RGBA32 : engine::TextureFormat::RGB24);
    if (texture)
        Show(std::move(texture));
    else
        ShowNone();
}

void LoadRawImageURL::ShowNone() {
    if (rawImage) {
        rawImage->SetTexture(nullptr);
        if (autoDisable) rawImage->SetEnabled(false);
    }
    DropMade();
}

void LoadRawImageURL::Show(std::shared_ptr<engine::Texture2D> texture) {
    texture->wrapMode = engine::TextureWrapMode::Clamp;
    // Showing the texture already held must not destroy it. The texture is stored even without a
    // raw image, so that OnDestroy can still destroy it.
    if (made_ != texture) DropMade();
    made_ = texture;
    if (!rawImage) return;
    rawImage->SetTexture(texture);
    if (autoDisable) rawImage->SetEnabled(true);
    WebTexture::Fit(*rawImage, *texture, autoFitNativeSize, autoUpdateAspectRatio);
}

engine::Routine LoadRawImageURL::Download(engine::Ref<LoadRawImageURL> self, std::string address) {
    auto request = WebTexture::Fetch(address);
    while (!request->isDone())
        co_await engine::NextFrame{};
    if (request->isNetworkError()) {
        engine::Console::LogError("Load image from url failed: " + request->error().value_or(std::string()));
        request->Dispose();
        co_return;
    }
    auto* component = self.get();
    // The component may have been destroyed or given another text during the wait: if url went
    // from A to B, the end of A's download finds B and drops its data.
    if (!component || component->url != address) {
        request->Dispose();
        co_return;
    }
    auto texture = WebTexture::Decode(request->data());
    request->Dispose();
    if (texture)
        component->Show(std::move(texture));
    else
        component->ShowNone();
}

void LoadRawImageURL::DeclareFields(engine::FieldList<LoadRawImageURL>& f) {
    f.Add("url", &LoadRawImageURL::url)
        .Add("autoFitNativeSize", &LoadRawImageURL::autoFitNativeSize)
        .Add("autoUpdateAspectRatio", &LoadRawImageURL::autoUpdateAspectRatio)
        .Add("autoDisable", &LoadRawImageURL::autoDisable);
}

} // namespace Kalvora
