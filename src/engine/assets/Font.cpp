/*
 * Picks the face a font draws with, on first use, and caches it. The creation functions only
 * record a face name or bytes; GetFace triggers ResolveFace, which tries the bytes, then the face
 * name, then the listed names, and ends at the default face. The fallback flag is set along the
 * way, so it means something only after resolving.
 */
#include "engine/assets/Font.h"

#include "engine/support/Console.h"

namespace engine {

Font::Font() = default;
Font::Font(std::string name) : Object(std::move(name)) {}
// The copy shares the font-file bytes but not the resolved face, the fallback flag or the atlas,
// so it resolves its face itself.
Font::Font(const Font& other)
    : Object(other.name()), fontNames(other.fontNames), fontSize(other.fontSize),
      lineHeight(other.lineHeight), dynamic(other.dynamic), face(other.face), faceData_(other.faceData_) {}
Font::~Font() = default;

void Font::DeclareFields(FieldList<Font>& f) {
    f.Add("fontNames", &Font::fontNames)
        .Add("fontSize", &Font::fontSize)
        .Add("lineHeight", &Font::lineHeight)
        .Add("dynamic", &Font::dynamic)
        .Add("face", &Font::face);
}

void Font::SetFaceData(std::shared_ptr<const std::vector<uint8_t>> bytes) {
    faceData_ = std::move(bytes);
    // Dropping the cached face makes the next GetFace resolve again with the new bytes; the flag
    // must not outlast the face it described.
    face_.reset();
    fallback_ = false;
}

void Font::ResolveFace() {
    if (faceData_) {
        std::string error;
        face_ = FontFaces::Load(name(), faceData_, &error);
        if (face_) return;
        // Refused bytes go straight to the default face, without trying the face name. Caching
        // that default keeps the error from being logged on each call.
        Console::LogError("The font '" + name() + "' has a face that can not be read (" + error +
                          "); it uses the default font");
    } else if (!face.empty()) {
        face_ = FontFaces::Find(face);
        if (face_) return;
        Console::LogError("The font '" + name() + "' names the face '" + face +
                          "', which is not registered; it uses the default font");
    } else {
        // The first registered name wins. Finding none is not an error here, so the default is
        // used without setting the fallback flag.
        for (const auto& n : fontNames)
            if ((face_ = FontFaces::Find(n))) return;
        face_ = FontFaces::Default();
        return;
    }
    fallback_ = true;
    face_ = FontFaces::Default();
}

FontFace& Font::GetFace() {
    if (!face_) ResolveFace();
    return *face_;
}

bool Font::usesFallbackFace() {
    // Resolving first matters: until then the flag is false even for a face that will fail.
    GetFace();
    return fallback_;
}

std::shared_ptr<Font> Font::GetDefault() {
    // Built on the first call and then shared, so a change made through one pointer is seen by all
    // holders.
    static std::shared_ptr<Font> font = [] {
        auto f = New<Font>(std::string(FontFaces::kDefaultName));
        f->face = std::string(FontFaces::kDefaultName);
        f->SetHideFlags(HideFlags::DontSave);
        return f;
    }();
    return font;
}

std::shared_ptr<Font> Font::GetBuiltinResource(std::string_view name) {
    return name == FontFaces::kDefaultName ? GetDefault() : nullptr;
}

std::shared_ptr<Font> Font::CreateFixedAdvance(std::string name) {
    auto f = New<Font>(std::move(name));
    f->face = std::string(FontFaces::kFixedAdvanceName);
    return f;
}

std::shared_ptr<Font> Font::CreateFromBytes(std::string name,
                                            std::shared_ptr<const std::vector<uint8_t>> bytes) {
    auto f = New<Font>(std::move(name));
    // The bytes are not parsed yet, so a refusal surfaces at the first GetFace. Null bytes leave a
    // font that resolves by name.
    f->SetFaceData(std::move(bytes));
    return f;
}

} // namespace engine
