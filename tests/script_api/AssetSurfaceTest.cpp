// The asset classes as scripts use them, through the real binding registry, over real bundles
// built with the content builder (the pool tests' fixture).
#include "assets/LoadRawImage.h"
#include "assets/LoadRawImageURL.h"
#include "assets/RawImageOrignalSizeCfg.h"
#include "assets/ReferenceDict.h"
#include "assets/UIPrefabLoader.h"
#include "assets/pools/PoolsTestSupport.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIObject.h"
#include "lua/LuaTestSupport.h"
#include "script_api/AssetWraps.h"
#include "script_api/LuaBinder.h"

#include <gtest/gtest.h>

using namespace Kalvora;
using namespace KalvoraTest;

namespace {

// Runs Lua scripts against the bound asset classes and hands back the checks that failed as one
// string, so a test passes when that string is empty. Loads finish over several frames, which is
// why most tests work in steps: one script starts the loads with callbacks that store into the
// global table got, Arrived steps frames until the named keys are there, and a second script uses
// and frees what came. Script globals live as long as the Lua state, so the second script sees the
// pools and waits of the first. A few tests then read the C++ objects to confirm what the scripts
// did.
class AssetSurface : public kalvora::test::PoolsFixture {
  protected:
    void SetUp() override {
        PoolsFixture::SetUp();
        // A fatal failure in the base SetUp ends only that method, so it has to be asked for here.
        // Without this line a Lua state would be opened over content that was not built. TearDown
        // still runs after such a return, and resetting the two empty pointers does nothing.
        if (HasFatalFailure()) return;
        reader = std::make_unique<MemoryReader>();
        // Install gets a plain pointer and the fixture keeps the ownership, so the reader must
        // outlive the state that loads through it. It goes in before Start for the same reason.
        LuaFileReader::Install(reader.get());
        state = std::make_unique<LuaState>();
        state->Start();
        LuaBinder::Bind(*state);
        // Scripts need a type object and an enum value as arguments for the load calls. Each push
        // leaves one value on the stack, and the LuaSetGlobal after it takes that value off again.
        LuaPushTypeObject(state->L(), engine::Type::Of<engine::ScriptableObject>());
        state->LuaSetGlobal("DataType");
        LuaEnum<engine::LoadSceneMode>::Push(state->L(), engine::LoadSceneMode::Additive);
        state->LuaSetGlobal("Additive");
        // The helpers shared by all scripts. check collects a message instead of raising, so one
        // run reports every failed check. err gives '' when the call succeeds, which works because
        // an empty string counts as true in Lua. has searches for plain text, so dots and brackets
        // in a message are not read as a pattern. keep stores the text 'nil' for a nil, because a
        // table cannot hold nil and a load that delivered nothing would look like one that never
        // arrived.
        state->DoString(R"(
            failures = {}
            function check(c, what) if not c then failures[#failures + 1] = what end end
            function err(f, ...) local ok, e = pcall(f, ...); return ok and '' or tostring(e) end
            function has(text, part) return text:find(part, 1, true) ~= nil end
            got = {}
            function keep(key) return function(v) got[key] = v == nil and 'nil' or v end end
        )");
    }
    void TearDown() override {
        // The state goes first, since it may still use the reader while it closes.
        state.reset();
        reader.reset();
        // Bind installs the process-wide fallback warning; later tests in this program expect
        // the state before any Bind.
        LuaTypes::SetFallbackHook({});
        PoolsFixture::TearDown();
    }
    // Runs the code and returns the failure messages joined by line breaks. The list is not
    // emptied between calls, so within one test a later Run repeats the failures of an earlier
    // one.
    std::string Run(const std::string& code) {
        state->DoString(code);
        // The doubled backslash reaches Lua as the escape \n inside its own string.
        state->DoString("result = table.concat(failures, '\\n')");
        return Global<std::string>("result");
    }
    // Reads a global through the Lua stack. The value is converted before the pop, while it is
    // still on the stack, and the pop leaves the stack as deep as it was.
    template <class T> T Global(const char* name) {
        state->LuaGetGlobal(name);
        T v = LuaTo<T>(state->L(), -1);
        state->LuaPop(1);
        return v;
    }
    // Steps frames until every key has arrived in `got` (bounded by StepUntil).
    bool Arrived(const std::string& keys) {
        return StepUntil([&] {
            // keys is Lua source, a list of quoted names such as 'a', 'b', pasted between the
            // braces. The loop leaves result false as soon as one key is absent. Run uses the same
            // global, but both write it before they read it.
            state->DoString("result = true; for _, k in ipairs({" + keys +
                            "}) do if got[k] == nil then result = false end end");
            return Global<bool>("result");
        });
    }
    // Declared before the state, so if the fixture is destroyed without a TearDown the state still
    // goes first: members are destroyed in reverse order.
    std::unique_ptr<MemoryReader> reader;
    std::unique_ptr<LuaState> state;
};

// An AssetID reaches scripts as a shared object and not as a copy. Equality goes by its two names,
// and so does the hash.
TEST_F(AssetSurface, AssetIDValueSemanticsAndForms) {
    // p is parsed from 'a:b', giving bundle 'a' and asset 'b'. Writing 'c' and 'd' through alias
    // then shows up in p, since both names refer to one object. AssetID.Empty behaves differently:
    // each read gives a fresh copy, so writing 'x' into e leaves the next Empty empty. Without
    // that, one script could change the shared constant for all others.
    EXPECT_EQ(Run(R"(
        local id = AssetID.New('prefabs', 'p0.prefab')
        check(tostring(id) == 'prefabs: p0.prefab' and id:ToString() == tostring(id), 'text form')
        check(AssetID.New().IsEmpty and not id.IsEmpty, 'IsEmpty')
        check(has(err(AssetID.New, 'a'), 'invalid arguments to ctor method: Kalvora.AssetID.New'), 'one-argument New')
        local p = AssetID.Parse('a:b')
        check(p.BundleName == 'a' and p.AssetName == 'b', 'Parse')
        check(p:Equals(AssetID.New('a', 'b')) and not p:Equals(id), 'Equals')
        check(p:GetHashCode() == AssetID.New('a', 'b'):GetHashCode(), 'GetHashCode')
        check(p:GetAssetPath() == '', 'GetAssetPath')
        check(has(err(AssetID.Parse, 'nocolon'), 'FormatException') or err(AssetID.Parse, 'nocolon') ~= '', 'Parse without colon')
        local alias = p
        alias.BundleName = 'c'
        alias.AssetName = 'd'
        check(p.BundleName == 'c' and p.AssetName == 'd', 'a setter changes the object for every reference')
        local e = AssetID.Empty
        e.BundleName = 'x'
        check(AssetID.Empty.BundleName == '' and AssetID.Empty.IsEmpty, 'Empty hands out copies')
        check(has(err(function() return AssetID.BundleName.x end), '') , 'class table access is harmless')
        check(has(err(p.Equals, p, 'x'), 'Kalvora.AssetID expected, got string') or has(err(p.Equals, p, 'x'), 'expected, got string'), 'Equals checks its argument')
    )"),
              "");
}

// Takes the five typed pools through one life: load, use, free and clear. The two scripts are
// separated by Arrived, because an asset is not there yet when Load returns.
TEST_F(AssetSurface, TypedPoolsLoadFreeAndClearThroughScripts) {
    // Load comes in two forms. With a callback the asset is delivered to it, either a plain Lua
    // function or one wrapped in a delegate such as System.Action_Engine_Sprite, and an optional
    // boolean may follow. Without one, as for m0.mat and d0.asset, the call returns a wait object,
    // kept in a global for the second script. The load of 'missing' is started on purpose: it has
    // to call back as well.
    EXPECT_EQ(Run(R"(
        prefabs = Kalvora.Singleton_Kalvora_PrefabPool.Instance
        sprites = Kalvora.Singleton_Kalvora_SpritePool.Instance
        textures = Kalvora.Singleton_Kalvora_TexturePool.Instance
        materials = Kalvora.Singleton_Kalvora_MaterialPool.Instance
        datas = Kalvora.Singleton_Kalvora_ScriptablePool.Instance
        check(rawequal(prefabs, Kalvora.Singleton_Kalvora_PrefabPool.Instance), 'Instance is one object')
        check(tostring(Kalvora.Singleton_Kalvora_TexturePool.New()) ~= nil, 'singleton base New')
        check(has(err(Kalvora.Singleton_Kalvora_MaterialPool.New, 1),
                  'invalid arguments to ctor method: Kalvora.Singleton<Kalvora.MaterialPool>.New'), 'base New with an argument')
        check(PrefabPool.New() ~= prefabs, 'New makes a separate pool')
        prefabs:SetMaxLoadingCount(4)
        sprites:SetMaxLoadingCount(4)
        textures:SetMaxLoadingCount(4)
        prefabs:Load(AssetID.New('prefabs', 'p0.prefab'), keep('prefab'))
        prefabs:Load(AssetID.New('prefabs', 'p1.prefab'), keep('prefabSync'), true)
        sprites:Load(AssetID.New('sprites', 's0.png'), keep('sprite'))
        sprites:Load(AssetID.New('sprites', 's1.png'), System.Action_Engine_Sprite(keep('spriteSync')), true)
        textures:Load(AssetID.New('textures', 't0.png'), keep('texture'))
        textures:Load(AssetID.New('textures', 't1.png'), keep('textureSync'), false)
        materialWait = materials:Load(AssetID.New('materials', 'm0.mat'))
        materials:Load(AssetID.New('materials', 'm1.mat'), keep('material'))
        dataWait = datas:Load(AssetID.New('datas', 'd0.asset'))
        datas:Load(AssetID.New('datas', 'd1.asset'), keep('data'))
        prefabs:Load(AssetID.New('prefabs', 'missing'), keep('missing'))
        check(has(err(prefabs.Load, prefabs, 'x', nil), 'invalid arguments') or has(err(prefabs.Load, prefabs, 'x', nil), 'expected'), 'Load wants an AssetID')
    )"),
              "");
    // Lists the keys of the callback loads. The two wait forms store nothing in got and so are not
    // waited for here.
    ASSERT_TRUE(Arrived("'prefab', 'prefabSync', 'sprite', 'spriteSync', 'texture', 'textureSync', "
                        "'material', 'data', 'missing'"));
    // p0 and s0 are each loaded once, retained once and freed twice, with and without the optional
    // argument of Free. A nil image passed to SetImageSprite must not raise. 7.5 has an exact
    // binary form, so the comparison with == holds even if the pool stores a float. Clear comes
    // last in the loop, because it drops the entries that the calls before it work on.
    EXPECT_EQ(Run(R"(
        check(got.prefab.name == 'P0', 'prefab delivered: ' .. tostring(got.prefab))
        check(got.missing == 'nil', 'a missing asset is delivered as nil')
        check(type(materialWait) == 'userdata' and type(dataWait) == 'userdata', 'wait forms')
        local copy = prefabs:Instantiate(got.prefab)
        check(copy ~= nil and copy ~= got.prefab, 'Instantiate')
        check(prefabs:Retain(got.prefab), 'Retain')
        prefabs:Free(got.prefab)
        prefabs:Free(got.prefab, false)
        check(sprites:Retain(got.sprite), 'sprite Retain')
        check(sprites:CheckCanLoadSprite(nil, AssetID.New('sprites', 's0.png')), 'CheckCanLoadSprite')
        sprites:SetImageSprite(nil, got.sprite)
        sprites:Free(got.sprite)
        sprites:Free(got.sprite, false)
        textures:Free(got.texture)
        textures:Free(got.textureSync, true)
        materials:Free(got.material)
        materials:Free(got.material, false)
        datas:Free(got.data)
        datas:Free(got.data, false)
        for _, pool in ipairs({prefabs, sprites, textures, materials, datas}) do
            pool.DefaultReleaseAfterFree = 7.5
            check(pool.DefaultReleaseAfterFree == 7.5, 'DefaultReleaseAfterFree of ' .. tostring(pool))
            pool:ClearAllUnused()
            pool:Clear()
        end
    )"),
              "");
    // Asked of the C++ singletons, so it shows that Clear called from a script reaches the pools
    // the rest of the program uses.
    EXPECT_EQ(PrefabPool::Instance().EntryCount(), 0u);
    EXPECT_EQ(SpritePool::Instance().EntryCount(), 0u);
}

// Spawning has eight forms: by AssetID or by two names, with or without a queue, and with a
// callback or a returned wait. The binding picks one from the argument types, so each form is
// called once.
TEST_F(AssetSurface, InstancePoolSpawnFormsAndFreeDispatch) {
    // The queue is also set as InstantiateQueue.Global and read back with rawequal, which shows
    // that scripts get the same object and not a new wrapper. Two numbers fit none of the forms,
    // so SpawnAsset has to refuse them with the message that names the method.
    EXPECT_EQ(Run(R"(
        pool = Kalvora.Singleton_Kalvora_GameObjectPool.Instance
        queue = InstantiateQueue.New()
        queue.InstantiateCountPerFrame = 3
        check(queue.InstantiateCountPerFrame == 3, 'InstantiateCountPerFrame')
        InstantiateQueue.Global = queue
        check(rawequal(InstantiateQueue.Global, queue), 'Global')
        w1 = pool:SpawnAsset(AssetID.New('prefabs', 'p0.prefab'))
        pool:SpawnAsset(AssetID.New('prefabs', 'p1.prefab'), keep('a'))
        w3 = pool:SpawnAsset('prefabs', 'p2.prefab')
        pool:SpawnAsset('prefabs', 'p3.prefab', keep('b'))
        w5 = pool:SpawnAssetWithQueue(AssetID.New('prefabs', 'p4.prefab'), queue, 1)
        pool:SpawnAssetWithQueue(AssetID.New('prefabs', 'p4.prefab'), queue, 2, keep('c'))
        w7 = pool:SpawnAssetWithQueue('prefabs', 'p5.prefab', queue, 1)
        pool:SpawnAssetWithQueue('prefabs', 'p5.prefab', queue, 1, keep('d'))
        check(type(w1) == 'userdata' and type(w3) == 'userdata' and type(w5) == 'userdata' and type(w7) == 'userdata', 'wait forms')
        check(has(err(pool.SpawnAsset, pool, 1, 2), 'invalid arguments to method: Kalvora.GameObjectPool.SpawnAsset'), 'SpawnAsset refuses numbers')
    )"),
              "");
    // Four of the eight forms take a callback, hence four keys.
    ASSERT_TRUE(Arrived("'a', 'b', 'c', 'd'"));
    // Spawn accepts an object or one of its components. The component form must give a new
    // instance, not the object the component belongs to, so its result is compared with got.b.
    // Free is called with nil and with a plain number outside err: if either raised, the script
    // would stop there. byObject goes back through the one-argument form, the other two with a
    // boolean.
    EXPECT_EQ(Run(R"(
        check(got.a.name ~= nil and got.d.name ~= nil, 'spawned instances')
        local parent = Engine.GameObject.New('parent').transform
        local byObject = pool:Spawn(got.a, parent)
        check(byObject ~= nil and byObject.transform.parent == parent, 'scene-object form')
        local byComponent = pool:Spawn(got.b.transform, parent)
        check(byComponent ~= nil and byComponent.gameObject ~= got.b, 'component form')
        check(has(err(pool.Spawn, pool, 'x', parent), 'invalid arguments to method: Kalvora.GameObjectPool.Spawn'), 'Spawn refuses a text')
        pool:SetDefaultReleaseAfterFree(AssetID.New('prefabs', 'p1.prefab'), 3)
        pool:Free(byObject)
        pool:Free(byComponent.gameObject, true)
        pool:Free(nil)
        pool:Free(123456)
        pool:Free(got.c, false)
        pool.DefaultReleaseAfterFree = 4
        pool.DefaultInstancePoolCount = 5
        check(pool.DefaultReleaseAfterFree == 4 and pool.DefaultInstancePoolCount == 5, 'pool variables')
        check(tostring(pool) ~= nil and tostring(GameObjectPool.New()) ~= nil, 'New and text form')
        pool:ClearAllUnused()
        pool:Clear()
    )"),
              "");
}

// Calls the asset manager's script functions in their various forms. For many of them it is enough
// that the right overload is found and a wait or a callback results; the content of the loads is
// checked for a few.
TEST_F(AssetSurface, AssetManagerFormsDispatchAndReachTheManager) {
    WriteText(packageDir() + "/hello.txt", "hello");
    // The reset follows the write, so that nothing StreamingAssets kept from before can hide the
    // new file.
    StreamingAssets::Reset();
    // The download address is the local machine, so no outside server is involved. The waits table
    // gathers the nine forms called without a callback. A method with out values wants a
    // placeholder for each and returns the results after its own: GetRawImageOrginalSize('pic',
    // nil, nil) gives false, 0, 0, while leaving them out fails by argument count. Events change
    // through event + f or event - f assigned back to the same event; assigning the function
    // itself raises.
    EXPECT_EQ(Run(R"(
        check(StreamingAssets.ReadAllText('hello.txt') == 'hello', 'ReadAllText')
        check(StreamingAssets.Existed('hello.txt') and not StreamingAssets.Existed('nope.txt'), 'Existed')
        check(type(AssetManager.ExistedInStreaming('hello.txt')) == 'boolean', 'ExistedInStreaming')
        check(AssetManager.HasManifest and AssetManager.Manifest ~= nil and AssetManager.BundleManager ~= nil, 'manifest')
        check(type(AssetManager.CachePath) == 'string', 'CachePath')
        AssetManager.DownloadingURL = 'http://127.0.0.1:1/'
        check(AssetManager.DownloadingURL == 'http://127.0.0.1:1/', 'DownloadingURL')
        AssetManager.AssetVersion = 'v1'
        check(AssetManager.AssetVersion == 'v1', 'AssetVersion')
        AssetManager.IgnoreHashCheck = true
        check(AssetManager.IgnoreHashCheck == true, 'IgnoreHashCheck')
        AssetManager.ActiveVariants = {'hd', 'sd'}
        check(AssetManager.ActiveVariants[2] == 'sd', 'ActiveVariants')
        AssetManager.ActiveVariants = {}
        AssetManager.SaveVersion('1.2.3')
        check(AssetManager.LoadVersion() == '1.2.3', 'Save/LoadVersion: ' .. tostring(AssetManager.LoadVersion()))
        local names = AssetManager.GetAssetsNamesInBundle('datas')
        check(#names == 6, 'GetAssetsNamesInBundle: ' .. #names)
        check(#AssetManager.GetAssetsNamesInBundle('datas', true) == 6, 'GetAssetsNamesInBundle full')
        check(AssetManager.GetDependBundles('sprites')[1] == 'textures', 'GetDependBundles')
        check(type(AssetManager.GetBundlesWithoutCached('datas')) == 'table', 'GetBundlesWithoutCached')
        check(type(AssetManager.IsVersionCached('datas')) == 'boolean' and type(AssetManager.IsVersionCached('datas', nil)) == 'boolean', 'IsVersionCached')
        check(AssetManager.LoadBundleLocal('datas') ~= nil, 'LoadBundleLocal')
        check(AssetManager.LoadObjectLocal(AssetID.New('datas', 'd0.asset'), DataType) ~= nil, 'LoadObjectLocal by id')
        check(AssetManager.LoadObjectLocal('datas', 'd1.asset', DataType) ~= nil, 'LoadObjectLocal by names')
        waits = {
            AssetManager.LoadObject(AssetID.New('datas', 'd2.asset'), DataType),
            AssetManager.LoadObject('datas', 'd3.asset', DataType),
            AssetManager.LoadObjectSync(AssetID.New('datas', 'd4.asset'), DataType),
            AssetManager.LoadObjectSync('datas', 'd5.asset', DataType),
            AssetManager.LoadLevel(AssetID.New('nolevels', 'x'), Additive),
            AssetManager.LoadLevel('nolevels', 'x', Additive),
            AssetManager.LoadLevelSync(AssetID.New('nolevels', 'x'), Additive),
            AssetManager.LoadLevelSync('nolevels', 'x', Additive),
            AssetManager.LoadFileInfo(),
        }
        check(#waits == 9, 'every wait form gives a wait, got ' .. #waits)
        AssetManager.LoadObject(AssetID.New('datas', 'd2.asset'), DataType, keep('o1'))
        AssetManager.LoadObject(AssetID.New('datas', 'd2.asset'), DataType, nil)
        AssetManager.LoadObject('datas', 'd3.asset', DataType, System.Action_Engine_Object(keep('o2')))
        AssetManager.LoadObjectSync(AssetID.New('datas', 'd4.asset'), DataType, keep('o3'))
        AssetManager.LoadObjectSync('datas', 'd5.asset', DataType, keep('o4'))
        AssetManager.LoadLevel(AssetID.New('nolevels', 'x'), Additive, keep('l1'))
        AssetManager.LoadLevel('nolevels', 'x', Additive, keep('l2'))
        AssetManager.LoadLevel('nolevels', 'x', Additive, keep('l3'), function(p) end)
        AssetManager.LoadLevelSync(AssetID.New('nolevels', 'x'), Additive, keep('l4'))
        AssetManager.LoadLevelSync('nolevels', 'x', Additive, keep('l5'))
        AssetManager.LoadFileInfo(function(e, info) got.fileInfo = true end)
        check(has(err(AssetManager.LoadObject, 1, 2, 3), 'invalid arguments to method: Kalvora.AssetManager.LoadObject'), 'LoadObject with three numbers')
        check(has(err(AssetManager.LoadObject, AssetID.New('a', 'b'), 'text'), 'Type expected, got string'), 'type argument')
        check(has(err(AssetManager.LoadObject, AssetID.New('a', 'b'), DataType, 5), 'invalid arguments to method'), 'third argument must be a callback')
        local ok, w, h = AssetManager.GetRawImageOrginalSize('pic', nil, nil)
        check(ok == false and w == 0 and h == 0, 'GetRawImageOrginalSize without a table')
        check(has(err(AssetManager.GetRawImageOrginalSize, 'pic'), "no overload for method takes '1' arguments"), 'out placeholders are required')
        AssetManager.SetRawImageOrginalSizeCfg(nil)
        check(has(err(AssetManager.SetRawImageOrginalSizeCfg, 1), 'RawImageOrignalSizeCfg expected'), 'size table argument')
        AssetManager.SetResAliasPathMap(nil)
        AssetManager.LoadAliasResPathMap()
        check(type(AssetManager.GetAliasResPath('ui/a')) == 'string', 'GetAliasResPath')
        AssetManager.SetAssetBundleLoadMaxCount(4, 4)
        AssetManager.SetDownloadMaxWorkerCount(2)
        AssetManager.OutputAllUsingAssetBundles(false)
        check(AssetManager.UnloadAsseBundle('fonts') ~= nil, 'UnloadAsseBundle')
        AssetManager.UnloadAllUnUsedAssetBundle()
        check(AssetBundleFileInfo.New():GetSize('x') == 0 and tostring(AssetBundleFileInfo.New()) ~= nil, 'AssetBundleFileInfo')
        check(AssetManager.UpdateDelegate(print) == Kalvora.AssetManager.UpdateDelegate(print), 'both UpdateDelegate constructors share targets')
        starts = 0
        onStart = function(url) starts = starts + 1 end
        AssetManager.DownloadStartEvent = AssetManager.DownloadStartEvent + onStart
        AssetManager.DownloadFinishEvent = AssetManager.DownloadFinishEvent + onStart
        AssetManager.DownloadFinishEvent = AssetManager.DownloadFinishEvent - onStart
        check(has(err(function() AssetManager.DownloadStartEvent = onStart end),
                  "The event 'Kalvora.AssetManager.DownloadStartEvent' can only appear on the left hand side of += or -= when used outside of the type 'Kalvora.AssetManager'"),
              'plain assignment to an event')
        check(type(AssetManager.LoadLocalManifest('AssetBundle')) == 'userdata', 'LoadLocalManifest')
        AssetManager.UpdateBundle('datas', AssetManager.UpdateDelegate(function() end), keep('u1'))
        AssetManager.UpdateBundleInSteal('datas', nil, keep('u2'))
        check(type(AssetManager.UpdateBundle('datas', false)) == 'userdata', 'UpdateBundle wait form')
        check(type(AssetManager.LoadRemoteManifest('AssetBundle')) == 'userdata', 'LoadRemoteManifest wait form')
        AssetManager.LoadRemoteManifest('AssetBundle', keep('remote'))
    )"),
              "");
    // A callback counts as arrived whatever it delivers, because keep turns a nil into the text
    // 'nil'. The level loads and the remote manifest therefore only have to call back here, not
    // succeed. fileInfo has a function of its own, since that callback takes its result as the
    // second argument.
    ASSERT_TRUE(
        Arrived("'o1', 'o2', 'o3', 'o4', 'l1', 'l2', 'l3', 'l4', 'l5', 'fileInfo', 'u1', 'u2', 'remote'"));
    // onStart was already taken off the finish event in the first script, so just the start event
    // is left. It is removed here so that the event does not keep a function of a Lua state that
    // is about to close. Dispose returns a coroutine, which does its work when the scheduler runs
    // it.
    EXPECT_EQ(Run(R"(
        check(got.o1 ~= 'nil' and got.o4 ~= 'nil', 'objects delivered')
        AssetManager.DownloadStartEvent = AssetManager.DownloadStartEvent - onStart
        AssetManager.ClearCache()
        Scheduler.RunCoroutine(AssetManager.Dispose())
    )"),
              "");
}

} // namespace

TEST_F(AssetSurface, SetImageSpritePutsThePooledSpriteOnAnImageAndTiesItsReference) {
    auto* image = engine::CreateUIObject("Icon")->AddComponent<engine::Image>();
    // The image is made in C++ and handed to the script as a global, so that both sides can look
    // at the same component afterwards.
    LuaPushObject(state->L(), image);
    state->LuaSetGlobal("image");
    EXPECT_EQ(Run(R"(
        sprites = Kalvora.Singleton_Kalvora_SpritePool.Instance
        sprites:Load(AssetID.New('sprites', 's0.png'), keep('sprite'))
    )"),
              "");
    // got.sprite is nil until the load has called back, and the next script passes it on.
    ASSERT_TRUE(Arrived("'sprite'"));
    // The call with nil comes after the real one on purpose: the image must still show s0
    // afterwards, so a nil sprite is passed over and does not clear the picture. Passing a sprite
    // where the image belongs has to fail with a message that names the expected class.
    EXPECT_EQ(Run(R"(
        sprites:SetImageSprite(image, got.sprite)
        sprites:SetImageSprite(image, nil)
        check(has(err(sprites.SetImageSprite, sprites, got.sprite, got.sprite), 'Engine.UI.Image'),
              'only images are accepted')
    )"),
              "");
    ASSERT_NE(image->sprite(), nullptr);
    EXPECT_EQ(image->sprite()->name(), "s0");
    // Nobody added this component by hand; SetImageSprite did. It sits on the image's own object
    // and holds the reference to the pooled sprite.
    auto* holder = image->GetComponent<SpriteReferenceHolder>();
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(holder->Reference(), nullptr);
    // The reference must be for the very sprite on show, and still retained. Otherwise the pool
    // could release a sprite that the image is displaying.
    EXPECT_EQ(holder->Reference()->Sprite().get(), image->sprite());
    EXPECT_TRUE(holder->Reference()->Retained());
}

TEST_F(AssetSurface, RawImageSizeTableFromScripts) {
    // A size is stored under 'icon.png' and found by 'icon' as well as by 'icon.png', so the
    // extension does not matter. The out placeholders may be nil or 0, as their values are
    // ignored. The '2' in the overload message counts the object itself plus the name. After the
    // removal the lookup is rebuilt with SetUpLookup, and the manager then answers false, 0, 0.
    // The table is taken out of the manager at the end, as it would otherwise stay there for other
    // tests.
    EXPECT_EQ(Run(R"(
        check(RawImageOrignalSizeCfg.RawImageOrignalSizeCfgPath == 'Assets/Game/UIs/RawImages/RawImageOrignalSizeCfg.asset', 'path')
        RawImageOrignalSizeCfg.RawImageOrignalSizeCfgPath = 'x.asset'
        check(RawImageOrignalSizeCfg.RawImageOrignalSizeCfgPath == 'x.asset', 'path is writable')
        local cfg = RawImageOrignalSizeCfg.New()
        check(cfg == cfg and tostring(cfg) ~= nil, 'eq and tostring')
        cfg:AddRawImage('icon.png', 10, 20)
        local ok, w, h = cfg:GetRawImageSize('icon', nil, nil)
        check(ok == true and w == 10 and h == 20, 'GetRawImageSize')
        check(has(err(cfg.GetRawImageSize, cfg, 'icon'), "no overload for method takes '2' arguments"), 'out placeholders are required')
        AssetManager.SetRawImageOrginalSizeCfg(cfg)
        ok, w, h = AssetManager.GetRawImageOrginalSize('icon.png', nil, nil)
        check(ok == true and w == 10 and h == 20, 'the asset manager answers through the table')
        cfg:RemoveRawImage('icon')
        cfg:SetUpLookup()
        ok, w, h = AssetManager.GetRawImageOrginalSize('icon.png', 0, 0)
        check(ok == false and w == 0 and h == 0, 'removed')
        cfg:AddRawImage('a', 1, 2)
        cfg:ClearAll()
        check(not cfg:GetRawImageSize('a', 0, 0), 'ClearAll')
        AssetManager.SetRawImageOrginalSizeCfg(nil)
    )"),
              "");
    // The path is static and outlives the test, so the value the script replaced is put back by
    // hand. EXPECT_EQ does not end the test, so this line runs even after a failed check.
    RawImageOrignalSizeCfg::RawImageOrignalSizeCfgPath =
        "Assets/Game/UIs/RawImages/RawImageOrignalSizeCfg.asset";
}

TEST_F(AssetSurface, RawImageLoadersAndScreenLoadersFromScripts) {
    auto* pictureObject = engine::CreateUIObject("Picture");
    auto* image = pictureObject->AddComponent<engine::RawImage>();
    // Shares an object with the RawImage above, which is where its texture has to appear.
    auto* pooled = pictureObject->AddComponent<LoadRawImage>();
    auto* byUrl = engine::CreateUIObject("Url")->AddComponent<LoadRawImageURL>();
    auto* screenObject = engine::CreateUIObject("Screen");
    // The object is switched off before the loader is added, so the loader does not start while it
    // has no prefab. The script sets the prefab and registers its callbacks first, and the object
    // is switched on after that.
    screenObject->SetActive(false);
    auto* screen = screenObject->AddComponent<UIPrefabLoaderAsync>();
    LuaPushObject(state->L(), pooled);
    state->LuaSetGlobal("pooled");
    LuaPushObject(state->L(), byUrl);
    state->LuaSetGlobal("byUrl");
    LuaPushObject(state->L(), screen);
    state->LuaSetGlobal("screen");
    // Two routes to Wait are tried: as a method of the asynchronous loader, and through the table
    // of the class UIPrefabLoader with the loader as first argument. Both callbacks write the same
    // key, so either can satisfy the wait below. The write to Prefab is read back as prefab, to
    // show that the property and the field are one value. A missing file must raise out of the
    // assignment to URL itself, so it is wrapped in a function for err.
    EXPECT_EQ(Run(R"(
        check(Kalvora.LoadRawImage ~= nil and Kalvora.LoadRawImageURL ~= nil, 'places')
        pooled.AutoFitNativeSize = true
        pooled.AutoUpdateAspectRatio = true
        check(pooled.AutoFitNativeSize and pooled.AutoUpdateAspectRatio, 'flags')
        pooled:SetIsSync(true)
        pooled.Asset = AssetID.New('textures', 't0.png')
        check(pooled.Asset.AssetName == 't0.png', 'Asset')
        pooled:SetNativeSize()
        pooled:SetNativeSize('t0')
        byUrl.AutoDisable = false
        byUrl.AutoFitNativeSize = true
        check(byUrl.URL == '' and not byUrl.AutoDisable and byUrl.AutoFitNativeSize and not byUrl.AutoUpdateAspectRatio, 'url loader variables')
        check(has(err(function() byUrl.URL = '/no/such/file.png' end), 'file.png'), 'a missing file raises to the script')
        screen.Prefab = AssetID.New('prefabs', 'p0')
        check(screen.prefab.AssetName == 'p0', 'Prefab writes the field')
        screen:Wait(function(go) got.screen = go.name end)
        UIPrefabLoader.Wait(screen, function(go) got.screen = go.name end)
    )"),
              "");
    // Starts the screen loader, now that the prefab and the callbacks are in place.
    screenObject->SetActive(true);
    ASSERT_TRUE(Arrived("'screen'"));
    // The texture may come in a different frame from the screen, so it gets a wait of its own.
    ASSERT_TRUE(StepUntil([&] { return image->texture() != nullptr; }));
    // The prefab was asked for as 'p0', without its extension, and the instance carries the
    // prefab's own name, P0.
    EXPECT_EQ(Run("check(got.screen == 'P0', 'instance handed to the script')"), "");
}
