#pragma once
// The picture steps the URL loaders share: a finished request's body (or a file's bytes)
// decoded into a texture, and a texture put into a raw image with the loaders' options.
#include <cstdint>
#include <memory>
#include <span>

#include "engine/assets/Texture.h"
#include "engine/http/WebRequest.h"
#include "engine/ui/Image.h"

namespace Kalvora {

class WebTexture {
  public:
    // Picture bodies larger than this are refused while they download.
    static constexpr uint64_t kMaxBodyBytes = 64ull << 20;

    // A GET for a picture, sent.
    static std::shared_ptr<engine::WebRequest> Fetch(const std::string& url);
    // Null when the bytes are no picture. The pixel copy in main memory is dropped.
    static std::shared_ptr<engine::Texture2D>
    Decode(std::span<const uint8_t> bytes, engine::TextureFormat format = engine::TextureFormat::RGBA32);
    // Native size and the aspect-ratio fitter of the raw image's object, as the options say.
    static void Fit(engine::RawImage& image, const engine::Texture& texture, bool nativeSize,
                    bool aspectRatio);
};

} // namespace Kalvora
