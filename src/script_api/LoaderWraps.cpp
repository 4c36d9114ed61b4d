/*
 * Exposes the prefab loaders, the raw-image loaders and the image-size table to Lua. Small free
 * functions adapt the C++ methods to the binding templates, and each Register opens its class,
 * binds these functions and closes it again. Most of them forward a single call and keep nothing.
 * The exception is the creation of size tables, which keeps a process-wide list of owners so that
 * tables made by scripts stay alive.
 */
#include "script_api/LoaderWraps.h"

#include "assets/LoadRawImage.h"
#include "assets/LoadRawImageURL.h"
#include "assets/RawImageOrignalSizeCfg.h"
#include "assets/UIPrefabLoader.h"
#include "script_api/AssetWraps.h"

#include <vector>

namespace Kalvora {

namespace {

using engine::GameObject;

// ---- UIPrefabLoader, UIPrefabLoaderAsync ----

void Wait(UIPrefabLoader& l, ActionGameObject callback) {
    // The callback is taken by value and moved on, so the loader receives it without another copy.
    l.Wait(std::move(callback));
}
// The receiver is the async type, so a Wait declared there is chosen over the base class's. The
// separate name keeps &Wait unambiguous as a template argument.
void WaitAsync(UIPrefabLoaderAsync& l, ActionGameObject callback) {
    l.Wait(std::move(callback));
}
AssetID PrefabField(const UIPrefabLoaderAsync& l) {
    return l.prefab;
}
// Writes the data member directly, so nothing that SetPrefab does takes place.
void SetPrefabField(UIPrefabLoaderAsync& l, AssetID id) {
    l.prefab = std::move(id);
}
AssetID PrefabProperty(const UIPrefabLoaderAsync& l) {
    return l.Prefab();
}
// Goes through the setter, unlike SetPrefabField above. The two are bound as different script
// properties and are not interchangeable.
void SetPrefabProperty(UIPrefabLoaderAsync& l, AssetID id) {
    l.SetPrefab(id);
}

// ---- Kalvora.LoadRawImage ----

void NativeSize0(LoadRawImage& l) {
    l.SetNativeSize();
}
// The form with a name; Register binds it together with NativeSize0 under SetNativeSize.
void NativeSize1(LoadRawImage& l, std::string name) {
    l.SetNativeSize(name);
}
void SetIsSync(LoadRawImage& l, bool v) {
    l.SetIsSync(v);
}
// These four templates work for both LoadRawImage and LoadRawImageURL, which offer accessors of
// the same names. They need no common base, and a renamed accessor shows up as a compile error.
template <class C> bool FitNative(const C& l) {
    return l.AutoFitNativeSize();
}
template <class C> void SetFitNative(C& l, bool v) {
    l.SetAutoFitNativeSize(v);
}
template <class C> bool FitAspect(const C& l) {
    return l.AutoUpdateAspectRatio();
}
template <class C> void SetFitAspect(C& l, bool v) {
    l.SetAutoUpdateAspectRatio(v);
}
// The id is returned by value, so changing the result does not change the loader; a script has to
// assign Asset for that.
AssetID ImageAsset(const LoadRawImage& l) {
    return l.Asset();
}
void SetImageAsset(LoadRawImage& l, AssetID id) {
    l.SetAsset(id);
}

// ---- Kalvora.LoadRawImageURL ----

bool AutoDisable(const LoadRawImageURL& l) {
    return l.AutoDisable();
}
void SetAutoDisable(LoadRawImageURL& l, bool v) {
    l.SetAutoDisable(v);
}
std::string Url(const LoadRawImageURL& l) {
    return l.URL();
}
void SetUrl(LoadRawImageURL& l, std::string v) {
    l.SetURL(v);
}

// ---- RawImageOrignalSizeCfg ----

// Scripts hold engine objects weakly, so a table they make is kept here until it is destroyed
// (as a data asset made at run time lives until then).
std::shared_ptr<RawImageOrignalSizeCfg> NewCfg() {
    // The list is shared by all Lua states and holds owning pointers. Without it the last owner
    // would vanish soon after New returns, and the script's weak reference would go dead.
    static std::vector<std::shared_ptr<RawImageOrignalSizeCfg>> made;
    // Destroyed tables are dropped only on the next call. With A and B in the list and B
    // destroyed, making C removes B and leaves A and C; until then B's memory stays held.
    std::erase_if(made, [](const auto& c) { return c->IsDestroyed(); });
    auto cfg = engine::ScriptableObject::CreateInstance<RawImageOrignalSizeCfg>();
    // A failed creation is not stored, because the sweep above dereferences every entry. The
    // caller then gets the null pointer.
    if (cfg) made.push_back(cfg);
    return cfg;
}
void AddRawImage(RawImageOrignalSizeCfg& c, std::string name, int32_t w, int32_t h) {
    c.AddRawImage(name, w, h);
}
void RemoveRawImage(RawImageOrignalSizeCfg& c, std::string name) {
    c.RemoveRawImage(name);
}
// The bool is the method's own result, and the width and height come back through the two outs.
bool GetSize(RawImageOrignalSizeCfg& c, std::string name, LuaOut<int32_t>& w, LuaOut<int32_t>& h) {
    return c.GetRawImageSize(name, w.value, h.value);
}
void SetUpLookup(RawImageOrignalSizeCfg& c) {
    c.SetUpLookup();
}
void ClearAll(RawImageOrignalSizeCfg& c) {
    c.ClearAll();
}
// The path is a static member of the class, so these two functions take no receiver and one value
// serves all tables.
std::string CfgPath() {
    return RawImageOrignalSizeCfg::RawImageOrignalSizeCfgPath;
}
void SetCfgPath(std::string v) {
    RawImageOrignalSizeCfg::RawImageOrignalSizeCfgPath = std::move(v);
}

} // namespace

void UIPrefabLoaderWrap::Register(LuaState& s) {
    // The C++ base is Behaviour, while scripts see Engine.ScriptBehaviour as the base.
    LuaBeginClass<UIPrefabLoader, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "Wait", LuaMethod<&Wait>);
    LuaBind::Function(s, "__eq", LuaEq<UIPrefabLoader>);
    LuaBind::Function(s, "__tostring", LuaToString<UIPrefabLoader>);
    LuaBind::EndClass(s);
}

