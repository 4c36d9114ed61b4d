/*
 * Keeps texture settings and pixel copies in memory, converts images to and from PNG and JPEG
 * through stb, and lends out temporary render textures. Pixels are stored bottom row first while
 * stb works top row first, so decoding and encoding both flip the rows. The pixel accessors and
 * encoders of a Texture2D throw once Apply has dropped the pixel copy, and a successful LoadImage
 * makes the texture readable again. Temporary render textures move between the free and lent lists
 * of one process-wide pool.
 */
#include "engine/assets/Texture.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>

#include "engine/support/Console.h"
#include "engine/support/Errors.h"

namespace engine {

namespace {
// Both sides must be 1 to 16384. Callers test this before casting to size_t, where a negative side
// would become a huge pixel count.
bool ValidSize(int w, int h) {
    return w > 0 && h > 0 && w <= kMaxTextureSize && h <= kMaxTextureSize;
}
// Write callback for stb, which may deliver one image in several pieces, so each piece is appended
// to the vector passed as context.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* p = static_cast<uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}
} // namespace

// The parameter only selects the overload; its value is not read. The numbers have gaps (6, 8 and
// 11 are absent), so look entries up by value, not by index.
const std::vector<std::pair<std::string_view, int>>& KalvoraEnumNames(TextureFormat) {
    static const std::vector<std::pair<std::string_view, int>> names = {
        {"Alpha8", 1},
        {"ARGB4444", 2},
        {"RGB24", 3},
        {"RGBA32", 4},
        {"ARGB32", 5},
        {"RGB565", 7},
        {"R16", 9},
        {"DXT1", 10},
        {"DXT5", 12},
        {"RGBA4444", 13},
        {"BGRA32", 14},
        {"RHalf", 15},
        {"RGHalf", 16},
        {"RGBAHalf", 17},
        {"RFloat", 18},
        {"RGFloat", 19},
        {"RGBAFloat", 20},
        {"YUY2", 21},
        {"RGB9e5Float", 22},
        {"BC6H", 24},
        {"BC7", 25},
        {"BC4", 26},
        {"BC5", 27},
        {"DXT1Crunched", 28},
        {"DXT5Crunched", 29},
        {"PVRTC_RGB2", 30},
        {"PVRTC_RGBA2", 31},
        {"PVRTC_RGB4", 32},
        {"PVRTC_RGBA4", 33},
        {"ETC_RGB4", 34},
        {"ATC_RGB4", 35},
        {"ATC_RGBA8", 36},
        {"EAC_R", 41},
        {"EAC_R_SIGNED", 42},
        {"EAC_RG", 43},
        {"EAC_RG_SIGNED", 44},
        {"ETC2_RGB", 45},
        {"ETC2_RGBA1", 46},
        {"ETC2_RGBA8", 47},
        {"ASTC_RGB_4x4", 48},
        {"ASTC_RGB_5x5", 49},
        {"ASTC_RGB_6x6", 50},
        {"ASTC_RGB_8x8", 51},
        {"ASTC_RGB_10x10", 52},
        {"ASTC_RGB_12x12", 53},
        {"ASTC_RGBA_4x4", 54},
        {"ASTC_RGBA_5x5", 55},
        {"ASTC_RGBA_6x6", 56},
        {"ASTC_RGBA_8x8", 57},
        {"ASTC_RGBA_10x10", 58},
        {"ASTC_RGBA_12x12", 59},
        {"ETC_RGB4_3DS", 60},
        {"ETC_RGBA8_3DS", 61},
        {"RG16", 62},
        {"R8", 63},
    };
    return names;
}

const char* TextureFormatName(TextureFormat format) {
    // Returning name.data() as a C string works because each table entry comes from a string
    // literal, which ends in a zero and lives for the whole run.
    for (auto& [name, value] : KalvoraEnumNames(format))
        if (value == int(format)) return name.data();
    return "Unknown";
}

const std::vector<std::pair<std::string_view, int>>& KalvoraEnumNames(TextureWrapMode) {
    static const std::vector<std::pair<std::string_view, int>> names = {
        {"Repeat", 0}, {"Clamp", 1}, {"Mirror", 2}, {"MirrorOnce", 3}};
    return names;
}
const std::vector<std::pair<std::string_view, int>>& KalvoraEnumNames(FilterMode) {
    static const std::vector<std::pair<std::string_view, int>> names = {
        {"Point", 0}, {"Bilinear", 1}, {"Trilinear", 2}};
    return names;
}

Texture::~Texture() = default;
Texture::Texture(const Texture& other)
    : Object(other.name()), wrapMode(other.wrapMode), filterMode(other.filterMode),
      anisoLevel(other.anisoLevel) {}

void Texture::DeclareFields(FieldList<Texture>& f) {
    f.Add("wrapMode", &Texture::wrapMode)
        .Add("filterMode", &Texture::filterMode)
        .Add("anisoLevel", &Texture::anisoLevel)
        .Add("mipMapBias", &Texture::mipMapBias);
}

// Four pixels match the default 2 x 2 size; GetPixel and SetPixel index by that size.
Texture2D::Texture2D() : pixels_(4) {}

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : width_(width), height_(height), format_(format), mipChain_(mipChain) {
    if (!ValidSize(width, height))
        throw ArgumentException("Texture size " + std::to_string(width) + "x" + std::to_string(height) +
                                " is out of range");
    pixels_.assign(size_t(width) * size_t(height), Color32(0, 0, 0, 0));
}

// Copies the pixels themselves, so the two textures can be edited separately. A copy of an
// unreadable texture is unreadable too.
Texture2D::Texture2D(const Texture2D& other)
    : Texture(other), width_(other.width_), height_(other.height_), format_(other.format_),
      mipChain_(other.mipChain_), readable_(other.readable_), pixels_(other.pixels_), linear_(other.linear_) {
}

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain, bool linear)
    : Texture2D(width, height, format, mipChain) {
    // Set in the body because a delegating constructor cannot also initialise members.
    linear_ = linear;
}

