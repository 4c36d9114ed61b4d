#pragma once
// Textures as data (no GPU): sizes, sampling settings, and for readable 2D textures the
// pixels as Color32, bottom row first. PNG and JPEG decode through stb_image.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/Field.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/scene/Object.h"

namespace engine {

// The largest width or height of a texture.
inline constexpr int kMaxTextureSize = 16384;

// The engine's texture format values.
enum class TextureFormat : int {
    Alpha8 = 1,
    ARGB4444 = 2,
    RGB24 = 3,
    RGBA32 = 4,
    ARGB32 = 5,
    RGB565 = 7,
    R16 = 9,
    DXT1 = 10,
    DXT5 = 12,
    RGBA4444 = 13,
    BGRA32 = 14,
    RHalf = 15,
    RGHalf = 16,
    RGBAHalf = 17,
    RFloat = 18,
    RGFloat = 19,
    RGBAFloat = 20,
    YUY2 = 21,
    RGB9e5Float = 22,
    BC6H = 24,
    BC7 = 25,
    BC4 = 26,
    BC5 = 27,
    DXT1Crunched = 28,
    DXT5Crunched = 29,
    PVRTC_RGB2 = 30,
    PVRTC_RGBA2 = 31,
    PVRTC_RGB4 = 32,
    PVRTC_RGBA4 = 33,
    ETC_RGB4 = 34,
    ATC_RGB4 = 35,
    ATC_RGBA8 = 36,
    EAC_R = 41,
    EAC_R_SIGNED = 42,
    EAC_RG = 43,
    EAC_RG_SIGNED = 44,
    ETC2_RGB = 45,
    ETC2_RGBA1 = 46,
    ETC2_RGBA8 = 47,
    ASTC_RGB_4x4 = 48,
    ASTC_RGB_5x5 = 49,
    ASTC_RGB_6x6 = 50,
    ASTC_RGB_8x8 = 51,
    ASTC_RGB_10x10 = 52,
    ASTC_RGB_12x12 = 53,
    ASTC_RGBA_4x4 = 54,
    ASTC_RGBA_5x5 = 55,
    ASTC_RGBA_6x6 = 56,
    ASTC_RGBA_8x8 = 57,
    ASTC_RGBA_10x10 = 58,
    ASTC_RGBA_12x12 = 59,
    ETC_RGB4_3DS = 60,
    ETC_RGBA8_3DS = 61,
    RG16 = 62,
    R8 = 63,
};
const std::vector<std::pair<std::string_view, int>>& KalvoraEnumNames(TextureFormat);
const char* TextureFormatName(TextureFormat format);

enum class TextureWrapMode : int { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };
enum class FilterMode : int { Point = 0, Bilinear = 1, Trilinear = 2 };
const std::vector<std::pair<std::string_view, int>>& KalvoraEnumNames(TextureWrapMode);
const std::vector<std::pair<std::string_view, int>>& KalvoraEnumNames(FilterMode);

class Texture : public Object {
  public:
    Texture() = default;
    ~Texture() override;
    virtual int width() const = 0;
    virtual int height() const = 0;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    FilterMode filterMode = FilterMode::Bilinear;
    int anisoLevel = 1;
    // Shared by every user of the texture: a renderer that changes it changes it for all.
    float mipMapBias = 0.0f;

    static void DeclareFields(FieldList<Texture>& f);

  protected:
    Texture(const Texture& other);
};

class Texture2D : public Texture {
  public:
    // 2x2 RGBA32 with mipmaps: the placeholder that LoadImage resizes.
    Texture2D();
    // Sizes must be 1..16384 (ArgumentException otherwise). Pixels start transparent black.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);
    Texture2D(const Texture2D& other);
    ~Texture2D() override;

    int width() const override { return width_; }
    int height() const override { return height_; }
    TextureFormat format() const { return format_; }
    bool mipmaps() const { return mipChain_; }
    int mipmapCount() const;
    bool isReadable() const { return readable_; }

    // Pixel access raises InvalidOperationException on a texture that is not readable.
    const std::vector<Color32>& GetPixels32() const;
    void SetPixels32(const std::vector<Color32>& pixels); // size must be width*height
    Color32 GetPixel(int x, int y) const;                 // clamped to the edges
    void SetPixel(int x, int y, const Color32& c);        // outside: ignored
    // Uploads; `makeNoLongerReadable` drops the pixel copy.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    // New size and format, pixels cleared. False for a bad size.
    bool Reinitialize(int width, int height, TextureFormat format, bool mipChain);
    bool Reinitialize(int width, int height) { return Reinitialize(width, height, format_, mipChain_); }

