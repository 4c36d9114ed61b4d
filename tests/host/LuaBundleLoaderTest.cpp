/*
 * Follows a Lua script name on its way to bytes: it gets a suffix, becomes a lower-cased asset
 * key, and the key is looked up in a table that names the bundle to load from. The table is filled
 * from the lookup bundle, or by scanning the manifest's bundles when the lookup gives no entry.
 * The naming and parsing tests call static functions alone, while the fixture tests run against
 * built packages. Those prepare content first, then call Ready, construct the loader and fill its
 * table. They watch reference counts closely, since a read must give back what it took while a
 * scan keeps its bundles open until pruned.
 */
#include <gtest/gtest.h>

#include "host/HostFixture.h"
#include "host/LuaBundleLoader.h"

using Kalvora::LuaBundleLoader;
using kalvora::test::HostFixture;

// Only a name ending in ".lua" gets the short ".bytes" suffix; others get ".lua.bytes", even if
// they already end that way. SuffixedName keeps the case and AssetKey lowers it, so "UI/Login" and
// "ui/login" share one key.
TEST(LuaBundleLoaderNaming, SuffixesAndLowerCasedKeys) {
    struct Case {
        const char* name;
        const char* suffixed;
        const char* key;
    } cases[] = {
        {"main", "main.lua.bytes", "assets/game/luabundlejit/main.lua.bytes"},
        {"main.lua", "main.lua.bytes", "assets/game/luabundlejit/main.lua.bytes"},
        {"UI/Login", "UI/Login.lua.bytes", "assets/game/luabundlejit/ui/login.lua.bytes"},
        {"x.lua.bytes", "x.lua.bytes.lua.bytes", "assets/game/luabundlejit/x.lua.bytes.lua.bytes"},
        {"x.bytes", "x.bytes.lua.bytes", "assets/game/luabundlejit/x.bytes.lua.bytes"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LuaBundleLoader::SuffixedName(c.name), c.suffixed) << c.name;
        EXPECT_EQ(LuaBundleLoader::AssetKey(c.name), c.key) << c.name;
    }
}

// A line counts only if splitting it at single blanks gives exactly two parts. The return value is
// the number of entries added, and bad lines are skipped without stopping the rest.
TEST(LuaBundleLoaderLookup, ParsesTwoPartLinesOnly) {
    using Map = std::unordered_map<std::string, std::string>;
    struct Case {
        const char* text;
        size_t added;
        Map entries;
    } cases[] = {
        {"assets/game/luabundlejit/ui/login.lua.bytes luajit/ui\n",
         1,
         {{"assets/game/luabundlejit/ui/login.lua.bytes", "luajit/ui"}}},
        {"a b\nc d", 2, {{"a", "b"}, {"c", "d"}}},
        {"a b c\nd e\n\n", 1, {{"d", "e"}}}, // three parts and empty lines are ignored
        {"a  b\n", 0, {}},                   // two blanks give three parts
        {"", 0, {}},
        // CRLF line ends: the carriage return is not part of the bundle name.
        {"a b\r\nc d\r\n", 2, {{"a", "b"}, {"c", "d"}}},
        {"a b\r\r\n", 1, {{"a", "b\r"}}}, // only one is taken off
    };
    for (const auto& c : cases) {
        // A fresh map for each case keeps entries of earlier rows out of the comparison.
        Map into;
        EXPECT_EQ(LuaBundleLoader::ParseLookup(c.text, into), c.added) << c.text;
        EXPECT_EQ(into, c.entries) << c.text;
    }
}

class LoaderTest : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        BuildContent({{"main", "x = 1"}, {"ui/login", "y = 2"}});
    }
    // The asset system reads the package listing on first use: after any Unpack.
    void Ready(bool withManifest = true) {
        // With hash checks on, a lookup bundle rewritten by ReplaceLookup would no longer match
        // the manifest built with the original.
        Kalvora::AssetManager::SetIgnoreHashCheck(true);
        if (withManifest) InstallManifest();
    }
    // A hand-made lookup bundle in place of the built one (read by name: hash checks are off).
    void ReplaceLookup(const std::string& text) {
        engine::BundleWriter writer;
        writer.Add("assets/game/luajit_bundle_lookup", "TextAsset", text);
        WriteFile(packageDir() + "/" + Built("lua_lookup").packedPath, writer.WriteToBytes());
    }
};