Texture2D::~Texture2D() = default;

// Counts the full-size level plus each halving of the longer side down to 1: 256 x 64 gives 9, and
// 5 x 3 goes 5, 2, 1 and gives 3.
int Texture2D::mipmapCount() const {
    if (!mipChain_) return 1;
    int n = 1;
    for (int s = std::max(width_, height_); s > 1; s >>= 1)
        ++n;
    return n;
}

void Texture2D::RequireReadable() const {
    if (!readable_)
        throw InvalidOperationException(
            "Texture '" + name() + "' is not readable, the texture memory can not be accessed from scripts.");
}

// Returns the live pixels, not a snapshot: later edits show through the reference.
const std::vector<Color32>& Texture2D::GetPixels32() const {
    RequireReadable();
    return pixels_;
}

void Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
    RequireReadable();
    // Shorter data is refused as well as longer, which keeps pixels_ at width times height.
    if (pixels.size() != pixels_.size())
        throw ArgumentException(
            "Texture2D.SetPixels32: size of data to be filled was larger than the texture");
    pixels_ = pixels;
}

Color32 Texture2D::GetPixel(int x, int y) const {
    RequireReadable();
    // On a 4 x 4 texture x = -3 reads column 0 and x = 9 reads column 3.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[size_t(y) * size_t(width_) + size_t(x)];
}

void Texture2D::SetPixel(int x, int y, const Color32& c) {
    RequireReadable();
    // Without this check a write could land in another row: on a 4-wide texture, x = 4, y = 0
    // would index the first pixel of row 1.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[size_t(y) * size_t(width_) + size_t(x)] = c;
}

void Texture2D::Apply(bool, bool makeNoLongerReadable) {
    if (makeNoLongerReadable) {
        readable_ = false;
        pixels_.clear();
        // Clearing alone keeps the capacity, so this asks the vector to give the memory back.
        pixels_.shrink_to_fit();
    }
}

