/*
 * Exposes asset ids, the asset manager, streaming-asset reads and the object pools to Lua scripts.
 * Small functions in an anonymous namespace convert between script-side kinds and the types the
 * C++ calls take, and the Register methods bind them, or C++ members directly, under script names.
 * Overloads of one script name are separate numbered functions that LuaOverloads groups. Script
 * callbacks pass through adapters such as ObjectTo, Deliver and SpawnedTo before they reach the
 * manager or a pool. A class is open from its begin call until LuaBind::EndClass, so its bindings
 * must come between them.
 */
#include "script_api/AssetWraps.h"

#include "assets/AssetID.h"
#include "assets/AssetManager.h"
#include "assets/AssetPools.h"
#include "assets/GameObjectPool.h"
#include "assets/InstantiateQueue.h"
#include "assets/RawImageOrignalSizeCfg.h"
#include "assets/StreamingAssets.h"
#include "engine/content/Hash128.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"

#include <utility>
#include <vector>

namespace Kalvora {

namespace {

using engine::GameObject;
using engine::LoadSceneMode;
using engine::NString;

// ---- argument and result kinds of this surface --------------------------------------------

// A type object: nil or a host object that is a type.
struct TypeArg {
    // Null means the script gave nil, and the loaders below pass it to the manager as null.
    const engine::Type* type = nullptr;
};

// A string array reaches a script as a sequence table, the form its setter takes back.
struct StringArray {
    std::vector<std::string> items;
};

} // namespace

template <> struct LuaArg<TypeArg> {
    // Accepts the same values as Get: nil, or an object that converts to engine::Type. lua_isnil
    // holds for an explicit nil only; Lua reports an argument that was left out as none.
    static bool Test(lua_State* L, int i) {
        return lua_isnil(L, i) || LuaToObject<engine::Type>(L, i) != nullptr;
    }
    // Nil gives an empty TypeArg. A value that is neither nil nor a type ends in Expected, and as
    // no return follows it, Get relies on that call not coming back.
    static TypeArg Get(lua_State* L, int i) {
        if (lua_isnil(L, i)) return {};
        if (auto* t = LuaToObject<engine::Type>(L, i)) return {t};
        LuaBindErrors::Expected(L, i, "Type");
    }
};

template <> struct LuaTraits<StringArray> {
    // Leaves one new table on the stack. An empty array becomes an empty table, not nil; the size
    // given to lua_createtable only reserves room.
    static void Push(lua_State* L, const StringArray& a) {
        lua_createtable(L, static_cast<int>(a.items.size()), 0);
        // Lua sequences start at 1, so items[0] lands at index 1 and items[2] at index 3.
        int k = 1;
        for (const auto& s : a.items) {
            // Passing the length keeps a string with zero bytes in it whole. The string is now on
            // top and the table at -2; lua_rawseti pops the string, so the table is on top again
            // for the next round.
            lua_pushlstring(L, s.data(), s.size());
            lua_rawseti(L, -2, k++);
        }
    }
};

// Null becomes nil, which LuaArg<TypeArg> reads back as null, so "no type" survives the trip to a
// script and back.
void LuaPushTypeObject(lua_State* L, const engine::Type* type) {
    if (!type) {
        lua_pushnil(L);
        return;
    }
    // Types live for the whole process: the script object never owns one.
    LuaPushObject(L, std::shared_ptr<engine::Type>(const_cast<engine::Type*>(type), [](engine::Type*) {}));
}

namespace {

// A process-wide object handed to scripts without passing ownership.
template <class T> std::shared_ptr<T> Unowned(T& object) {
    // The deleter is empty, so nothing is destroyed when the last script reference goes. The
    // object must therefore outlive every pointer made here. Each call also starts a separate
    // reference count, so the use count says nothing about the object's other users.
    return std::shared_ptr<T>(&object, [](T*) {});
}

// A script callback (possibly empty) as the pool's completion.
template <class T, class Cb> std::function<void(const std::shared_ptr<T>&)> Deliver(Cb cb) {
    // The callback is moved into the closure and lives as long as the completion does. With an
    // empty callback the load is still requested and its result is ignored.
    return [cb = std::move(cb)](const std::shared_ptr<T>& asset) {
        if (!cb) return;
        // Decided at compile time: a callback that can be called with T* gets the bare pointer,
        // any other gets the shared pointer. The bare pointer does not keep the asset alive, so
        // such a callback has no share in its ownership. A null asset is passed on as null either
        // way.
        if constexpr (std::is_invocable_v<Cb&, T*>)
            cb(asset.get());
        else
            cb(asset);
    };
}

// ---- AssetID ----

AssetID ParseID(NString text) {
    return AssetID::Parse(text);
}
std::string IDToString(const AssetID& id) {
    return id.ToString();
}
std::string IDAssetPath(AssetID& id) {
    return id.GetAssetPath();
}
bool IDEquals(AssetID& id, AssetID other) {
    return id.Equals(other);
}
int32_t IDHash(AssetID& id) {
    return id.GetHashCode();
}
const NString& IDBundle(const AssetID& id) {
    return id.BundleName();
}
// Changes the id in place through the reference. v is already a copy owned by this function, so it
// can be moved on.
void SetIDBundle(AssetID& id, NString v) {
    id.SetBundleName(std::move(v));
}
const NString& IDAsset(const AssetID& id) {
    return id.AssetName();
}
void SetIDAsset(AssetID& id, NString v) {
    id.SetAssetName(std::move(v));
}
bool IDIsEmpty(const AssetID& id) {
    return id.IsEmpty();
}

// ---- AssetManager ----

using UpdateDelegate = AssetManager::UpdateDelegate;

// Also used for the callbacks named complete in the bundle updates, so what those receive is the
// manager's error string.
AssetManager::ErrorCallback ErrorTo(ActionString cb) {
    return [cb = std::move(cb)](const NString& error) { cb(error); };
}
// cb is tested when the load completes, not here, so the wrapper can be called even if cb is
// empty.
AssetManager::ObjectCallback ObjectTo(ActionObject cb) {
    return [cb = std::move(cb)](const std::shared_ptr<engine::Object>& o) {
        if (cb) cb(o);
    };
}
// Takes and returns the same type. The gain is that the result can be called without a test: an
// empty cb turns the call into a no-op.
Action CompleteTo(Action cb) {
    return [cb = std::move(cb)] {
        if (cb) cb();
    };
}
// The four values, one float and three integers, go through in the order they came. With an empty
// cb each report is dropped.
UpdateDelegate UpdateTo(UpdateDelegate cb) {
    return [cb = std::move(cb)](float p, int32_t s, int32_t b, int32_t l) {
        if (cb) cb(p, s, b, l);
    };
}

// Download events: script delegates mapped to the manager's listener ids.
class DownloadEvent {
  public:
    using Delegate = ActionString;
    // Both functions must belong to the same event, because an id handed out by add_ is later
    // given to remove_.
    DownloadEvent(int (*add)(DownloadListener), void (*remove)(int)) : add_(add), remove_(remove) {}
    // An empty delegate is ignored and leaves no entry. The listener holds its own copy of d, and
    // a second copy is stored beside the id for Remove to compare with. Adding the same delegate
    // twice makes two listeners and two entries.
    void Add(const Delegate& d) {
        if (d.IsEmpty()) return;
        int id = add_([d](const std::string& url) { d(NString(url)); });
        ids_.emplace_back(d, id);
    }
    // Takes away one registration per call, the newest match first: after adding A, B, A, a
    // Remove(A) drops index 2 and leaves A, B. A delegate that was never added changes nothing.
    void Remove(const Delegate& d) {
        // The unsigned index is tested before it is decremented, so a list of 3 is visited as 2,
        // 1, 0 and an empty list is not entered at all.
        for (size_t i = ids_.size(); i-- > 0;) {
            if (ids_[i].first == d) {
                // The listener is unregistered before the erase, because the erase destroys the
                // pair that holds its id.
                remove_(ids_[i].second);
                ids_.erase(ids_.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

  private:
    int (*add_)(DownloadListener);
    void (*remove_)(int);
    // One entry for each registration still in place, in the order they were added. The id is
    // known only here, so losing an entry would leave its listener without a way to be removed.
    std::vector<std::pair<Delegate, int>> ids_;
};

// Built on the first call and kept from then on. The script's += and -= must reach the same id
// list, as a new object would not know the ids that earlier additions received.
DownloadEvent& StartEvent() {
    static DownloadEvent e(&AssetManager::AddDownloadStartEvent, &AssetManager::RemoveDownloadStartEvent);
    return e;
}
// Has an id list of its own, so a delegate added to both events must be removed from both.
DownloadEvent& FinishEvent() {
    static DownloadEvent e(&AssetManager::AddDownloadFinishEvent, &AssetManager::RemoveDownloadFinishEvent);
    return e;
}

void ClearCache() {
    AssetManager::ClearCache();
}
std::shared_ptr<engine::CustomYieldInstruction> Dispose() {
    return AssetManager::Dispose();
}
std::string LoadVersion() {
    return AssetManager::LoadVersion();
}
void SaveVersion(std::string_view v) {
    AssetManager::SaveVersion(v);
}
std::shared_ptr<WaitLoadAsset> LoadLocalManifest(std::string_view n) {
    return AssetManager::LoadLocalManifest(n);
}
// The form without a callback returns a wait object, the one with a callback returns nothing and
// reports through it. The file info, bundle, object and level loads below are split in the same
// way.
std::shared_ptr<WaitLoadAsset> LoadRemoteManifest1(std::string_view n) {
    return AssetManager::LoadRemoteManifest(n);
}
void LoadRemoteManifest2(std::string_view n, ActionString cb) {
    AssetManager::LoadRemoteManifest(n, ErrorTo(std::move(cb)));
}
bool ExistedInStreaming(std::string_view p) {
    return AssetManager::ExistedInStreaming(p);
}
bool IsVersionCached1(std::string_view n) {
    return AssetManager::IsVersionCached(n);
}
// A null hash object is replaced by a default-constructed Hash128, so the pointer is not
// dereferenced. The manager still gets the two-argument call, not the one of IsVersionCached1.
bool IsVersionCached2(std::string_view n, std::shared_ptr<engine::Hash128> hash) {
    return AssetManager::IsVersionCached(n, hash ? *hash : engine::Hash128());
}
std::shared_ptr<WaitLoadFileInfo> LoadFileInfo1() {
    return AssetManager::LoadFileInfo();
}
// Error string and file info arrive in one call, so a script callback must take both. An empty cb
// ignores them.
void LoadFileInfo2(ActionStringFileInfo cb) {
    AssetManager::LoadFileInfo(
        [cb = std::move(cb)](const NString& e, const std::shared_ptr<AssetBundleFileInfo>& fi) {
            if (cb) cb(e, fi);
        });
}
void LoadAliasResPathMap() {
    AssetManager::LoadAliasResPathMap();
}
// Only the reference to the table is handed on; no entries are copied here.
void SetResAliasPathMap(std::shared_ptr<AliasTable> map) {
    AssetManager::SetResAliasPathMap(std::move(map));
}
std::string GetAliasResPath(std::string_view p) {
    return AssetManager::GetAliasResPath(p);
}
std::shared_ptr<WaitUpdateAssetBundle> UpdateBundle1(std::string_view n, bool steal) {
    return AssetManager::UpdateBundle(n, steal);
}
void UpdateBundle2(std::string_view n, UpdateDelegate update, ActionString complete) {
    AssetManager::UpdateBundle(n, UpdateTo(std::move(update)), ErrorTo(std::move(complete)));
}
BundlePtr LoadBundleLocal(std::string_view n) {
    return AssetManager::LoadBundleLocal(n);
}
std::shared_ptr<engine::Object> LoadObjectLocal1(AssetID id, TypeArg t) {
    return AssetManager::LoadObjectLocal(id, t.type);
}
std::shared_ptr<engine::Object> LoadObjectLocal2(std::string_view b, std::string_view a, TypeArg t) {
    return AssetManager::LoadObjectLocal(b, a, t.type);
}

// Sync is a compile-time constant, so each instantiation has one fixed path: LoadObject1<false>
// stands behind the script's LoadObject and LoadObject1<true> behind LoadObjectSync. Both sides
// are still compiled and must yield a common type.
template <bool Sync> std::shared_ptr<WaitLoadObject> LoadObject1(AssetID id, TypeArg t) {
    return Sync ? AssetManager::LoadObjectSync(id, t.type) : AssetManager::LoadObject(id, t.type);
}
// cb is moved in both branches, but only one of them runs, so it is moved once.
template <bool Sync> void LoadObject2(AssetID id, TypeArg t, ActionObject cb) {
    if (Sync)
        AssetManager::LoadObjectSync(id, t.type, ObjectTo(std::move(cb)));
    else
        AssetManager::LoadObject(id, t.type, ObjectTo(std::move(cb)));
}
template <bool Sync>
std::shared_ptr<WaitLoadObject> LoadObject3(std::string_view b, std::string_view a, TypeArg t) {
    return Sync ? AssetManager::LoadObjectSync(b, a, t.type) : AssetManager::LoadObject(b, a, t.type);
}
template <bool Sync> void LoadObject4(std::string_view b, std::string_view a, TypeArg t, ActionObject cb) {
    if (Sync)
        AssetManager::LoadObjectSync(b, a, t.type, ObjectTo(std::move(cb)));
    else
        AssetManager::LoadObject(b, a, t.type, ObjectTo(std::move(cb)));
}

// Numbered like the object loads: 1 takes an id, 2 an id and a callback, 3 two strings, 4 two
// strings and a callback.
template <bool Sync> std::shared_ptr<WaitLoadLevel> LoadLevel1(AssetID id, LoadSceneMode m) {
    return Sync ? AssetManager::LoadLevelSync(id, m) : AssetManager::LoadLevel(id, m);
}
template <bool Sync> void LoadLevel2(AssetID id, LoadSceneMode m, Action cb) {
    if (Sync)
        AssetManager::LoadLevelSync(id, m, CompleteTo(std::move(cb)));
    else
        AssetManager::LoadLevel(id, m, CompleteTo(std::move(cb)));
}
template <bool Sync>
std::shared_ptr<WaitLoadLevel> LoadLevel3(std::string_view b, std::string_view n, LoadSceneMode m) {
    return Sync ? AssetManager::LoadLevelSync(b, n, m) : AssetManager::LoadLevel(b, n, m);
}
template <bool Sync> void LoadLevel4(std::string_view b, std::string_view n, LoadSceneMode m, Action cb) {
    if (Sync)
        AssetManager::LoadLevelSync(b, n, m, CompleteTo(std::move(cb)));
    else
        AssetManager::LoadLevel(b, n, m, CompleteTo(std::move(cb)));
}
// Progress is offered for LoadLevel only, so there is no Sync parameter here. Both callbacks may
// be empty, each being tested when it is called.
void LoadLevel5(std::string_view b, std::string_view n, LoadSceneMode m, Action cb, ActionFloat progress) {
    AssetManager::LoadLevel(b, n, m, CompleteTo(std::move(cb)), [progress = std::move(progress)](float p) {
        if (progress) progress(p);
    });
}

// The braces wrap the vector in StringArray, and that type selects the LuaTraits specialization
// above, which builds the sequence table.
StringArray AssetsNames1(std::string_view b) {
    return {AssetManager::GetAssetsNamesInBundle(b)};
}
StringArray AssetsNames2(std::string_view b, bool full) {
    return {AssetManager::GetAssetsNamesInBundle(b, full)};
}
StringArray DependBundles(std::string_view b) {
    return {AssetManager::GetDependBundles(b)};
}
StringArray BundlesWithoutCached(std::string_view b) {
    return {AssetManager::GetBundlesWithoutCached(b)};
}
bool UnloadAsseBundle(std::string_view b) {
    return AssetManager::UnloadAsseBundle(b);
}
void UnloadAllUnUsed() {
    AssetManager::UnloadAllUnUsedAssetBundle();
}
void SetLoadMaxCount(int32_t l, int32_t w) {
    AssetManager::SetAssetBundleLoadMaxCount(l, w);
}
void SetDownloadWorkers(int32_t n) {
    AssetManager::SetDownloadMaxWorkerCount(n);
}
void OutputUsing(bool detail) {
    AssetManager::OutputAllUsingAssetBundles(detail);
}
// Without a size table every look-up answers false with both sizes 0.
void SetRawImageCfg(RawImageOrignalSizeCfg* cfg) {
    // shared_from_this joins the ownership that already exists instead of starting a second count,
    // so cfg must already be held by a shared pointer. Null is passed on as an empty pointer.
    AssetManager::SetRawImageOrginalSizeCfg(
        cfg ? std::static_pointer_cast<RawImageOrignalSizeCfg>(cfg->shared_from_this()) : nullptr);
}
// The manager writes both sizes straight into the value members of the out parameters; the
// returned bool is a separate result.
bool GetRawImageSize(std::string name, LuaOut<int32_t>& width, LuaOut<int32_t>& height) {
    return AssetManager::GetRawImageOrginalSize(name, width.value, height.value);
}
// Takes the same arguments and adapters as UpdateBundle2 but calls a different manager function.
void UpdateBundleInSteal(std::string_view n, UpdateDelegate update, ActionString complete) {
    AssetManager::UpdateBundleInSteal(n, UpdateTo(std::move(update)), ErrorTo(std::move(complete)));
}
// Scripts get the manager's own object, not a copy, and releasing it destroys nothing.
std::shared_ptr<AssetBundleManager> BundleManager() {
    return Unowned(AssetManager::BundleManager());
}
StringArray ActiveVariants() {
    return {AssetManager::ActiveVariants()};
}

// ---- pools ----

template <class P> void SetMaxLoading(P& p, int32_t v) {
    // P can be any pool that has the member called here. As with the other pool templates, the
    // body is compiled only for pools whose binding names it, so a pool without that member is no
    // obstacle as long as it does not bind it.
    p.SetMaxLoadingCount(v);
}
// The short form fixes destroy to false, while Free2 leaves the choice to the script.
template <class P, class T> void Free1(P& p, T* asset) {
    p.Free(asset, false);
}
template <class P, class T> void Free2(P& p, T* asset, bool destroy) {
    p.Free(asset, destroy);
}
template <class P> void Clear(P& p) {
    p.Clear();
}
template <class P> void ClearAllUnused(P& p) {
    p.ClearAllUnused();
}
template <class P> float Release(P& p) {
    return p.DefaultReleaseAfterFree();
}
template <class P> void SetRelease(P& p, float v) {
    p.SetDefaultReleaseAfterFree(v);
}
// T appears only in the body, so it cannot be deduced and the bindings spell it out, as in
// LoadQueued2<P, GameObject, ActionGameObject>. This form fixes isSync to false; LoadQueued3 takes
// it from the script.
template <class P, class T, class Cb> void LoadQueued2(P& p, AssetID id, Cb cb) {
    p.Load(id, Deliver<T>(std::move(cb)), false);
}
template <class P, class T, class Cb> void LoadQueued3(P& p, AssetID id, Cb cb, bool isSync) {
    p.Load(id, Deliver<T>(std::move(cb)), isSync);
}
// The result type follows the pool's one-argument Load, so each pool can return its own kind of
// wait object.
template <class P> auto LoadWait(P& p, AssetID id) {
    return p.Load(id);
}
// For pools whose callback Load has no isSync argument, here the material and scriptable pools.
template <class P, class T, class Cb> void LoadPlain(P& p, AssetID id, Cb cb) {
    p.Load(id, Deliver<T>(std::move(cb)));
}

GameObject* PrefabInstantiate(PrefabPool& p, GameObject* t) {
    return p.Instantiate(t);
}
bool PrefabRetain(PrefabPool& p, GameObject* t) {
    return p.Retain(t);
}
bool SpriteRetain(SpritePool& p, engine::Sprite* s) {
    return p.Retain(s);
}
bool CheckCanLoadSprite(SpritePool& p, GameObject* go, AssetID id) {
    return p.CheckCanLoadSprite(go, id);
}
// The pool holds its sprites by shared ownership: the image keeps the sprite the pool gave.
void SetImageSprite(SpritePool& p, engine::Image* image, engine::Sprite* sprite) {
    // If either object is missing or no longer alive, the call ends quietly and the image is left
    // as it was.
    if (!engine::IsAlive(image) || !engine::IsAlive(sprite)) return;
    // lock() gives null for a sprite without a shared owner, where shared_from_this() would throw.
    // Such a sprite is skipped, since there is no ownership the image could share in.
    auto owned = std::static_pointer_cast<engine::Sprite>(sprite->weak_from_this().lock());
    if (owned) p.SetImageSprite(image, owned);
}

using Spawned = GameObjectPoolExtensions::Complete;
// With an empty cb the spawn is still requested; its result is just not reported.
Spawned SpawnedTo(ActionGameObject cb) {
    return [cb = std::move(cb)](GameObject* go) {
        if (cb) cb(go);
    };
}
// The forms that return a wait object call the pool itself, and those with a callback go through
// GameObjectPoolExtensions. SpawnQueue1 to SpawnQueue4 follow the same pattern.
std::shared_ptr<WaitSpawnGameObject> SpawnAsset1(GameObjectPool& p, AssetID id) {
    return p.SpawnAsset(id);
}
void SpawnAsset2(GameObjectPool& p, AssetID id, ActionGameObject cb) {
    GameObjectPoolExtensions::SpawnAsset(p, id, SpawnedTo(std::move(cb)));
}
std::shared_ptr<WaitSpawnGameObject> SpawnAsset3(GameObjectPool& p, std::string b, std::string a) {
    return p.SpawnAsset(b, a);
}
void SpawnAsset4(GameObjectPool& p, std::string b, std::string a, ActionGameObject cb) {
    GameObjectPoolExtensions::SpawnAsset(p, b, a, SpawnedTo(std::move(cb)));
}
// Queue and priority are handed on without a check, so a null queue reaches the pool as null.
std::shared_ptr<WaitSpawnGameObject> SpawnQueue1(GameObjectPool& p, AssetID id,
                                                 std::shared_ptr<InstantiateQueue> q, int32_t priority) {
    return p.SpawnAssetWithQueue(id, std::move(q), priority);
}
void SpawnQueue2(GameObjectPool& p, AssetID id, std::shared_ptr<InstantiateQueue> q, int32_t priority,
                 ActionGameObject cb) {
    GameObjectPoolExtensions::SpawnAssetWithQueue(p, id, std::move(q), priority, SpawnedTo(std::move(cb)));
}
std::shared_ptr<WaitSpawnGameObject> SpawnQueue3(GameObjectPool& p, std::string b, std::string a,
                                                 std::shared_ptr<InstantiateQueue> q, int32_t priority) {
    return p.SpawnAssetWithQueue(b, a, std::move(q), priority);
}
void SpawnQueue4(GameObjectPool& p, std::string b, std::string a, std::shared_ptr<InstantiateQueue> q,
                 int32_t priority, ActionGameObject cb) {
    GameObjectPoolExtensions::SpawnAssetWithQueue(p, b, a, std::move(q), priority, SpawnedTo(std::move(cb)));
}
// The template argument is fixed to the base class, so the declared result is engine::Component
// whatever the actual type of t.
engine::Component* SpawnComponent(GameObjectPool& p, engine::Component* t, engine::Transform* parent) {
    return p.Spawn<engine::Component>(t, parent);
}
GameObject* SpawnObject(GameObjectPool& p, GameObject* t, engine::Transform* parent) {
    return p.Spawn(t, parent);
}
// Concerns a single asset id and takes whole seconds; the pool-wide value set through SetRelease
// is a float.
void SetAssetRelease(GameObjectPool& p, AssetID id, int32_t seconds) {
    p.SetDefaultReleaseAfterFree(id, seconds);
}
void FreeId(GameObjectPool& p, int32_t id) {
    p.Free(id);
}
void FreeInstance1(GameObjectPool& p, GameObject* go) {
    p.Free(go, false);
}
void FreeInstance2(GameObjectPool& p, GameObject* go, bool destroy) {
    p.Free(go, destroy);
}
int32_t InstancePoolCount(GameObjectPool& p) {
    return p.DefaultInstancePoolCount();
}
void SetInstancePoolCount(GameObjectPool& p, int32_t v) {
    p.SetDefaultInstancePoolCount(v);
}

template <class P> std::shared_ptr<P> PoolInstance() {
    // The pool is looked up again on each read of the script's Instance, and the pointer returned
    // does not own it.
    return Unowned(P::Instance());
}

// Leaves the class open. The caller binds the pool's own members and must then call EndPool. base
// is the full script name of the class for Singleton<P>, for example
// Kalvora.Singleton_Kalvora_SpritePool for SpritePool.
template <class P> void BeginPool(LuaState& s, const char* script, const char* full, const char* base) {
    LuaBeginClass<P, Singleton<P>>(s, script, full, base);
}

// Adds the members common to the pools that use it and closes the class, so it has to be the last
// call of their Register methods.
template <class P> void EndPool(LuaState& s) {
    LuaBind::Function(s, "New", LuaCtor<S<&LuaNew<P>::Make>>);
    LuaBind::Function(s, "__tostring", LuaToString<P>);
    LuaBind::Variable(s, "DefaultReleaseAfterFree", LuaGetter<&Release<P>>, LuaSetter<&SetRelease<P>>);
    LuaBind::EndClass(s);
}

// Makes Singleton<P> a script class of its own, with no base. Instance is bound here rather than
// on the pool class, and without a setter, so scripts can read it but not replace it.
template <class P> void RegisterSingleton(LuaState& s, const char* script, const char* full) {
    LuaBeginClass<Singleton<P>>(s, script, full, "");
    LuaBind::Function(s, "New", LuaCtor<S<&LuaNew<Singleton<P>>::Make>>);
    LuaBind::Function(s, "__tostring", LuaToString<Singleton<P>>);
    LuaBind::StaticVariable(s, "Instance", LuaStaticGetter<&PoolInstance<P>>, nullptr);
    LuaBind::EndClass(s);
}

} // namespace

void Kalvora_AssetIDWrap::Register(LuaState& s) {
    // The only class here registered as a value type.
    LuaBeginClass<AssetID>(s, kScriptName, kFullName, "", LuaBindKind::ValueType);
    LuaBind::Function(s, "Parse", LuaStatic<&ParseID>);
    LuaBind::Function(s, "GetAssetPath", LuaMethod<&IDAssetPath>);
    LuaBind::Function(s, "ToString", LuaMethod<&IDToString>);
    LuaBind::Function(s, "Equals", LuaMethod<&IDEquals>);
    LuaBind::Function(s, "GetHashCode", LuaMethod<&IDHash>);
    // One constructor takes no arguments, the other two strings.
    LuaBind::Function(s, "New",
                      LuaCtor<S<&LuaNew<AssetID>::Make>, S<&LuaNew<AssetID, NString, NString>::Make>>);
    LuaBind::Function(s, "__tostring", LuaToString<AssetID>);
    LuaBind::StaticVariable(s, "Empty", LuaStaticGetter<&AssetID::Empty>, nullptr);
    // The two names can be assigned by scripts. IsEmpty has no setter, as the id works it out when
    // asked.
    LuaBind::Variable(s, "BundleName", LuaGetter<&IDBundle>, LuaSetter<&SetIDBundle>);
    LuaBind::Variable(s, "AssetName", LuaGetter<&IDAsset>, LuaSetter<&SetIDAsset>);
    LuaBind::Variable(s, "IsEmpty", LuaGetter<&IDIsEmpty>, nullptr);
    LuaBind::EndClass(s);
}

void Kalvora_AssetManagerWrap::Register(LuaState& s) {
    // A static class has no instances, so there is no New and no __tostring, and its properties
    // are bound as static variables.
    LuaBind::BeginClass(s, LuaBindKind::Static, kScriptName, kFullName, "", nullptr);
    LuaBind::Function(s, "ClearCache", LuaStatic<&ClearCache>);
    LuaBind::Function(s, "Dispose", LuaStatic<&Dispose>);
    LuaBind::Function(s, "LoadVersion", LuaStatic<&LoadVersion>);
    LuaBind::Function(s, "SaveVersion", LuaStatic<&SaveVersion>);
    LuaBind::Function(s, "LoadLocalManifest", LuaStatic<&LoadLocalManifest>);
    // The argument count tells the two apart: a string alone returns a wait object, a string with
    // a callback reports through the callback.
    LuaBind::Function(s, "LoadRemoteManifest",
                      LuaOverloads<S<&LoadRemoteManifest1>, S<&LoadRemoteManifest2>>);
    LuaBind::Function(s, "ExistedInStreaming", LuaStatic<&ExistedInStreaming>);
    LuaBind::Function(s, "IsVersionCached", LuaOverloads<S<&IsVersionCached1>, S<&IsVersionCached2>>);
    LuaBind::Function(s, "LoadFileInfo", LuaOverloads<S<&LoadFileInfo1>, S<&LoadFileInfo2>>);
    LuaBind::Function(s, "LoadAliasResPathMap", LuaStatic<&LoadAliasResPathMap>);
    LuaBind::Function(s, "SetResAliasPathMap", LuaStatic<&SetResAliasPathMap>);
    LuaBind::Function(s, "GetAliasResPath", LuaStatic<&GetAliasResPath>);
    LuaBind::Function(s, "UpdateBundle", LuaOverloads<S<&UpdateBundle1>, S<&UpdateBundle2>>);
    LuaBind::Function(s, "LoadBundleLocal", LuaStatic<&LoadBundleLocal>);
    LuaBind::Function(s, "LoadObjectLocal", LuaOverloads<S<&LoadObjectLocal1>, S<&LoadObjectLocal2>>);
    // Two of the four forms take three arguments, (id, type, callback) and (string, string, type).
    // They differ from the first argument on, so a new form should stay just as distinct.
    LuaBind::Function(s, "LoadObject",
                      LuaOverloads<S<&LoadObject1<false>>, S<&LoadObject2<false>>, S<&LoadObject3<false>>,
                                   S<&LoadObject4<false>>>);
    LuaBind::Function(s, "LoadObjectSync",
                      LuaOverloads<S<&LoadObject1<true>>, S<&LoadObject2<true>>, S<&LoadObject3<true>>,
                                   S<&LoadObject4<true>>>);
    // The forms take 2, 3, 3, 4 and 5 arguments. Those with three start with an AssetID or with a
    // string. The last one, with progress, has no counterpart in LoadLevelSync.
    LuaBind::Function(s, "LoadLevel",
                      LuaOverloads<S<&LoadLevel1<false>>, S<&LoadLevel2<false>>, S<&LoadLevel3<false>>,
                                   S<&LoadLevel4<false>>, S<&LoadLevel5>>);
    LuaBind::Function(
        s, "LoadLevelSync",
        LuaOverloads<S<&LoadLevel1<true>>, S<&LoadLevel2<true>>, S<&LoadLevel3<true>>, S<&LoadLevel4<true>>>);
    LuaBind::Function(s, "GetAssetsNamesInBundle", LuaOverloads<S<&AssetsNames1>, S<&AssetsNames2>>);
    LuaBind::Function(s, "GetDependBundles", LuaStatic<&DependBundles>);
    LuaBind::Function(s, "GetBundlesWithoutCached", LuaStatic<&BundlesWithoutCached>);
    LuaBind::Function(s, "UnloadAsseBundle", LuaStatic<&UnloadAsseBundle>);
    LuaBind::Function(s, "UnloadAllUnUsedAssetBundle", LuaStatic<&UnloadAllUnUsed>);
    LuaBind::Function(s, "SetAssetBundleLoadMaxCount", LuaStatic<&SetLoadMaxCount>);
    LuaBind::Function(s, "SetDownloadMaxWorkerCount", LuaStatic<&SetDownloadWorkers>);
    LuaBind::Function(s, "OutputAllUsingAssetBundles", LuaStatic<&OutputUsing>);
    LuaBind::Function(s, "SetRawImageOrginalSizeCfg", LuaStatic<&SetRawImageCfg>);
    LuaBind::Function(s, "GetRawImageOrginalSize", LuaStatic<&GetRawImageSize>);
    LuaBind::Function(s, "UpdateBundleInSteal", LuaStatic<&UpdateBundleInSteal>);
    LuaBind::StaticVariable(s, "BundleManager", LuaStaticGetter<&BundleManager>, nullptr);
    LuaBind::StaticVariable(s, "CachePath", LuaStaticGetter<&AssetManager::CachePath>, nullptr);
    LuaBind::StaticVariable(s, "DownloadingURL", LuaStaticGetter<&AssetManager::DownloadingURL>,
                            LuaStaticSetter<&AssetManager::SetDownloadingURL>);
    LuaBind::StaticVariable(s, "AssetVersion", LuaStaticGetter<&AssetManager::AssetVersion>,
                            LuaStaticSetter<&AssetManager::SetAssetVersion>);
    LuaBind::StaticVariable(s, "IgnoreHashCheck", LuaStaticGetter<&AssetManager::IgnoreHashCheck>,
                            LuaStaticSetter<&AssetManager::SetIgnoreHashCheck>);
    // The getter needs the ActiveVariants wrapper to return a StringArray, while the setter can
    // call the manager directly.
    LuaBind::StaticVariable(s, "ActiveVariants", LuaStaticGetter<&ActiveVariants>,
                            LuaStaticSetter<&AssetManager::SetActiveVariants>);
    LuaBind::StaticVariable(s, "Manifest", LuaStaticGetter<&AssetManager::Manifest>, nullptr);
    LuaBind::StaticVariable(s, "HasManifest", LuaStaticGetter<&AssetManager::HasManifest>, nullptr);
    // Getter and setter are given the accessor function, not the event object, so both end up at
    // the same static inside StartEvent.
    LuaBind::StaticVariable(s, "DownloadStartEvent", LuaEventGetter<&StartEvent>,
                            LuaEventSetter<&StartEvent>);
    LuaBind::StaticVariable(s, "DownloadFinishEvent", LuaEventGetter<&FinishEvent>,
                            LuaEventSetter<&FinishEvent>);
    // Registered before EndClass, while the class is still open, because the delegate's full name
    // places it inside Kalvora.AssetManager.
    LuaRegisterDelegate<UpdateDelegate>(s, "UpdateDelegate", "Kalvora.AssetManager.UpdateDelegate");
    LuaBind::EndClass(s);
}

void Kalvora_AssetBundleFileInfoWrap::Register(LuaState& s) {
    LuaBeginClass<AssetBundleFileInfo>(s, kScriptName, kFullName, "");
    LuaBind::Function(s, "GetSize", LuaMethod<&AssetBundleFileInfo::GetSize>);
    LuaBind::Function(s, "New", LuaCtor<S<&LuaNew<AssetBundleFileInfo>::Make>>);
    LuaBind::Function(s, "__tostring", LuaToString<AssetBundleFileInfo>);
    LuaBind::EndClass(s);
}

void Kalvora_StreamingAssetsWrap::Register(LuaState& s) {
    LuaBind::BeginClass(s, LuaBindKind::Static, kScriptName, kFullName, "", nullptr);
    // Both members are bound directly, with no wrapper to convert arguments or results.
    LuaBind::Function(s, "ReadAllText", LuaStatic<&StreamingAssets::ReadAllText>);
    LuaBind::Function(s, "Existed", LuaStatic<&StreamingAssets::Existed>);
    LuaBind::EndClass(s);
}

void Kalvora_PrefabPoolWrap::Register(LuaState& s) {
    using P = PrefabPool;
    BeginPool<P>(s, kScriptName, kFullName, "Kalvora.Singleton_Kalvora_PrefabPool");
    LuaBind::Function(s, "SetMaxLoadingCount", LuaMethod<&SetMaxLoading<P>>);
    LuaBind::Function(s, "Instantiate", LuaMethod<&PrefabInstantiate>);
    LuaBind::Function(s, "Retain", LuaMethod<&PrefabRetain>);
    LuaBind::Function(s, "Free", LuaOverloads<M<&Free1<P, GameObject>>, M<&Free2<P, GameObject>>>);
    LuaBind::Function(s, "Clear", LuaMethod<&Clear<P>>);
    LuaBind::Function(s, "ClearAllUnused", LuaMethod<&ClearAllUnused<P>>);
    // A call with id and callback loads with isSync false; a third argument sets it. GameObject
    // must match the type the pool's Load completes with, since Deliver builds a function taking a
    // shared pointer to it.
    LuaBind::Function(s, "Load",
                      LuaOverloads<M<&LoadQueued2<P, GameObject, ActionGameObject>>,
                                   M<&LoadQueued3<P, GameObject, ActionGameObject>>>);
    EndPool<P>(s);
}

void Kalvora_SpritePoolWrap::Register(LuaState& s) {
    using P = SpritePool;
    using T = engine::Sprite;
    BeginPool<P>(s, kScriptName, kFullName, "Kalvora.Singleton_Kalvora_SpritePool");
    LuaBind::Function(s, "SetMaxLoadingCount", LuaMethod<&SetMaxLoading<P>>);
    LuaBind::Function(s, "Load",
                      LuaOverloads<M<&LoadQueued2<P, T, ActionSprite>>, M<&LoadQueued3<P, T, ActionSprite>>>);
    // Goes through the wrapper above because a script passes a bare sprite pointer and the pool
    // wants a shared one.
    LuaBind::Function(s, "SetImageSprite", LuaMethod<&SetImageSprite>);
    LuaBind::Function(s, "Retain", LuaMethod<&SpriteRetain>);
    LuaBind::Function(s, "Free", LuaOverloads<M<&Free1<P, T>>, M<&Free2<P, T>>>);
    LuaBind::Function(s, "Clear", LuaMethod<&Clear<P>>);
    LuaBind::Function(s, "ClearAllUnused", LuaMethod<&ClearAllUnused<P>>);
    LuaBind::Function(s, "CheckCanLoadSprite", LuaMethod<&CheckCanLoadSprite>);
    EndPool<P>(s);
}

void Kalvora_TexturePoolWrap::Register(LuaState& s) {
    using P = TexturePool;
    using T = engine::Texture;
    BeginPool<P>(s, kScriptName, kFullName, "Kalvora.Singleton_Kalvora_TexturePool");
    LuaBind::Function(s, "SetMaxLoadingCount", LuaMethod<&SetMaxLoading<P>>);
    LuaBind::Function(s, "Free", LuaOverloads<M<&Free1<P, T>>, M<&Free2<P, T>>>);
    LuaBind::Function(s, "ClearAllUnused", LuaMethod<&ClearAllUnused<P>>);
    LuaBind::Function(s, "Clear", LuaMethod<&Clear<P>>);
    LuaBind::Function(
        s, "Load", LuaOverloads<M<&LoadQueued2<P, T, ActionTexture>>, M<&LoadQueued3<P, T, ActionTexture>>>);
    EndPool<P>(s);
}

void Kalvora_MaterialPoolWrap::Register(LuaState& s) {
    using P = MaterialPool;
    using T = engine::Material;
    BeginPool<P>(s, kScriptName, kFullName, "Kalvora.Singleton_Kalvora_MaterialPool");
    // An id alone returns the pool's wait object, an id with a callback returns nothing. Neither
    // form offers a choice of isSync, unlike the prefab, sprite and texture pools.
    LuaBind::Function(s, "Load", LuaOverloads<M<&LoadWait<P>>, M<&LoadPlain<P, T, ActionMaterial>>>);
    LuaBind::Function(s, "Free", LuaOverloads<M<&Free1<P, T>>, M<&Free2<P, T>>>);
    LuaBind::Function(s, "Clear", LuaMethod<&Clear<P>>);
    LuaBind::Function(s, "ClearAllUnused", LuaMethod<&ClearAllUnused<P>>);
    EndPool<P>(s);
}

void Kalvora_ScriptablePoolWrap::Register(LuaState& s) {
    using P = ScriptablePool;
    using T = engine::ScriptableObject;
    BeginPool<P>(s, kScriptName, kFullName, "Kalvora.Singleton_Kalvora_ScriptablePool");
    LuaBind::Function(s, "Load", LuaOverloads<M<&LoadWait<P>>, M<&LoadPlain<P, T, ActionScriptable>>>);
    LuaBind::Function(s, "Free", LuaOverloads<M<&Free1<P, T>>, M<&Free2<P, T>>>);
    LuaBind::Function(s, "Clear", LuaMethod<&Clear<P>>);
    LuaBind::Function(s, "ClearAllUnused", LuaMethod<&ClearAllUnused<P>>);
    EndPool<P>(s);
}

void Kalvora_GameObjectPoolWrap::Register(LuaState& s) {
    using P = GameObjectPool;
    // Opens and closes the class by itself instead of using BeginPool and EndPool. New, __tostring
    // and DefaultReleaseAfterFree are therefore bound again below, and a change to EndPool does
    // not reach this pool.
    LuaBeginClass<P, Singleton<P>>(s, kScriptName, kFullName, "Kalvora.Singleton_Kalvora_GameObjectPool");
    // Two forms take two arguments, (id, callback) and (string, string); the type of the first
    // argument separates them.
    LuaBind::Function(s, "SpawnAsset",
                      LuaOverloads<M<&SpawnAsset1>, M<&SpawnAsset2>, M<&SpawnAsset3>, M<&SpawnAsset4>>);
    // Here the clash is at four arguments: (id, queue, priority, callback) against (string,
    // string, queue, priority).
    LuaBind::Function(s, "SpawnAssetWithQueue",
                      LuaOverloads<M<&SpawnQueue1>, M<&SpawnQueue2>, M<&SpawnQueue3>, M<&SpawnQueue4>>);
    // Both forms take two arguments, so the choice rests on whether the first is a component or a
    // game object.
    LuaBind::Function(s, "Spawn", LuaOverloads<M<&SpawnComponent>, M<&SpawnObject>>);
    // Shares its wording with the DefaultReleaseAfterFree property below, but this method sets the
    // value for one asset id and the property the one for the whole pool.
    LuaBind::Function(s, "SetDefaultReleaseAfterFree", LuaMethod<&SetAssetRelease>);
    // With one argument, an integer selects FreeId and an object selects FreeInstance1. The
    // destroy flag can be given only together with an object.
    LuaBind::Function(s, "Free", LuaOverloads<M<&FreeId>, M<&FreeInstance1>, M<&FreeInstance2>>);
    LuaBind::Function(s, "Clear", LuaMethod<&Clear<P>>);
    LuaBind::Function(s, "ClearAllUnused", LuaMethod<&ClearAllUnused<P>>);
    LuaBind::Function(s, "New", LuaCtor<S<&LuaNew<P>::Make>>);
    LuaBind::Function(s, "__tostring", LuaToString<P>);
    LuaBind::Variable(s, "DefaultReleaseAfterFree", LuaGetter<&Release<P>>, LuaSetter<&SetRelease<P>>);
    LuaBind::Variable(s, "DefaultInstancePoolCount", LuaGetter<&InstancePoolCount>,
                      LuaSetter<&SetInstancePoolCount>);
    LuaBind::EndClass(s);
}

void Kalvora_InstantiateQueueWrap::Register(LuaState& s) {
    LuaBeginClass<InstantiateQueue>(s, kScriptName, kFullName, "");
    LuaBind::Function(s, "New", LuaCtor<S<&LuaNew<InstantiateQueue>::Make>>);
    LuaBind::Function(s, "__tostring", LuaToString<InstantiateQueue>);
    // Unlike the Instance of the pools, Global has a setter, so scripts can put another queue in
    // its place.
    LuaBind::StaticVariable(s, "Global", LuaStaticGetter<&InstantiateQueue::Global>,
                            LuaStaticSetter<&InstantiateQueue::SetGlobal>);
    LuaBind::Variable(s, "InstantiateCountPerFrame", LuaGetter<&InstantiateQueue::InstantiateCountPerFrame>,
                      LuaSetter<&InstantiateQueue::InstantiateCountPerFrame>);
    LuaBind::EndClass(s);
}

// This class is the script-side base of the scriptable pool, and its Instance is where scripts get
// the pool from. The five registrations below do the same for their pools.
void Kalvora_Singleton_Kalvora_ScriptablePoolWrap::Register(LuaState& s) {
    RegisterSingleton<ScriptablePool>(s, kScriptName, kFullName);
}
void Kalvora_Singleton_Kalvora_PrefabPoolWrap::Register(LuaState& s) {
    RegisterSingleton<PrefabPool>(s, kScriptName, kFullName);
}
void Kalvora_Singleton_Kalvora_GameObjectPoolWrap::Register(LuaState& s) {
    RegisterSingleton<GameObjectPool>(s, kScriptName, kFullName);
}
void Kalvora_Singleton_Kalvora_SpritePoolWrap::Register(LuaState& s) {
    RegisterSingleton<SpritePool>(s, kScriptName, kFullName);
}
void Kalvora_Singleton_Kalvora_TexturePoolWrap::Register(LuaState& s) {
    RegisterSingleton<TexturePool>(s, kScriptName, kFullName);
}
void Kalvora_Singleton_Kalvora_MaterialPoolWrap::Register(LuaState& s) {
    RegisterSingleton<MaterialPool>(s, kScriptName, kFullName);
}

} // namespace Kalvora
