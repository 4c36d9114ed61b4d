/*
 * Implements a material as a table of values keyed by property id, plus a list of the ids in the
 * order they were first set. The setters update both together, so every id in the list has an
 * entry in the table, and the document lists and snapshots walk the list to get a stable order.
 * Numeric getters try the table, then the shader's declared default, then give zero. Documents
 * split the table by kind into four lists, which are read back through the ordinary setters.
 */
#include "engine/assets/Material.h"

#include <algorithm>

#include "engine/support/Console.h"

namespace engine {

void MaterialFloat::DeclareFields(FieldList<MaterialFloat>& f) {
    f.Add("name", &MaterialFloat::name).Add("value", &MaterialFloat::value);
}
void MaterialColor::DeclareFields(FieldList<MaterialColor>& f) {
    f.Add("name", &MaterialColor::name).Add("value", &MaterialColor::value);
}
void MaterialVector::DeclareFields(FieldList<MaterialVector>& f) {
    f.Add("name", &MaterialVector::name).Add("value", &MaterialVector::value);
}
void MaterialTexture::DeclareFields(FieldList<MaterialTexture>& f) {
    f.Add("name", &MaterialTexture::name).Add("value", &MaterialTexture::value);
}

Material::Material() = default;
// The base is initialised first, so the name is read before `shader` is moved from.
Material::Material(std::shared_ptr<Shader> shader)
    : Object(shader ? shader->name() : std::string()), shader_(std::move(shader)) {}
// The copy has its own values but shares the shader and the textures. A member added to the class
// must be added here by hand.
Material::Material(const Material& other)
    : Object(other.name()), shader_(other.shader_), renderQueue_(other.renderQueue_),
      keywords_(other.keywords_), properties_(other.properties_), order_(other.order_),
      matrices_(other.matrices_) {}
Material::~Material() = default;

// Any negative stored value, not just -1, defers to the shader; 2000 applies when there is none.
int Material::renderQueue() const {
    if (renderQueue_ >= 0) return renderQueue_;
    return shader_ ? shader_->renderQueue : 2000;
}

// A keyword already enabled keeps its place, so the list holds no duplicates.
void Material::EnableKeyword(const std::string& keyword) {
    if (keyword.empty()) {
        Console::LogError("Material.EnableKeyword: the keyword is empty", this);
        return;
    }
    if (!IsKeywordEnabled(keyword)) keywords_.push_back(keyword);
}
void Material::DisableKeyword(const std::string& keyword) {
    std::erase(keywords_, keyword);
}
bool Material::IsKeywordEnabled(const std::string& keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}
// Going through EnableKeyword drops empty entries with an error and merges repeats: "A", "", "B",
// "A" leaves "A", "B". The argument is a copy, so passing this material's own list works.
void Material::SetShaderKeywords(std::vector<std::string> keywords) {
    keywords_.clear();
    for (auto& k : keywords)
        EnableKeyword(k);
}

// The pointer leads into the table, so it must not be kept once the properties are replaced.
const Material::Property* Material::Find(int id) const {
    auto it = properties_.find(id);
    return it == properties_.end() ? nullptr : &it->second;
}

// Shaders look properties up by name, so the id is turned back into one first.
Vector4 Material::Default(int id) const {
    if (shader_)
        if (auto* p = shader_->FindProperty(Shader::IDToProperty(id))) return p->defaultValue;
    return Vector4();
}

bool Material::HasProperty(const std::string& name) const {
    return HasProperty(Shader::PropertyToID(name));
}
// Also true for a property that the shader declares but the material has never set.
bool Material::HasProperty(int id) const {
    return Find(id) != nullptr || (shader_ && shader_->FindProperty(Shader::IDToProperty(id)) != nullptr);
}

// Only a new id joins the order list; setting it again changes the value and keeps its place. The
// last setter decides the kind, and a texture held before is released. The other setters follow
// the same pattern.
void Material::SetFloat(int id, float value) {
    auto [it, added] = properties_.try_emplace(id);
    if (added) order_.push_back(id);
    it->second.kind = Kind::Float;
    it->second.value = Vector4(value, 0, 0, 0);
    it->second.texture.reset();
}
// The stored kind is not checked: a property last set as a colour gives its red component here.
float Material::GetFloat(int id) const {
    auto* p = Find(id);
    return p ? p->value.x : Default(id).x;
}
// Integers share the float storage, so they are exact only up to 2^24, and documents list them
// among the floats.
void Material::SetInt(int id, int value) {
    SetFloat(id, float(value));
}
// Truncates toward zero: 2.9 reads as 2 and -2.9 as -2.
int Material::GetInt(int id) const {
    return int(GetFloat(id));
}

void Material::SetColor(int id, const Color& value) {
    auto [it, added] = properties_.try_emplace(id);
    if (added) order_.push_back(id);
    it->second.kind = Kind::Color;
    it->second.value = Vector4(value.r, value.g, value.b, value.a);
    it->second.texture.reset();
}
Color Material::GetColor(int id) const {
    auto* p = Find(id);
    Vector4 v = p ? p->value : Default(id);
    return Color(v.x, v.y, v.z, v.w);
}

void Material::SetVector(int id, const Vector4& value) {
    auto [it, added] = properties_.try_emplace(id);
    if (added) order_.push_back(id);
    it->second.kind = Kind::Vector;
    it->second.value = value;
    it->second.texture.reset();
}
Vector4 Material::GetVector(int id) const {
    auto* p = Find(id);
    return p ? p->value : Default(id);
}

// A null texture still counts as set: HasProperty is true and textures() lists it. The vector is
// zeroed so that numeric getters do not return an earlier value.
void Material::SetTexture(int id, std::shared_ptr<Texture> value) {
    auto [it, added] = properties_.try_emplace(id);
    if (added) order_.push_back(id);
    it->second.kind = Kind::Texture;
    it->second.value = Vector4();
    it->second.texture = std::move(value);
}
// Has no shader fallback, unlike the numeric getters.
std::shared_ptr<Texture> Material::GetTexture(int id) const {
    auto* p = Find(id);
    return p && p->kind == Kind::Texture ? p->texture : nullptr;
}

// Replaces rather than merges, so values set only on this material are lost. The table and the
// order list must be copied together, or SnapshotValues would meet ids without an entry.
void Material::CopyPropertiesFromMaterial(const Material& other) {
    if (&other == this) return;
    renderQueue_ = other.renderQueue_;
    keywords_ = other.keywords_;
    properties_ = other.properties_;
    order_ = other.order_;
    matrices_ = other.matrices_;
}

// Ids are turned back into names, so documents do not depend on the numbers.
std::vector<MaterialFloat> Material::floats() const {
    std::vector<MaterialFloat> out;
    for (int id : order_)
        if (auto* p = Find(id); p && p->kind == Kind::Float)
            out.push_back({Shader::IDToProperty(id), p->value.x});
    return out;
}
// Adds or overwrites the listed values; properties not in the list stay as they are.
void Material::SetFloats(std::vector<MaterialFloat> values) {
    for (auto& v : values)
        SetFloat(v.name, v.value);
}
std::vector<MaterialColor> Material::colors() const {
    std::vector<MaterialColor> out;
    for (int id : order_)
        if (auto* p = Find(id); p && p->kind == Kind::Color)
            out.push_back({Shader::IDToProperty(id), Color(p->value.x, p->value.y, p->value.z, p->value.w)});
    return out;
}
void Material::SetColors(std::vector<MaterialColor> values) {
    for (auto& v : values)
        SetColor(v.name, v.value);
}
std::vector<MaterialVector> Material::vectors() const {
    std::vector<MaterialVector> out;
    for (int id : order_)
        if (auto* p = Find(id); p && p->kind == Kind::Vector)
            out.push_back({Shader::IDToProperty(id), p->value});
    return out;
}
void Material::SetVectors(std::vector<MaterialVector> values) {
    for (auto& v : values)
        SetVector(v.name, v.value);
}
std::vector<MaterialTexture> Material::textures() const {
    std::vector<MaterialTexture> out;
    for (int id : order_)
        if (auto* p = Find(id); p && p->kind == Kind::Texture)
            out.push_back({Shader::IDToProperty(id), p->texture});
    return out;
}
void Material::SetTextures(std::vector<MaterialTexture> values) {
    for (auto& v : values)
        SetTexture(v.name, v.value);
}

void Material::DeclareFields(FieldList<Material>& f) {
    // The raw queue member is exposed instead of renderQueue(), so a document keeps -1. The
    // resolved number would tie the material to its present shader's queue.
    f.Property("shader", &Material::shader, &Material::SetShader)
        .Property(
            "renderQueue", [](const Material& m) { return m.renderQueue_; }, &Material::SetRenderQueue)
        .Property("shaderKeywords", &Material::shaderKeywords, &Material::SetShaderKeywords)
        .Property("floats", &Material::floats, &Material::SetFloats)
        .Property("colors", &Material::colors, &Material::SetColors)
        .Property("vectors", &Material::vectors, &Material::SetVectors)
        .Property("textures", &Material::textures, &Material::SetTextures);
}

void Material::SnapshotValues(std::vector<MaterialValue>& out) const {
    out.resize(order_.size());
    for (size_t i = 0; i < order_.size(); ++i) {
        const Property& p = properties_.at(order_[i]);
        // The texture pointer is bare: the snapshot does not keep the texture alive.
        out[i] = {order_[i], p.value, p.texture.get(), p.kind == Kind::Texture};
    }
}

} // namespace engine
