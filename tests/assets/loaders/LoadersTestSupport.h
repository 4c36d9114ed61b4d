#pragma once
// The pool tests' bundles (textures t0..t5 of 2 x 2, templates p0..p5) plus pictures on disk
// and raw images to show them in.
#include <string>
#include <vector>

#include "assets/AssetPools.h"
#include "assets/RawImageExtensions.h"
#include "assets/pools/PoolsTestSupport.h"
#include "engine/assets/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIObject.h"

namespace kalvora::test {

// Encoded pictures of a given size: PNG with alpha, JPEG without.
inline std::vector<uint8_t> Png(int w, int h) {
    engine::Texture2D t(w, h);
    t.Apply();
    return t.EncodeToPNG();
}
inline std::vector<uint8_t> Jpg(int w, int h) {
    engine::Texture2D t(w, h, engine::TextureFormat::RGB24);
    t.Apply();
    return t.EncodeToJPG();
}

class LoadersFixture : public PoolsFixture {
  protected:
    void TearDown() override {
        RawImageExtensions::ResetForTest();
        PoolsFixture::TearDown();
    }

    static engine::RawImage* MakeImage(const std::string& name = "Picture") {
        return engine::CreateUIObject(name)->AddComponent<engine::RawImage>();
    }
    // A file under the persistent data folder; its full path.
    std::string WritePicture(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = persistentDir() + "/pics/" + name;
        WriteFile(path, bytes);
        return path;
    }
    // References callers hold on a pooled texture of the "textures" bundle (0 without an entry).
    static int TextureRefs(const std::string& asset) {
        auto& pool = Kalvora::TexturePool::Instance();
        auto entry = pool.FindEntry(pool.Normalise(Kalvora::AssetID("textures", asset)));
        return entry ? entry->ReferenceCount() : 0;
    }
};

} // namespace kalvora::test
