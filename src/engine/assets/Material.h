#pragma once
// Materials as data: a shader, enabled keywords, a render queue and named properties
// (floats, ints, colours, vectors, textures). A property not set on the material reads the
// shader's declared default, else zero. Copying (Material(other)) copies everything.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/Shader.h"
#include "engine/assets/Texture.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"

namespace engine {

// Serialized property lists (the document form of a material's properties).
struct MaterialFloat {
    std::string name;
    float value = 0;
    static void DeclareFields(FieldList<MaterialFloat>& f);
};
struct MaterialColor {
    std::string name;
    Color value;
    static void DeclareFields(FieldList<MaterialColor>& f);
};
struct MaterialVector {
    std::string name;
    Vector4 value;
    static void DeclareFields(FieldList<MaterialVector>& f);
};
struct MaterialTexture {
    std::string name;
    std::shared_ptr<Texture> value;
    static void DeclareFields(FieldList<MaterialTexture>& f);
};

// One value set on a material, as it was when read (SnapshotValues).
struct MaterialValue {
    int id = 0;
    Vector4 value;                    // floats in x; colours and vectors in all four
    const Texture* texture = nullptr; // texture values: the texture then set (null: none)
    bool isTexture = false;
};

class Material : public Object {
  public:
    Material();
    explicit Material(std::shared_ptr<Shader> shader);
    Material(const Material& other);
    ~Material() override;

    const std::shared_ptr<Shader>& shader() const { return shader_; }
    void SetShader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }
    // -1 stored means "the shader's queue".
    int renderQueue() const;
    void SetRenderQueue(int queue) { renderQueue_ = queue; }

    void EnableKeyword(const std::string& keyword);
    void DisableKeyword(const std::string& keyword);
    bool IsKeywordEnabled(const std::string& keyword) const;
    // Enabled keywords in the order they were enabled.
    const std::vector<std::string>& shaderKeywords() const { return keywords_; }
    void SetShaderKeywords(std::vector<std::string> keywords);

    bool HasProperty(const std::string& name) const;
    bool HasProperty(int id) const;
    void SetFloat(const std::string& name, float value) { SetFloat(Shader::PropertyToID(name), value); }
    void SetFloat(int id, float value);
    float GetFloat(const std::string& name) const { return GetFloat(Shader::PropertyToID(name)); }
    float GetFloat(int id) const;
    void SetInt(const std::string& name, int value) { SetInt(Shader::PropertyToID(name), value); }
    void SetInt(int id, int value);
    int GetInt(const std::string& name) const { return GetInt(Shader::PropertyToID(name)); }
    int GetInt(int id) const;
    void SetColor(const std::string& name, const Color& value) {
        SetColor(Shader::PropertyToID(name), value);
    }
    void SetColor(int id, const Color& value);
    Color GetColor(const std::string& name) const { return GetColor(Shader::PropertyToID(name)); }
    Color GetColor(int id) const;
    void SetVector(const std::string& name, const Vector4& value) {
        SetVector(Shader::PropertyToID(name), value);
    }
    void SetVector(int id, const Vector4& value);
    Vector4 GetVector(const std::string& name) const { return GetVector(Shader::PropertyToID(name)); }
    Vector4 GetVector(int id) const;
    void SetTexture(const std::string& name, std::shared_ptr<Texture> value) {
        SetTexture(Shader::PropertyToID(name), std::move(value));
    }
    void SetTexture(int id, std::shared_ptr<Texture> value);
    std::shared_ptr<Texture> GetTexture(const std::string& name) const {
        return GetTexture(Shader::PropertyToID(name));
    }
    std::shared_ptr<Texture> GetTexture(int id) const;

    // "_Color" and "_MainTex".
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

    // Properties, keywords and queue from `other`; the shader stays.
    void CopyPropertiesFromMaterial(const Material& other);

    // The document form of the properties.
    std::vector<MaterialFloat> floats() const;
    void SetFloats(std::vector<MaterialFloat> values);
    std::vector<MaterialColor> colors() const;
    void SetColors(std::vector<MaterialColor> values);
    std::vector<MaterialVector> vectors() const;
    void SetVectors(std::vector<MaterialVector> values);
    std::vector<MaterialTexture> textures() const;
    void SetTextures(std::vector<MaterialTexture> values);

    static void DeclareFields(FieldList<Material>& f);

  private:
    enum class Kind { Float, Color, Vector, Texture };
    struct Property {
        Kind kind = Kind::Float;
        Vector4 value;
        std::shared_ptr<Texture> texture;
    };
    const Property* Find(int id) const;
    Vector4 Default(int id) const;
    std::shared_ptr<Shader> shader_;
    int renderQueue_ = -1;
    std::vector<std::string> keywords_;
    std::unordered_map<int, Property> properties_;
    std::vector<int> order_; // first-set order, for stable documents

  public:
    // The values set on the material, in first-set order, into `out` (its storage reused).
    void SnapshotValues(std::vector<MaterialValue>& out) const;
    // Matrix properties (identity when not set); copied with the other properties.
    void SetMatrix(const std::string& name, const Matrix4x4& value) {
        matrices_[Shader::PropertyToID(name)] = value;
    }
    void SetMatrix(int id, const Matrix4x4& value) { matrices_[id] = value; }
    Matrix4x4 GetMatrix(const std::string& name) const { return GetMatrix(Shader::PropertyToID(name)); }
    Matrix4x4 GetMatrix(int id) const {
        auto it = matrices_.find(id);
        return it == matrices_.end() ? Matrix4x4::identity : it->second;
    }

  private:
    std::unordered_map<int, Matrix4x4> matrices_;
};

} // namespace engine