void UIPrefabLoaderAsyncWrap::Register(LuaState& s) {
    // Here the C++ base and the script base are the same class, so async loaders also count as
    // UIPrefabLoader.
    LuaBeginClass<UIPrefabLoaderAsync, UIPrefabLoader>(s, kScriptName, kFullName, "UIPrefabLoader");
    // Wait is bound again so that calls on this class reach WaitAsync and not the function bound
    // for the base.
    LuaBind::Function(s, "Wait", LuaMethod<&WaitAsync>);
    LuaBind::Function(s, "__eq", LuaEq<UIPrefabLoaderAsync>);
    LuaBind::Function(s, "__tostring", LuaToString<UIPrefabLoaderAsync>);
    // Lua names are case-sensitive, so prefab and Prefab are two properties: the first touches the
    // field, the second uses the accessors.
    LuaBind::Variable(s, "prefab", LuaGetter<&PrefabField>, LuaSetter<&SetPrefabField>);
    LuaBind::Variable(s, "Prefab", LuaGetter<&PrefabProperty>, LuaSetter<&SetPrefabProperty>);
    LuaBind::EndClass(s);
}

void RawImageOrignalSizeCfgWrap::Register(LuaState& s) {
    LuaBeginClass<RawImageOrignalSizeCfg, engine::ScriptableObject>(s, kScriptName, kFullName,
                                                                    "Engine.ScriptableObject");
    LuaBind::Function(s, "AddRawImage", LuaMethod<&AddRawImage>);
    LuaBind::Function(s, "RemoveRawImage", LuaMethod<&RemoveRawImage>);
    LuaBind::Function(s, "GetRawImageSize", LuaMethod<&GetSize>);
    LuaBind::Function(s, "SetUpLookup", LuaMethod<&SetUpLookup>);
    LuaBind::Function(s, "ClearAll", LuaMethod<&ClearAll>);
    // Binding NewCfg here puts script-made tables into the list of owners; a plain constructor
    // would bypass it.
    LuaBind::Function(s, "New", LuaCtor<S<&NewCfg>>);
    LuaBind::Function(s, "__eq", LuaEq<RawImageOrignalSizeCfg>);
    LuaBind::Function(s, "__tostring", LuaToString<RawImageOrignalSizeCfg>);
    // Bound as a static variable, since it belongs to the class: a write changes the path for
    // every user of it, C++ code included.
    LuaBind::StaticVariable(s, "RawImageOrignalSizeCfgPath", LuaStaticGetter<&CfgPath>,
                            LuaStaticSetter<&SetCfgPath>);
    LuaBind::EndClass(s);
}

void Kalvora_LoadRawImageWrap::Register(LuaState& s) {
    LuaBeginClass<LoadRawImage, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "SetIsSync", LuaMethod<&SetIsSync>);
    // SetNativeSize() picks the form without arguments, SetNativeSize(name) the one that takes a
    // string.
    LuaBind::Function(s, "SetNativeSize", LuaOverloads<M<&NativeSize0>, M<&NativeSize1>>);
    LuaBind::Function(s, "__eq", LuaEq<LoadRawImage>);
    LuaBind::Function(s, "__tostring", LuaToString<LoadRawImage>);
    LuaBind::Variable(s, "AutoFitNativeSize", LuaGetter<&FitNative<LoadRawImage>>,
                      LuaSetter<&SetFitNative<LoadRawImage>>);
    LuaBind::Variable(s, "AutoUpdateAspectRatio", LuaGetter<&FitAspect<LoadRawImage>>,
                      LuaSetter<&SetFitAspect<LoadRawImage>>);
    LuaBind::Variable(s, "Asset", LuaGetter<&ImageAsset>, LuaSetter<&SetImageAsset>);
    LuaBind::EndClass(s);
}

void Kalvora_LoadRawImageURLWrap::Register(LuaState& s) {
    LuaBeginClass<LoadRawImageURL, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "__eq", LuaEq<LoadRawImageURL>);
    LuaBind::Function(s, "__tostring", LuaToString<LoadRawImageURL>);
    // The shared templates are instantiated for LoadRawImageURL here, giving it functions separate
    // from those of LoadRawImage.
    LuaBind::Variable(s, "AutoFitNativeSize", LuaGetter<&FitNative<LoadRawImageURL>>,
                      LuaSetter<&SetFitNative<LoadRawImageURL>>);
    LuaBind::Variable(s, "AutoUpdateAspectRatio", LuaGetter<&FitAspect<LoadRawImageURL>>,
                      LuaSetter<&SetFitAspect<LoadRawImageURL>>);
    LuaBind::Variable(s, "AutoDisable", LuaGetter<&AutoDisable>, LuaSetter<&SetAutoDisable>);
    // Assigning URL runs SetURL on the loader, and reading it yields a copy of the string.
    LuaBind::Variable(s, "URL", LuaGetter<&Url>, LuaSetter<&SetUrl>);
    LuaBind::EndClass(s);
}

} // namespace Kalvora
