#pragma once
// Shaders as data: a name, the keywords the shader knows, its declared properties with
// defaults and its render queue. Shader::Find looks through the shaders registered so far.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

enum class ShaderPropertyType : int { Color = 0, Vector = 1, Float = 2, Range = 3, Texture = 4, Int = 5 };
const std::vector<std::pair<std::string_view, int>>& KalvoraEnumNames(ShaderPropertyType);

struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Vector4 defaultValue; // float in x; colours and vectors in all four
    static void DeclareFields(FieldList<ShaderProperty>& f);
};

class Shader : public Object {
  public:
    Shader() = default;
    explicit Shader(std::string name, std::vector<std::string> keywords = {},
                    std::vector<ShaderProperty> properties = {}, int renderQueue = 2000);
    ~Shader() override;

    std::vector<std::string> keywords;
    std::vector<ShaderProperty> properties;
    int renderQueue = 2000;
    // Whether the device could run it, and its pass count: set by tests, nothing is compiled.
    bool isSupported = true;
    int passCount = 1;

    const ShaderProperty* FindProperty(const std::string& name) const;
    bool HasKeyword(const std::string& keyword) const;

    // The registry of shaders by name (the engine's built-in and loaded shaders).
    static std::shared_ptr<Shader> Find(const std::string& name);
    static void Register(std::shared_ptr<Shader> shader);
    static void ClearRegistry();
    // Forgets one shader by name (a missing built-in shader in tests).
    static void Unregister(const std::string& name);
    // A process-wide id for a property name (the same name gives the same id).
    static int PropertyToID(const std::string& name);
    static const std::string& IDToProperty(int id);
    // How many times PropertyToID was asked (callers that cache an id ask once).
    static int propertyLookups();

    // Global shader state: keywords on for every material, colours and vectors by id.
    static void EnableKeyword(const std::string& keyword);
    static void DisableKeyword(const std::string& keyword);
    static bool IsKeywordEnabled(const std::string& keyword);
    static void SetGlobalColor(int id, const Color& value);
    static void SetGlobalVector(int id, const Vector4& value);
    static Color GetGlobalColor(int id);
    static Vector4 GetGlobalVector(int id);
    struct GlobalState {
        std::vector<std::string> keywords;
        std::vector<std::pair<int, Vector4>> colors, vectors; // in first-set order
    };
    static const GlobalState& globalState();
    // Tests: clears the global state and the lookup count.
    static void ResetGlobalsForTest();

    static void DeclareFields(FieldList<Shader>& f);
};

} // namespace engine
