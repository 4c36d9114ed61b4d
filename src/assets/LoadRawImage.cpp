/*
 * Keeps a raw image showing the pooled texture of an asset identity. ChangeTo gives back the held
 * texture, records the new identity and starts a load; Arrive shows the result only if that
 * identity is still the current one. Awake must find the image first, and later changes come
 * through the setters, either at once or through the dirty flag that Update reads. Two concrete
 * classes share this logic and differ in their setters and declared fields.
 */
#include "assets/LoadRawImage.h"

#include "assets/AssetPools.h"
#include "assets/WebTexture.h"
#include "engine/data/Type.h"
#include "engine/runtime/Application.h"
#include "engine/support/Console.h"
#include "engine/text/Format.h"

KALVORA_TYPE(Kalvora::LoadRawImage, "Kalvora", engine::Behaviour);
KALVORA_TYPE(Game::LoadRawImage, "Game", engine::Behaviour);

namespace Kalvora {

namespace {
// The shared fields, declared on each concrete class.
template <class T> void DeclareShared(engine::FieldList<T>& f) {
    f.Add("asset", static_cast<AssetID T::*>(&PooledRawImageLoader::asset))
        .Add("autoFitNativeSize", static_cast<bool T::*>(&PooledRawImageLoader::autoFitNativeSize))
        .Add("autoUpdateAspectRatio", static_cast<bool T::*>(&PooledRawImageLoader::autoUpdateAspectRatio));
}
} // namespace

void PooledRawImageLoader::Awake() {
    rawImage = GetComponent<engine::RawImage>();
    // Hidden until Arrive enables it, so nothing is drawn before the first load ends.
    if (rawImage) rawImage->SetEnabled(false);
    ChangeTo(asset);
}

void PooledRawImageLoader::Update() {
    if (!isDirty) return;
    isDirty = false;
    if (!(textureAsset == asset)) ChangeTo(asset);
}

void PooledRawImageLoader::OnDestroy() {
    if (rawImage) rawImage->SetTexture(nullptr);
    if (texture && engine::Application::isPlaying()) GiveBack(texture);
    texture.reset();
}

void PooledRawImageLoader::GiveBack(const std::shared_ptr<engine::Texture>& t) const {
    TexturePool::Instance().Free(t, DestroyFlag());
}

void PooledRawImageLoader::ChangeTo(const AssetID& id) {
    if (checksRawImage_ && !rawImage) return;
    // The identity is recorded before its load ends, so asking again for one that is loading or
    // has failed starts no new load.
    if (id == textureAsset) return;
    if (texture) {
        if (engine::Application::isPlaying()) GiveBack(texture);
        texture.reset();
    }
    textureAsset = id;
    if (id.IsEmpty()) {
        if (rawImage) rawImage->SetTexture(nullptr);
        return;
    }
    // The component may be destroyed while the load runs, so the callback checks this reference
    // instead of using a raw this.
    engine::Ref<PooledRawImageLoader> self(this);
    TexturePool::Instance().Load(
        id,
        [self, id](const std::shared_ptr<engine::Texture>& t) {
            if (auto* loader = self.get()) {
                loader->Arrive(id, t);
            } else if (t) {
                // With no loader left to ask for its destroy flag, the texture goes back with
                // false.
                TexturePool::Instance().Free(t, false);
            }
        },
        isSync);
}

void PooledRawImageLoader::Arrive(const AssetID& id, const std::shared_ptr<engine::Texture>& t) {
    if (!rawImage) {
        if (t) GiveBack(t);
        return;
    }
    // Logged for stale loads too, since the identity test comes later. A current failure carries
    // on with null, which clears the image's texture.
    if (!t)
        engine::Console::LogError(engine::Format("Load raw texture {0} failed.", id.ToString()),
                                  gameObject());
    // Only identities are compared: after a change from A to B and back to A, the first load of A
    // is accepted again.
    if (!(id == textureAsset)) {
        // Stale: the identity changed while this load ran.
        if (t) GiveBack(t);
        return;
    }
    if (texture && texture != t) GiveBack(texture);
    texture = t;
    rawImage->SetTexture(t);
    rawImage->SetEnabled(true);
    if (autoFitNativeSize) rawImage->SetNativeSize();
    if (t) WebTexture::Fit(*rawImage, *t, false, autoUpdateAspectRatio);
}

void LoadRawImage::SetAsset(const AssetID& value) {
    if (asset == value) return;
    asset = value;
    // When not synchronous, setting A and then B before the next Update loads only B.
    if (isSync)
        ChangeTo(asset);
    else
        isDirty = true;
}

void LoadRawImage::SetNativeSize() {
    if (rawImage) rawImage->SetNativeSize();
}

void LoadRawImage::SetNativeSize(const std::string&) {
    SetNativeSize();
}

void LoadRawImage::DeclareFields(engine::FieldList<LoadRawImage>& f) {
    DeclareShared(f);
}

} // namespace Kalvora

namespace Game {

void LoadRawImage::SetAsset(const Kalvora::AssetID& value) {
    asset = value;
    // Setting the same value again costs no load, because Update compares it with the identity
    // last requested.
    isDirty = true;
}

void LoadRawImage::DeclareFields(engine::FieldList<LoadRawImage>& f) {
    Kalvora::DeclareShared(f);
    f.Add("isSync", static_cast<bool LoadRawImage::*>(&LoadRawImage::isSync))
        .Add("isRealtimeUnload", &LoadRawImage::isRealtimeUnload);
}

} // namespace Game
