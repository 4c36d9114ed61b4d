/*
 * Checks how BundleCache turns a bundle name and hash into a file path, and how StreamingAssets
 * and BundleNames support it. The fixture supplies a cache folder and a package folder on disk; a
 * test fills them and then asks the cache for paths, versions or opened bundles. A lookup tries
 * the cache folder before the package, where file_list.txt decides what exists and the alias map
 * may swap the path that comes back. The last test needs no fixture, as it checks the name rules
 * and the URL encoding on plain strings.
 */
#include <gtest/gtest.h>

#include "AssetTestSupport.h"
#include "assets/BundleCache.h"
#include "assets/BundleNames.h"
#include "assets/StreamingAssets.h"

namespace {

using Kalvora::BundleCache;
using Kalvora::StreamingAssets;

// Both texts have the 32 hex digits of a 128-bit hash. The cache sees no age in them: "old" and
// "new" only tell which one a test asks for.
const std::string kOld = "0123456789abcdef0123456789abcdef";
const std::string kNew = "fedcba9876543210fedcba9876543210";

// Dereferences the parse result unchecked, so the text must be a valid hash.
engine::Hash128 H(const std::string& text) {
    return *engine::Hash128::Parse(text);
}

class BundleCacheTest : public kalvora::test::AssetsFixture {
  protected:
    // A package whose list holds: ui/main at the old hash, "ui/main-more" (another bundle)
    // listed before it, "both" at the new hash, and the unhashed manifest.
    std::unique_ptr<BundleCache> MakeCache() {
        // The list is on disk before the cache is constructed, so it does not matter when the
        // cache reads it. The order of entries counts: a search for the prefix "ui/main-" meets
        // ui/main-more first. The final line feed is wanted too, as another test checks the empty
        // entry it makes.
        WritePackage("file_list.txt", "AssetBundle/ui/main-more-" + kNew + "\nAssetBundle/ui/main-" + kOld +
                                          "\nAssetBundle/both-" + kNew + "\nAssetBundle/AssetBundle\n");
        return std::make_unique<BundleCache>();
    }
    // Entries in the list start with "AssetBundle/", so rel has to carry that folder as well.
    std::string Packed(const std::string& rel) const { return packageDir() + "/" + rel; }
};

TEST_F(BundleCacheTest, ResolutionTable) {
    auto cache = MakeCache();
    // The same name and hash are also in the package list, so the first row shows which place
    // wins.
    WriteFile(cacheDir() + "/both-" + kNew, MakeBundle("c"));
    // Neither this file nor the next may be taken for a version of ui/main. The row with checks
    // off proves it: both lie in the cache folder, yet the packed file is expected.
    WriteFile(cacheDir() + "/ui/main-" + kNew.substr(0, 31), MakeBundle("short")); // not a hash text
    WriteFile(cacheDir() + "/ui/.main-" + kNew, MakeBundle("temp"));               // a temporary file

    struct Case {
        const char* what;
        std::string name;
        std::string hash;
        bool ignoreHash;
        std::string expected;
    };
    // Example: ui/main is asked for at kNew while only kOld is packed. The exact lookup gives an
    // empty path, and the lookup that ignores hashes gives ui/main-0123..., not the ui/main-more
    // entry that is listed earlier and shares the prefix.
    const Case cases[] = {
        {"cache wins over package", "both", kNew, false, cacheDir() + "/both-" + kNew},
        {"packed exact version", "ui/main", kOld, false, Packed("AssetBundle/ui/main-" + kOld)},
        {"older packed version only", "ui/main", kNew, false, ""},
        {"older version with checks off", "ui/main", kNew, true, Packed("AssetBundle/ui/main-" + kOld)},
        {"another bundle's prefix", "ui/main-more", kOld, true, Packed("AssetBundle/ui/main-more-" + kNew)},
        {"unknown bundle", "nothing", kNew, true, ""},
        {"refused name", "../both", kNew, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string got = c.ignoreHash ? cache->ResolveBundlePathIgnoringHash(c.name, H(c.hash))
                                             : cache->ResolveBundlePath(c.name, H(c.hash));
        EXPECT_EQ(got, c.expected);
        // IsCached covers packed files as well: the "packed exact version" row has no file in the
        // cache folder and still expects true.
        if (!c.ignoreHash) {
            EXPECT_EQ(cache->IsCached(c.name, H(c.hash)), !c.expected.empty());
        }
    }
    // The overload without a hash looks for the bare name, which is how the manifest is listed.
    EXPECT_EQ(cache->ResolveBundlePath("AssetBundle"), Packed("AssetBundle/AssetBundle"));

    // A cached older version is found before a packed one while checks are off.
    WriteFile(cacheDir() + "/ui/main-" + kOld, MakeBundle("cached-old"));
    // The hash asked for is kNew, the cached file has kOld, and the package holds kOld too; the
    // cache folder still comes first.
    EXPECT_EQ(cache->ResolveBundlePathIgnoringHash("ui/main", H(kNew)), cacheDir() + "/ui/main-" + kOld);
    // The prefix search itself stays a plain prefix search.
    EXPECT_EQ(cache->FindPackedByPrefix("AssetBundle\\ui/main-"), "AssetBundle/ui/main-more-" + kNew);
}

TEST_F(BundleCacheTest, FileListAndAliasMap) {
    auto cache = MakeCache();
    EXPECT_TRUE(cache->IsPacked("")) << "the final line feed gives one empty entry";
    // Backslashes in a query match the slashes of the list, but letter case has to agree, as the
    // next check shows.
    EXPECT_TRUE(cache->IsPacked("AssetBundle\\both-" + kNew));
    EXPECT_FALSE(cache->IsPacked("assetbundle/both-" + kNew));

    // Two lines are good pairs. "broken  two" has two spaces and is refused, "alone" has no second
    // part, and the blank line is reported with empty text. The line feed at the very end adds no
    // fourth error. The first line ends in a carriage return, which must not stay in the target
    // path checked below.
    WritePackage("AssetBundle/res_alias_path_map.txt",
                 "ui/main-" + kOld + " shared/main.bin\r\nbroken  two\nalone\n\nboth-" + kNew + " x\n");
    cache->AliasMap().LoadAliasResPathMap();
    const std::string mapFile = packageDir() + "/AssetBundle/res_alias_path_map.txt";
    const std::vector<std::string> expected = {
        "[LoadAliasResPathMap] start load " + mapFile, "[LoadAliasResPathMap] error broken  two",
        "[LoadAliasResPathMap] error alone",           "[LoadAliasResPathMap] error ",
        "[LoadAliasResPathMap] load succ, count: 2",
    };
    // The whole log is compared, so the order of messages counts. The three error lines show up
    // both here and in ErrorLines.
    EXPECT_EQ(LogLines(), expected);
    EXPECT_EQ(ErrorLines().size(), 3u);
    // The file's lines leave out "AssetBundle/", while the resolved path has it on the target.
    EXPECT_EQ(cache->ResolveBundlePath("ui/main", H(kOld)), Packed("AssetBundle/shared/main.bin"));
    // A path without an alias comes back as itself, with its slashes made uniform.
    EXPECT_EQ(cache->AliasMap().GetAliasResPath("AssetBundle\\other"), "AssetBundle/other");
    EXPECT_TRUE(cache->IsPacked("AssetBundle/ui/main-" + kOld)) << "the listed path is still what is tested";

    // A caller's table is used as it is, not copied.
    auto table = std::make_shared<Kalvora::AliasTable>();
    cache->AliasMap().SetResAliasPathMap(table);
    // The new table is empty, so the alias loaded from the file no longer applies. Setting a table
    // replaces the old one and does not merge the two.
    EXPECT_EQ(cache->ResolveBundlePath("ui/main", H(kOld)), Packed("AssetBundle/ui/main-" + kOld));
    (*table)["AssetBundle/ui/main-" + kOld] = "AssetBundle/late.bin";
    // The entry was added after the table was handed over. Keys and values in such a table carry
    // the "AssetBundle/" prefix, unlike the lines of the map file.
    EXPECT_EQ(cache->ResolveBundlePath("ui/main", H(kOld)), Packed("AssetBundle/late.bin"));
}

TEST_F(BundleCacheTest, PackageReadsThroughTheBridge) {
    std::string content(10000, 'a');
    // Bytes above 0x7F are not ASCII. Each one becomes a single '?', so the text keeps the length
    // of the file.
    content[5] = '\xC3';
    content[9999] = '\x80';
    WritePackage("AssetBundle/data.txt", content);
    // With at most 333 bytes a read, 10000 bytes need 31 reads: 30 full ones give 9990 and the
    // last gives 10. The marked byte at index 9999 is therefore in the final short read.
    engine::PlayerActivity::SetMaxReadSize(333);
    const std::string text = StreamingAssets::ReadAllText("AssetBundle/data.txt");
    ASSERT_EQ(text.size(), content.size()) << "short reads lost data";
    EXPECT_EQ(text[5], '?');
    EXPECT_EQ(text[9999], '?');
    EXPECT_EQ(text.substr(0, 5), "aaaaa");

    WritePackage("file_list.txt", "x\n");
    EXPECT_TRUE(StreamingAssets::Existed("file_list.txt")) << "the package root lists with the empty folder";
    EXPECT_TRUE(StreamingAssets::Existed("AssetBundle/data.txt"));
    EXPECT_FALSE(StreamingAssets::Existed("AssetBundle/none.txt"));
    // Reading a file that is not there throws, whereas Existed answers false for one.
    EXPECT_THROW(StreamingAssets::ReadAllText("missing.txt"), engine::JavaException);
}

TEST_F(BundleCacheTest, MissingActivityIsReported) {
    engine::PlayerActivity::SetActivityMissing(true);
    EXPECT_ANY_THROW(StreamingAssets::ReadAllText("file_list.txt"));
    EXPECT_TRUE(LogContains("Can not get method: currentActivity"));
    // Reset stands between the two halves so that nothing kept from the first read decides the
    // second. The activity is then present, and the read gets as far as the asset manager before
    // it fails.
    StreamingAssets::Reset();
    engine::PlayerActivity::SetActivityMissing(false);
    engine::PlayerActivity::SetAssetManagerMissing(true);
    EXPECT_ANY_THROW(StreamingAssets::ReadAllText("file_list.txt"));
    EXPECT_TRUE(LogContains("Can not get assetManager."));
}

TEST_F(BundleCacheTest, VersionFileAndCacheFolder) {
    auto cache = MakeCache();
    WritePackage("AssetBundle/version.txt", "1.0.7\n");
    // The text comes back untrimmed, with its line feed.
    EXPECT_EQ(cache->ReadVersion(), "1.0.7\n");
    // The new version goes to the cache folder, and from then on that copy hides the packaged one.
    ASSERT_TRUE(cache->WriteVersion("1.0.8"));
    EXPECT_EQ(cache->ReadVersion(), "1.0.8");

    const std::string folder = cache->CacheFolder();
    EXPECT_EQ(folder, cacheDir());
    cache->DeleteCacheFolder();
    EXPECT_EQ(cache->CacheFolder(), folder);
    EXPECT_FALSE(engine::Files::DirectoryExists(folder)) << "a later read does not recreate it";
    // With the cached copy gone, the packaged version shows again.
    EXPECT_EQ(cache->ReadVersion(), "1.0.7\n");
    EXPECT_TRUE(cache->WriteVersion("2.0")) << "writing after a clear makes the folder again";
    EXPECT_EQ(cache->ReadVersion(), "2.0");

    // The two paths differ: a/b-0123... for the hashed bundle and plain a/b for the file without a
    // hash. Each has its own delete call.
    WriteFile(cache->GetCachedBundlePath("a/b", H(kOld)), MakeBundle("x"));
    WriteFile(cache->GetCacheFilePath("a/b"), MakeBundle("y"));
    cache->DeleteCachedBundle("a/b", H(kOld));
    EXPECT_FALSE(engine::Files::FileExists(cacheDir() + "/a/b-" + kOld));
    cache->DeleteCacheFile("a/b");
    EXPECT_FALSE(engine::Files::FileExists(cacheDir() + "/a/b"));
}

TEST_F(BundleCacheTest, OpensFromCacheAndPackage) {
    auto bytes = MakeBundle("packed");
    // The listed name carries the real digest of the bytes, so name and content agree when the
    // bundle is opened.
    const std::string hash = HashOf(bytes).ToString();
    WritePackage("file_list.txt", "AssetBundle/p-" + hash + "\n");
    WriteFile(packageDir() + "/AssetBundle/p-" + hash, bytes);
    BundleCache cache;
    auto bundle = cache.OpenBundle("p", HashOf(bytes), false);
    ASSERT_TRUE(bundle);
    EXPECT_TRUE(bundle->Contains("packed.txt"));
    // The same file is opened again below, and a bundle that is still open would stand in the way
    // of that.
    bundle->Unload(true);
    // A bundle found nowhere gives null, here even with hash checks off, and the asynchronous form
    // gives no request at all.
    EXPECT_FALSE(cache.OpenBundle("q", HashOf(bytes), true));
    EXPECT_FALSE(cache.OpenBundleAsync("q"));
    auto request = cache.OpenBundleAsync("p", HashOf(bytes), false);
    ASSERT_TRUE(request);
    // The request finishes over frames, so the test has to step them before it reads the bundle.
    ASSERT_TRUE(StepUntil([&] { return request->isDone(); }));
    EXPECT_TRUE(request->assetBundle());
}

TEST(BundleNamesTest, RefusedAndEncoded) {
    // "C:x" is refused because one letter before a colon reads as a drive, while "ab:c" below
    // passes. Dots are refused only when "." or ".." is a whole segment, so "...x" passes.
    for (const char* bad :
         {"", "/abs", "a\\b", "c:/x", "C:x", "a//b", "a/./b", "../x", "a/..", "a/", ".", "a\nb"})
        EXPECT_FALSE(Kalvora::BundleNames::IsSafe(bad)) << bad;
    for (const char* good : {"ui/main", "luajit/a.b", "AssetBundle", "a-b_c~d", "ab:c", "...x"})
        EXPECT_TRUE(Kalvora::BundleNames::IsSafe(good)) << good;
    // A slash separates folders in a path and is kept; in a query value it is encoded as %2F.
    EXPECT_EQ(Kalvora::BundleNames::EncodePath("ui/main menu#1?%"), "ui/main%20menu%231%3F%25");
    EXPECT_EQ(Kalvora::BundleNames::EncodeQuery("1.0/2 3"), "1.0%2F2%203");
}

} // namespace
