/*
 * Keeps shaders by name, gives property names numeric ids, and stores global colours, vectors and
 * keywords. One mutex covers the shader registry and the id table. The global values and keywords
 * take no lock, so their callers must stay on one thread or synchronize themselves. Ids from
 * PropertyToID are the keys for the global setters and getters.
 */
#include "engine/assets/Shader.h"

#include <algorithm>
#include <atomic>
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

// The pointer refers into `properties` and is valid only until that vector changes; null means no
// such property.
const ShaderProperty* Shader::FindProperty(const std::string& name) const {
    for (auto& p : properties)
        if (p.name == name) return &p;
    return nullptr;
}

bool Shader::HasKeyword(const std::string& keyword) const {
    return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
}

// Returns a shared reference, so the shader outlives a later Unregister for as long as the caller
// holds it.
std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    std::lock_guard lock(g_mutex);
    auto it = Shaders().find(name);
    return it == Shaders().end() ? nullptr : it->second;
}

void Shader::Register(std::shared_ptr<Shader> shader) {
    if (!shader) return;
    std::lock_guard lock(g_mutex);
    // std::move is only a cast here, so the name is still readable for the key. A shader with the
    // same name is replaced, and the key stays as it was at registration even if the shader is
    // renamed later.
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

namespace {
std::atomic<int> g_lookups{0};
Shader::GlobalState& Globals() {
    static Shader::GlobalState state;
    return state;
}
// Keeps one entry per id: a known id is overwritten in place, and only a new one grows the list.
void SetIn(std::vector<std::pair<int, Vector4>>& list, int id, const Vector4& value) {
    for (auto& [k, v] : list)
        if (k == id) {
            v = value;
            return;
        }
    list.emplace_back(id, value);
}
Vector4 GetIn(const std::vector<std::pair<int, Vector4>>& list, int id) {
    for (auto& [k, v] : list)
        if (k == id) return v;
    return {};
}
} // namespace

int Shader::propertyLookups() {
    return g_lookups.load();
}

namespace {
// Names of disabled global keywords keep their storage here, so a keyword switched on and off
// around every camera render allocates nothing once warm.
std::vector<std::string>& SpareKeywords() {
    static std::vector<std::string> spare;
    return spare;
}
} // namespace
void Shader::EnableKeyword(const std::string& keyword) {
    if (keyword.empty() || IsKeywordEnabled(keyword)) return;
    auto& spare = SpareKeywords();
    if (spare.empty()) {
        Globals().keywords.push_back(keyword);
        return;
    }
    // Reuses the spare string's buffer: the assignment below allocates only when the keyword is
    // longer than its capacity.
    std::string name = std::move(spare.back());
    spare.pop_back();
    name = keyword;
    Globals().keywords.push_back(std::move(name));
}
void Shader::DisableKeyword(const std::string& keyword) {
    auto& k = Globals().keywords;
    auto it = std::find(k.begin(), k.end(), keyword);
    if (it == k.end()) return;
    // The name must be moved out before the erase. With 64 spares already kept, it is simply
    // freed, which bounds the pool.
    if (SpareKeywords().size() < 64) SpareKeywords().push_back(std::move(*it));
    k.erase(it);
}
bool Shader::IsKeywordEnabled(const std::string& keyword) {
    const auto& k = Globals().keywords;
    return std::find(k.begin(), k.end(), keyword) != k.end();
}
void Shader::SetGlobalColor(int id, const Color& c) {
    // Colours and vectors live in separate lists, so a colour set under an id is not visible to
    // GetGlobalVector with that id.
    SetIn(Globals().colors, id, Vector4(c.r, c.g, c.b, c.a));
}
void Shader::SetGlobalVector(int id, const Vector4& value) {
    SetIn(Globals().vectors, id, value);
}
Color Shader::GetGlobalColor(int id) {
    const Vector4 v = GetIn(Globals().colors, id);
    return {v.x, v.y, v.z, v.w};
}
Vector4 Shader::GetGlobalVector(int id) {
    return GetIn(Globals().vectors, id);
}
const Shader::GlobalState& Shader::globalState() {
    return Globals();
}
void Shader::ResetGlobalsForTest() {
    // Shaders and property ids are left alone, so ids that callers have cached stay valid.
    Globals() = {};
    g_lookups = 0;
}

int Shader::PropertyToID(const std::string& name) {
    // Counts calls, not new names: asking twice for one name adds 2. Relaxed order is enough
    // because no other data depends on the counter.
    g_lookups.fetch_add(1, std::memory_order_relaxed);
    std::lock_guard lock(g_mutex);
    auto& ids = Ids();
    // Ids start at 1 and follow the order of first use: the first name gets 0 + 1 = 1 and lands in
    // names[0]. For a known name emplace changes nothing and yields the existing id.
    auto [it, added] = ids.ids.emplace(name, int(ids.names.size()) + 1);
    if (added) ids.names.push_back(name);
    return it->second;
}

const std::string& Shader::IDToProperty(int id) {
    static const std::string none;
    std::lock_guard lock(g_mutex);
    auto& ids = Ids();
    // Id 3 reads names[2]; zero, negative and unassigned ids give the empty string. The reference
    // stays valid after the lock is released because a deque does not move its elements on
    // push_back.
    return id >= 1 && size_t(id) <= ids.names.size() ? ids.names[size_t(id) - 1] : none;
}

void Shader::DeclareFields(FieldList<Shader>& f) {
    f.Add("keywords", &Shader::keywords)
        .Add("properties", &Shader::properties)
        .Add("renderQueue", &Shader::renderQueue);
}

} // namespace engine
