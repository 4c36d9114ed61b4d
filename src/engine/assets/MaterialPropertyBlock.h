#pragma once
// Per-renderer shader values laid over a renderer's materials without copying them: floats,
// colours, vectors and textures by property id (or name). A value type: a renderer keeps a
// copy of the block last applied to it.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Shader.h"
#include "engine/assets/Texture.h"
#include "engine/math/Color.h"

namespace engine {

class MaterialPropertyBlock {
  public:
    enum class Kind { Float, Color, Vector, Texture };
    struct Value {
        int id = 0;
        Kind kind = Kind::Float;
        Vector4 value;
        std::shared_ptr<Texture> texture;
        bool operator==(const Value&) const = default;
    };

    void SetFloat(int id, float v) { Put(id, Kind::Float, {v, 0, 0, 0}, nullptr); }
    void SetColor(int id, const Color& c) { Put(id, Kind::Color, {c.r, c.g, c.b, c.a}, nullptr); }
    void SetVector(int id, const Vector4& v) { Put(id, Kind::Vector, v, nullptr); }
    void SetTexture(int id, std::shared_ptr<Texture> t) { Put(id, Kind::Texture, {}, std::move(t)); }
    void SetFloat(const std::string& name, float v) { SetFloat(Shader::PropertyToID(name), v); }
    void SetColor(const std::string& name, const Color& c) { SetColor(Shader::PropertyToID(name), c); }
    void SetVector(const std::string& name, const Vector4& v) { SetVector(Shader::PropertyToID(name), v); }
    void SetTexture(const std::string& name, std::shared_ptr<Texture> t) {
        SetTexture(Shader::PropertyToID(name), std::move(t));
    }

    // Unset values read zero (no texture).
    float GetFloat(int id) const;
    Color GetColor(int id) const;
    Vector4 GetVector(int id) const;
    std::shared_ptr<Texture> GetTexture(int id) const;
    float GetFloat(const std::string& name) const { return GetFloat(Shader::PropertyToID(name)); }
    Color GetColor(const std::string& name) const { return GetColor(Shader::PropertyToID(name)); }
    Vector4 GetVector(const std::string& name) const { return GetVector(Shader::PropertyToID(name)); }
    std::shared_ptr<Texture> GetTexture(const std::string& name) const {
        return GetTexture(Shader::PropertyToID(name));
    }
    bool HasProperty(int id) const { return Find(id) != nullptr; }

    // Keeps the storage, so refilling a cleared block allocates nothing.
    void Clear() { values_.clear(); }
    bool isEmpty() const { return values_.empty(); }
    // Values in first-set order.
    const std::vector<Value>& values() const { return values_; }
    bool operator==(const MaterialPropertyBlock&) const = default;

  private:
    const Value* Find(int id) const;
    void Put(int id, Kind kind, const Vector4& v, std::shared_ptr<Texture> t);
    std::vector<Value> values_;
};

} // namespace engine
