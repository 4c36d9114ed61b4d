/*
 * Fetches a picture over the web, decodes its bytes into a texture and fits a raw image to that
 * texture.
 */
#include "assets/WebTexture.h"

#include "engine/ui/RatioFitter.h"

namespace Kalvora {

std::shared_ptr<engine::WebRequest> WebTexture::Fetch(const std::string& url) {
    auto request = engine::WebRequest::Get(url);
    // Set before the request is sent, so the limit covers the whole download.
    request->set_maxBodyBytes(kMaxBodyBytes);
    request->SendWebRequest();
    return request;
}

std::shared_ptr<engine::Texture2D> WebTexture::Decode(std::span<const uint8_t> bytes,
                                                      engine::TextureFormat format) {
    auto texture = engine::New<engine::Texture2D>(2, 2, format, false);
    if (!texture->LoadImage(bytes.data(), bytes.size(), true)) return nullptr;
    return texture;
}

void WebTexture::Fit(engine::RawImage& image, const engine::Texture& texture, bool nativeSize,
                     bool aspectRatio) {
    if (nativeSize) image.SetNativeSize();
    if (!aspectRatio) return;
    // Width over height: 1920 by 1080 gives about 1.78. An image without a fitter is left as it
    // is.
    if (auto* fitter = image.GetComponent<engine::AspectRatioFitter>())
        fitter->SetAspectRatio(static_cast<float>(texture.width()) / static_cast<float>(texture.height()));
}

} // namespace Kalvora