TEST_F(LoaderTest, ConstructionInstallsTheReaderAndReadsGiveTheirReferenceBack) {
    Ready();
    {
        LuaBundleLoader loader;
        EXPECT_EQ(&Kalvora::LuaFileReader::Current(), &loader);
        loader.SetupLoadTable();
        EXPECT_TRUE(
            LogContains("SetupLoadTableByLookupFile lookup count:" + std::to_string(loader.Lookup().size())));
        EXPECT_EQ(loader.Lookup().at("assets/game/luabundlejit/ui/login.lua.bytes"), "luajit/game");
        // The lookup bundle is needed just long enough to copy its text into the table.
        EXPECT_EQ(RefCount("lua_lookup"), 0);

        // The names cover a missing suffix, a given suffix, mixed case and a script from the
        // second bundle, luajit/kalvora.
        for (const char* name : {"main", "main.lua", "UI/Login", "ui/login", "kalvora.lua"}) {
            auto bytes = loader.ReadFile(name);
            ASSERT_TRUE(bytes) << name;
            EXPECT_FALSE(bytes->empty());
            EXPECT_EQ(RefCount("luajit/game"), 0) << name;
            EXPECT_EQ(RefCount("luajit/kalvora"), 0) << name;
        }
        // Nothing held on the loader's account: pruning leaves a reference held elsewhere.
        ASSERT_NE(Kalvora::AssetManager::LoadBundleLocal("luajit/game"), nullptr);
        loader.PruneLuaBundles();
        EXPECT_EQ(RefCount("luajit/game"), 1);
        Kalvora::AssetManager::UnloadAsseBundle("luajit/game");

        ClearLog();
        // The name has no table entry, so the read fails before any bundle is opened, and the
        // message shows the suffixed name rather than the key.
        EXPECT_FALSE(loader.ReadFile("ui/none"));
        EXPECT_EQ(ErrorLines(), std::vector<std::string>{
                                    "Load lua file failed: ui/none.lua.bytes, bundle is not existed."});
    }
    EXPECT_NE(&Kalvora::LuaFileReader::Current(), nullptr);
}

TEST_F(LoaderTest, MissingAssetInAKnownBundleIsOneErrorAndNoLeftReference) {
    // A lookup naming a script its bundle does not hold.
    ReplaceLookup("assets/game/luabundlejit/ghost.lua.bytes luajit/game\n");
    Ready();
    LuaBundleLoader loader;
    // The table accepts the ghost entry unchecked; the mismatch comes out only when the script is
    // read.
    loader.SetupLoadTable();
    ClearLog();
    EXPECT_FALSE(loader.ReadFile("ghost"));
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{
                                "Load lua file failed: ghost.lua.bytes, can not load asset fomr bundle."});
    // The bundle did open here, so the failing path has a reference to give back too.
    EXPECT_EQ(RefCount("luajit/game"), 0);
}

TEST_F(LoaderTest, WithoutLookupTheScanSkipsAnUnopenableBundleAndPruneGivesBackWhatItHeld) {
    BuildContent({{"main", "x = 1"}},
                 R"(, {"name": "luajit/broken", "prefix": "Assets/Game", "files": ["extra2/*"]})");
    // Taking lua_lookup out of the package forces the scan, and taking out luajit/broken gives
    // that scan a bundle the manifest lists but that can't be opened.
    Unpack({"lua_lookup", "luajit/broken"});
    Ready();
    LuaBundleLoader loader;
    ClearLog();
    loader.SetupLoadTable();
    EXPECT_EQ(CountLines("The bunlde luajit/broken is not existed."), 1u);
    EXPECT_FALSE(LogContains("SetupLoadTableByLookupFile"));
    EXPECT_EQ(loader.Lookup().at("assets/game/luabundlejit/main.lua.bytes"), "luajit/game");
    EXPECT_TRUE(loader.Lookup().count("assets/game/luabundlejit/kalvora.lua.bytes"));
    // The scanned bundles stay open on the loader's account, once each.
    EXPECT_EQ(RefCount("luajit/game"), 1);
    EXPECT_EQ(RefCount("luajit/kalvora"), 1);
    ASSERT_TRUE(loader.ReadFile("main"));
    // The read takes a reference of its own and returns it, so the count goes back to the scan's 1
    // and not to 0.
    EXPECT_EQ(RefCount("luajit/game"), 1);

    loader.PruneLuaBundles();
    EXPECT_EQ(RefCount("luajit/game"), 0);
    EXPECT_EQ(RefCount("luajit/kalvora"), 0);
    // A second prune has nothing left to give back.
    ASSERT_NE(Kalvora::AssetManager::LoadBundleLocal("luajit/game"), nullptr);
    // The loader must forget its bundles once pruned; otherwise this call would take away the
    // reference the test has just acquired.
    loader.PruneLuaBundles();
    EXPECT_EQ(RefCount("luajit/game"), 1);
}

TEST_F(LoaderTest, ScanWithoutManifestLogsAndKeepsTheTable) {
    Unpack({"lua_lookup"});
    Ready(false);
    LuaBundleLoader loader;
    ClearLog();
    // With neither a lookup nor a manifest there is no list of bundles to scan, so the call logs
    // and returns with the table still empty.
    loader.SetupLoadTable();
    EXPECT_TRUE(LogContains("SetupLoadTable failed: no asset bundle manifest."));
    EXPECT_TRUE(loader.Lookup().empty());
}

TEST_F(LoaderTest, LookupWithNoValidLineFallsBackToTheScan) {
    // One line has three parts and the other is empty, so parsing adds 0 entries. A lookup that
    // opens but yields nothing is treated like a missing one.
    ReplaceLookup("one two three\n\n");
    Ready();
    LuaBundleLoader loader;
    loader.SetupLoadTable();
    EXPECT_TRUE(LogContains("SetupLoadTableByLookupFile lookup count:0"));
    EXPECT_EQ(loader.Lookup().at("assets/game/luabundlejit/main.lua.bytes"), "luajit/game");
    // The fallback scan left its bundles open on the loader's account, so they are given back
    // before the test ends.
    loader.PruneLuaBundles();
}