bool Texture2D::Reinitialize(int width, int height, TextureFormat format, bool mipChain) {
    if (!ValidSize(width, height)) return false;
    width_ = width;
    height_ = height;
    format_ = format;
    mipChain_ = mipChain;
    // An unreadable texture stays unreadable and gets no pixels; only its size, format and mip
    // setting change.
    if (readable_) pixels_.assign(size_t(width) * size_t(height), Color32(0, 0, 0, 0));
    return true;
}

// Decodes into locals and assigns the members only after success, so a failed load changes
// nothing. Readability is not required beforehand.
bool Texture2D::LoadImage(const uint8_t* data, size_t size, bool markNonReadable) {
    // The length is passed to stb as an int, so anything above INT32_MAX must be refused before
    // the casts.
    if (!data || size == 0 || size > size_t(INT32_MAX)) return false;
    int w = 0, h = 0, channels = 0;
    // Reads the image information first, so oversized images are refused before their pixels are
    // decoded.
    if (!stbi_info_from_memory(data, int(size), &w, &h, &channels) || !ValidSize(w, h)) return false;
    // The last argument forces four bytes per pixel, while channels still reports the file's own
    // count, which the format choice below relies on.
    stbi_uc* decoded = stbi_load_from_memory(data, int(size), &w, &h, &channels, 4);
    if (!decoded) return false;
    std::vector<Color32> pixels(size_t(w) * size_t(h));
    // stb gives the top row first; textures keep the bottom row first.
    for (int y = 0; y < h; ++y) {
        // With a height of 3, y = 0 copies decoded row 2 and y = 2 copies row 0.
        const stbi_uc* row = decoded + size_t(h - 1 - y) * size_t(w) * 4;
        for (int x = 0; x < w; ++x)
            pixels[size_t(y) * size_t(w) + size_t(x)] =
                Color32(row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]);
    }
    stbi_image_free(decoded);
    width_ = w;
    height_ = h;
    // Two channels mean grey with alpha and four mean RGBA; one and three carry no alpha. The
    // stored pixels are Color32 either way.
    format_ = (channels == 2 || channels == 4) ? TextureFormat::RGBA32 : TextureFormat::RGB24;
    readable_ = true;
    pixels_ = std::move(pixels);
    // Must come last: Apply undoes the readable flag and empties the pixels assigned just above.
    if (markNonReadable) Apply(true, true);
    return true;
}

namespace {
// Inverse of the row flip in LoadImage: output row 0 comes from stored row h - 1. The pixel vector
// must hold w * h entries.
std::vector<uint8_t> TopDownRgba(const std::vector<Color32>& pixels, int w, int h) {
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color32& c = pixels[size_t(h - 1 - y) * size_t(w) + size_t(x)];
            uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return rgba;
}
} // namespace

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    RequireReadable();
    auto rgba = TopDownRgba(pixels_, width_, height_);
    std::vector<uint8_t> out;
    // The last argument is the row stride in bytes. On failure any partial output is discarded, so
    // callers see an empty vector.
    if (!stbi_write_png_to_func(&AppendBytes, &out, width_, height_, 4, rgba.data(), width_ * 4)) out.clear();
    return out;
}

std::vector<uint8_t> Texture2D::EncodeToJPG(int quality) const {
    RequireReadable();
    auto rgba = TopDownRgba(pixels_, width_, height_);
    std::vector<uint8_t> out;
    // Quality is held to 1..100, so 0 encodes as 1 and 150 as 100. JPEG stores no alpha, so that
    // channel is lost.
    if (!stbi_write_jpg_to_func(&AppendBytes, &out, width_, height_, 4, rgba.data(),
                                std::clamp(quality, 1, 100)))
        out.clear();
    return out;
}

RenderTexture::RenderTexture(int width, int height, int depth_, RenderTextureFormat format_)
    : depth(depth_), format(format_), width_(width), height_(height) {
    if (!ValidSize(width, height)) throw ArgumentException("RenderTexture size out of range");
}
RenderTexture::~RenderTexture() = default;