    // Decodes PNG or JPEG bytes into this texture, resizing it: RGBA32 for images with
    // alpha, RGB24 without. Returns false (and keeps the texture as it was) for data that is
    // not a decodable image.
    bool LoadImage(const uint8_t* data, size_t size, bool markNonReadable = false);
    bool LoadImage(const std::vector<uint8_t>& bytes, bool markNonReadable = false) {
        return LoadImage(bytes.data(), bytes.size(), markNonReadable);
    }
    std::vector<uint8_t> EncodeToPNG() const;
    std::vector<uint8_t> EncodeToJPG(int quality = 75) const;

    // Packs the textures into this texture and gives, per texture in the given order, its
    // rectangle in 0..1 texture coordinates. Rectangles come from stb_rect_pack's skyline
    // bottom-left packer, each texture padded by `padding` pixels on its right and top. The
    // atlas starts at the smallest power-of-two square that holds the largest texture and
    // the total area, then doubles its width, then its height, in turn (each stops at
    // `maximumAtlasSize`) until everything fits. The size and pixels become the packed ones
    // (this texture's format and mip setting are kept; free space is transparent black), and
    // `makeNoLongerReadable` drops the pixel copy afterwards.
    // Fails with a console error, leaving this texture unchanged, and gives no rectangles
    // when: there is no texture, a texture is missing or not readable, this texture is not
    // readable, or the textures do not fit at the maximum size.
    std::optional<std::vector<Rect>> PackTextures(const std::vector<const Texture2D*>& textures, int padding,
                                                  int maximumAtlasSize = 2048,
                                                  bool makeNoLongerReadable = false);

    static void DeclareFields(FieldList<Texture2D>&) {}
    // The engine's built-in plain white texture (4 x 4, opaque white), one for the process.
    static std::shared_ptr<Texture2D> whiteTexture();

  private:
    void RequireReadable() const;
    int width_ = 2;
    int height_ = 2;
    TextureFormat format_ = TextureFormat::RGBA32;
    bool mipChain_ = true;
    bool readable_ = true;
    std::vector<Color32> pixels_;

  public:
    // `linear`: the pixels hold linear values, sampled without the sRGB conversion.
    Texture2D(int width, int height, TextureFormat format, bool mipChain, bool linear);
    bool isLinear() const { return linear_; }

  private:
    bool linear_ = false;
};

enum class RenderTextureFormat : int {
    ARGB32 = 0,
    Depth = 1,
    ARGBHalf = 2,
    Shadowmap = 3,
    RGB565 = 4,
    ARGB4444 = 5,
    Default = 7,
    R8 = 16
};

class RenderTexture : public Texture {
  public:
    RenderTexture() = default;
    RenderTexture(int width, int height, int depth,
                  RenderTextureFormat format = RenderTextureFormat::Default);
    ~RenderTexture() override;

    int width() const override { return width_; }
    int height() const override { return height_; }
    void SetWidth(int w) { width_ = w; }
    void SetHeight(int h) { height_ = h; }
    int depth = 24;
    RenderTextureFormat format = RenderTextureFormat::Default;
    bool Create() { return created_ = width_ > 0 && height_ > 0; }
    void Release() { created_ = false; }
    bool IsCreated() const { return created_; }
    bool autoGenerateMips = true;

    // The temporary pool: GetTemporary hands out a released texture of the same description
    // (size, depth bits, format, automatic mipmaps) when there is one, else makes one; a size
    // outside 1..16384 is refused with an error and gives null. ReleaseTemporary takes it back
    // (an unknown texture is refused with an error).
    static std::shared_ptr<RenderTexture>
    GetTemporary(int width, int height, int depthBuffer = 0,
                 RenderTextureFormat format = RenderTextureFormat::Default, bool autoGenerateMips = false);
    static void ReleaseTemporary(RenderTexture* texture);
    struct TemporaryCounts {
        int made = 0, reused = 0, outstanding = 0;
    };
    static TemporaryCounts temporaryCounts();
    // Tests: empties the pool and zeroes the counts.
    static void ResetTemporaryPoolForTest();

    static void DeclareFields(FieldList<RenderTexture>& f);
    // Marked as power-of-two sized (stored only).
    bool isPowerOfTwo = false;

  private:
    int width_ = 256;
    int height_ = 256;
    bool created_ = false;
};

} // namespace engine
