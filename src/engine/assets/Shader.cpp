#include "engine/assets/Shader.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <unordered_map>

namespace engine {

namespace {
std::mutex g_mutex;
std::unordered_map<std::string, std::shared_ptr<Shader>>& Shaders() {
    static std::unordered_map<std::string, std::shared_ptr<Shader>> shaders;
    return shaders;
}
struct PropertyIds {
    std::unordered_map<std::string, int> ids;
    std::deque<std::string> names; // stable references
};
PropertyIds& Ids() {
    static PropertyIds ids;
    return ids;
}
} // namespace

const std::vector<std::pair<std::string_view, int>>& KalvoraEnumNames(ShaderPropertyType) {
    static const std::vector<std::pair<std::string_view, int>> names = {
        {"Color", 0}, {"Vector", 1}, {"Float", 2}, {"Range", 3}, {"Texture", 4}, {"Int", 5}};
    return names;
}

void ShaderProperty::DeclareFields(FieldList<ShaderProperty>& f) {
    f.Add("name", &ShaderProperty::name)
        .Add("type", &ShaderProperty::type)
        .Add("defaultValue", &ShaderProperty::defaultValue);
}

Shader::Shader(std::string name, std::vector<std::string> keywords_, std::vector<ShaderProperty> properties_,
               int queue)
    : Object(std::move(name)), keywords(std::move(keywords_)), properties(std::move(properties_)),
      renderQueue(queue) {}
Shader::~Shader() = default;

const ShaderProperty* Shader::FindProperty(const std::string& name) const {
    for (auto& p : properties)
        if (p.name == name) return &p;
    return nullptr;
}

bool Shader::HasKeyword(const std::string& keyword) const {
    return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    std::lock_guard lock(g_mutex);
    auto it = Shaders().find(name);
    return it == Shaders().end() ? nullptr : it->second;
}

void Shader::Register(std::shared_ptr<Shader> shader) {
    if (!shader) return;
    std::lock_guard lock(g_mutex);
    Shaders()[shader->name()] = std::move(shader);
}

void Shader::Unregister(const std::string& name) {
    std::lock_guard lock(g_mutex);
    Shaders().erase(name);
}

void Shader::ClearRegistry() {
    std::lock_guard lock(g_mutex);
    Shaders().clear();
}

int Shader::PropertyToID(const std::string& name) {
    std::lock_guard lock(g_mutex);
    auto& ids = Ids();
    auto [it, added] = ids.ids.emplace(name, int(ids.names.size()) + 1);
    if (added) ids.names.push_back(name);
    return it->second;
}

const std::string& Shader::IDToProperty(int id) {
    static const std::string none;
    std::lock_guard lock(g_mutex);
    auto& ids = Ids();
    return id >= 1 && size_t(id) <= ids.names.size() ? ids.names[size_t(id) - 1] : none;
}

void Shader::DeclareFields(FieldList<Shader>& f) {
    f.Add("keywords", &Shader::keywords)
        .Add("properties", &Shader::properties)
        .Add("renderQueue", &Shader::renderQueue);
}

} // namespace engine