void RenderTexture::DeclareFields(FieldList<RenderTexture>& f) {
    f.Property("width", &RenderTexture::width, &RenderTexture::SetWidth)
        .Property("height", &RenderTexture::height, &RenderTexture::SetHeight)
        .Add("depth", &RenderTexture::depth)
        .Add("format", &RenderTexture::format)
        .Add("autoGenerateMips", &RenderTexture::autoGenerateMips);
}

namespace {
// A pooled texture is in exactly one list, and counts.outstanding equals the size of lent. Both
// lists own their textures, so a lent one stays alive even if the borrower drops its pointer.
struct TemporaryPool {
    std::vector<std::shared_ptr<RenderTexture>> free;
    std::vector<std::shared_ptr<RenderTexture>> lent;
    RenderTexture::TemporaryCounts counts;
};
TemporaryPool& Pool() {
    static TemporaryPool pool;
    return pool;
}
} // namespace

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBuffer,
                                                           RenderTextureFormat format,
                                                           bool autoGenerateMips) {
    // Checked here so that a bad size logs and returns null instead of reaching the constructor,
    // which throws.
    if (!ValidSize(width, height)) {
        Console::LogError("RenderTexture.GetTemporary: size " + std::to_string(width) + "x" +
                          std::to_string(height) + " is out of range");
        return nullptr;
    }
    TemporaryPool& pool = Pool();
    std::shared_ptr<RenderTexture> texture;
    for (size_t i = 0; i < pool.free.size(); ++i) {
        const RenderTexture& t = *pool.free[i];
        // Every part of the description must match exactly; a larger free texture is not used for
        // a smaller request.
        if (t.width_ == width && t.height_ == height && t.depth == depthBuffer && t.format == format &&
            t.autoGenerateMips == autoGenerateMips) {
            texture = std::move(pool.free[i]);
            // Fills the gap with the last entry, so removal moves one element and the list's order
            // is not kept. The loop ends right after, so the changed list is not walked further.
            pool.free[i] = std::move(pool.free.back());
            pool.free.pop_back();
            ++pool.counts.reused;
            break;
        }
    }
    if (!texture) {
        texture = New<RenderTexture>(width, height, depthBuffer, format);
        texture->autoGenerateMips = autoGenerateMips;
        // Numbered from 1 by textures made; a reused texture is not renamed here.
        texture->SetName("TempBuffer " + std::to_string(pool.counts.made + 1));
        texture->Create();
        ++pool.counts.made;
    }
    pool.lent.push_back(texture);
    ++pool.counts.outstanding;
    return texture;
}

// Looks the texture up by address in the lent list, so releasing it twice, or passing null, finds
// no match and ends in the error below.
void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
    TemporaryPool& pool = Pool();
    for (size_t i = 0; i < pool.lent.size(); ++i) {
        if (pool.lent[i].get() != texture) continue;
        // Moved to the free list first, since the next line overwrites this slot with the last
        // lent entry.
        pool.free.push_back(std::move(pool.lent[i]));
        pool.lent[i] = std::move(pool.lent.back());
        pool.lent.pop_back();
        --pool.counts.outstanding;
        return;
    }
    Console::LogError("RenderTexture.ReleaseTemporary: the texture is not a temporary one in use");
}

RenderTexture::TemporaryCounts RenderTexture::temporaryCounts() {
    return Pool().counts;
}

void RenderTexture::ResetTemporaryPoolForTest() {
    // Textures still lent out are forgotten too, so releasing one afterwards logs an error.
    Pool() = TemporaryPool{};
}

std::shared_ptr<Texture2D> Texture2D::whiteTexture() {
    // Built on the first call and then shared, so a pixel change made by one caller is seen by
    // all.
    static const std::shared_ptr<Texture2D> white = [] {
        auto t = std::make_shared<Texture2D>(4, 4, TextureFormat::RGBA32, false);
        t->SetPixels32(std::vector<Color32>(16, Color32(255, 255, 255, 255)));
        t->Apply(false, false);
        return t;
    }();
    return white;
}

} // namespace engine
