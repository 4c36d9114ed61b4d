// First-start extraction with archives made here: the list format, the frame passes, the
// marker, failures that write nothing unsafe or partial, progress and the overlay.
#include <gtest/gtest.h>

#include <filesystem>

#include "assets/LoadRawImageURL.h"
#include "assets/UnzipAssetBundle.h"
#include "assets/loaders/LoadersTestSupport.h"
#include "engine/content/BundleFile.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "support/ZipMaker.h"

namespace {

namespace fs = std::filesystem;
using kalvora::test::MakeZip;
using kalvora::test::ZipEntrySpec;

// Builds archives and a list in the package folder, runs the extraction frame by frame and checks
// which files reach the cache. Start reads the list, makes the folders and queues the archives;
// each frame then unpacks up to two. Success writes a marker file and calls back, and that marker
// makes later starts finish at once, so tests that run several rounds clear the cache first. The
// last tests cover the overlay that shows the progress, alone and then driven by an extraction.
class UnzipTest : public kalvora::test::AssetsFixture {
  protected:
    void Zip(const std::string& name, const std::vector<ZipEntrySpec>& entries, bool compress = true) {
        // MakeZip returns an empty text on success. A failed assertion here leaves only this
        // helper, and the test itself goes on.
        ASSERT_EQ(MakeZip(packageDir() + "/" + name, entries, compress), "");
    }
    std::string Read(const std::string& relative) const {
        auto text = engine::Files::ReadAllText(cacheDir() + "/" + relative);
        return text ? *text : std::string("<missing>");
    }
    bool Marked() const { return fs::exists(cacheDir() + "/unziped.txt"); }
    int Count(const std::string& fragment) const {
        int n = 0;
        for (const auto& l : LogLines())
            n += l.find(fragment) != std::string::npos;
        return n;
    }
    // Every regular file under `dir`, relative to it.
    static std::vector<std::string> FilesUnder(const std::string& dir) {
        std::vector<std::string> out;
        // Iterating over a folder that does not exist would throw, so that case counts as no
        // files. The result is sorted because directory order is unspecified.
        if (!fs::exists(dir)) return out;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file()) out.push_back(fs::relative(e.path(), dir).string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(UnzipTest, TheListKeepsLinesOfExactlyTwoPiecesInFirstAppearanceOrder) {
    // Lines are split at every single space, so the trailing space after d.zip and the double
    // space after f.zip each add an empty third piece and the line is dropped. Only the line feed
    // ends a line, so the carriage return stays in the path of e.zip. The second a.zip line adds
    // to the first one's paths.
    WritePackage("zip_list.txt", "a.zip AssetBundle/x/y.bundle\n"
                                 "b.zip\n"
                                 "c.zip AssetBundle/p AssetBundle/q\n"
                                 "d.zip AssetBundle/z.bundle \n"
                                 "\n"
                                 "f.zip  AssetBundle/t\n"
                                 "e.zip AssetBundle/r/s.bundle\r\n"
                                 "a.zip AssetBundle/x/AssetBundle/w.bundle\n");
    UnzipAssetBundle unzip;
    unzip.Start({});
    EXPECT_EQ(std::vector<std::string>(unzip.Queue().begin(), unzip.Queue().end()),
              (std::vector<std::string>{"a.zip", "e.zip"}));
    ASSERT_NE(unzip.Paths("a.zip"), nullptr);
    // "AssetBundle/" is removed wherever it stands: "AssetBundle/x/AssetBundle/w.bundle" becomes
    // "x/w.bundle".
    EXPECT_EQ(*unzip.Paths("a.zip"), (std::vector<std::string>{"x/y.bundle", "x/w.bundle"}));
    EXPECT_EQ(*unzip.Paths("e.zip"), (std::vector<std::string>{"r/s.bundle\r"}));
    // The folders are there straight after Start, before any frame has run. None of the listed
    // archives exists, which does not matter because Dispose ends the work before a frame could
    // open one.
    EXPECT_TRUE(fs::is_directory(cacheDir() + "/x"));
    EXPECT_TRUE(fs::is_directory(cacheDir() + "/r"));
    EXPECT_TRUE(unzip.IsExtracting());
    unzip.Dispose();
    EXPECT_FALSE(unzip.IsExtracting());
}

TEST_F(UnzipTest, TheMarkerOrAnEmptyListFinishesAtOnceAndAMissingListRaises) {
    WriteText(cacheDir() + "/unziped.txt", "1");
    int called = 0;
    UnzipAssetBundle unzip;
    unzip.Start([&] { ++called; }); // no list in the package: it is not read
    EXPECT_EQ(called, 1);

    fs::remove(cacheDir() + "/unziped.txt");
    // The exception leaves Start before the callback, so the count is still 1 here and reaches 2
    // only with the next start.
    EXPECT_ANY_THROW(unzip.Start([&] { ++called; }));
    // Neither line has two pieces, so nothing is queued and the callback runs inside Start.
    WritePackage("zip_list.txt", "only-one-piece\n\n");
    unzip.Start([&] { ++called; });
    EXPECT_EQ(called, 2);
    EXPECT_FALSE(unzip.IsExtracting());
}

TEST_F(UnzipTest, TwoArchivesAFrameThenSuccessWithMarkerAndCallback) {
    struct Row {
        int archives;
        int successFrame;
    };
    // A frame that unpacks its full two archives does not finish; the one that comes up short
    // does. Three archives take 2 + 1 and end in frame 2, two take 2 + 0 and also end in frame 2,
    // and one ends in frame 1.
    for (const Row row : {Row{3, 2}, Row{2, 2}, Row{1, 1}}) {
        SCOPED_TRACE(row.archives);
        // The marker left by the previous row would make Start finish at once.
        fs::remove_all(cacheDir());
        std::string list;
        for (int i = 0; i < row.archives; ++i) {
            const std::string n = std::to_string(i);
            Zip(n + ".zip", {{"AssetBundle/x" + n + "/y.bundle", "bytes" + n}, {"AssetBundle/top" + n, "t"}});
            list += n + ".zip AssetBundle/x" + n + "/y.bundle\n" + n + ".zip AssetBundle/top" + n + "\n";
        }
        WritePackage("zip_list.txt", list);
        int called = 0;
        UnzipAssetBundle unzip;
        unzip.Start([&] { ++called; });
        for (int frame = 1; frame <= row.successFrame; ++frame) {
            Step();
            // With three archives this is 2 after frame 1 and 3 after frame 2, so the check reads
            // the last archive that should be out by then.
            const int extracted = std::min(row.archives, 2 * frame);
            EXPECT_EQ(Read("x" + std::to_string(extracted - 1) + "/y.bundle"),
                      "bytes" + std::to_string(extracted - 1));
            EXPECT_EQ(Marked(), frame == row.successFrame) << "frame " << frame;
            EXPECT_EQ(called, frame == row.successFrame ? 1 : 0) << "frame " << frame;
        }
        // The marker holds the number of archives, not of list lines, of which there are two for
        // each archive.
        EXPECT_EQ(Read("unziped.txt"), std::to_string(row.archives));
        EXPECT_EQ(Read("top0"), "t");
        EXPECT_FALSE(unzip.IsExtracting());
        Step(2);
        EXPECT_EQ(called, 1);
        // Every later start finishes at once.
        unzip.Start([&] { ++called; });
        EXPECT_EQ(called, 2);
    }
}

TEST_F(UnzipTest, AFailingArchiveStopsWithNoMarkerNoCallbackAndNoPartialFile) {
    const std::string damaged = "these bytes will not pass their checksum";
    // Stored without compression so that the text can be found and damaged inside the archive; its
    // checksum then no longer fits. The good entry stands before it and is already written when
    // the failure comes.
    Zip("a.zip", {{"AssetBundle/x/1.bundle", "good"}, {"AssetBundle/x/2.bundle", damaged}}, false);
    ASSERT_TRUE(kalvora::test::DamageStoredContent(packageDir() + "/a.zip", damaged));
    Zip("b.zip", {{"AssetBundle/x/3.bundle", "never"}});
    WritePackage("zip_list.txt", "a.zip AssetBundle/x/1.bundle\nb.zip AssetBundle/x/3.bundle\n");
    int called = 0;
    UnzipAssetBundle unzip;
    unzip.Start([&] { ++called; });
    // More frames than two archives need: a single failure line shows that there is no second try,
    // and the missing 3.bundle shows that b.zip was not unpacked after the failure.
    Step(3);
    EXPECT_EQ(Count("[UnZipAllFile] unzip fail a.zip"), 1);
    EXPECT_FALSE(unzip.IsExtracting());
    EXPECT_FALSE(Marked());
    EXPECT_EQ(called, 0);
    // The entry that failed left nothing, not even its temporary file.
    EXPECT_EQ(FilesUnder(cacheDir()), (std::vector<std::string>{"x/1.bundle"}));
}

TEST_F(UnzipTest, EntryNamesThatLeaveTheCacheFailTheirArchiveAndWriteNothingOutside) {
    const std::string outside = persistentDir() + "/outside";
    fs::create_directories(outside);
    const std::string absolute = outside + "/abs.bundle";
    // The names climb at the start, are absolute, climb after going down, climb once the prefix is
    // removed ("AssetBundle/../../x.bundle" leaves "../../x.bundle"), or use backslashes.
    for (const std::string& name :
         {std::string("../x.bundle"), absolute, std::string("a/../../x.bundle"),
          std::string("AssetBundle/../../x.bundle"), std::string("sub\\..\\..\\x.bundle")}) {
        SCOPED_TRACE(name);
        fs::remove_all(cacheDir());
        ClearLog();
        Zip("evil.zip", {{"AssetBundle/ok.bundle", "fine"}, {name, "escaped"}});
        // The list names only the harmless entry, so the bad name has to be noticed while the
        // archive's own entries are read.
        WritePackage("zip_list.txt", "evil.zip AssetBundle/ok.bundle\n");
        UnzipAssetBundle unzip;
        unzip.Start({});
        Step(2);
        EXPECT_EQ(Count("[UnZipAllFile] unzip fail evil.zip"), 1);
        EXPECT_FALSE(Marked());
        EXPECT_TRUE(FilesUnder(outside).empty());
        // The names climb one or two levels, so the persistent folder and its parent are both
        // looked at.
        EXPECT_FALSE(fs::exists(persistentDir() + "/x.bundle"));
        EXPECT_FALSE(fs::exists(fs::path(persistentDir()).parent_path() / "x.bundle"));
    }

    // A list line of that kind is skipped with an error line; the rest goes on.
    fs::remove_all(cacheDir());
    ClearLog();
    Zip("good.zip", {{"AssetBundle/ok.bundle", "fine"}});
    // Without its prefix the first path is "../outside/d/x.bundle". Start makes folders for listed
    // paths, so the line has to be dropped before that, or "d" would appear outside the cache.
    WritePackage("zip_list.txt",
                 "good.zip AssetBundle/../outside/d/x.bundle\ngood.zip AssetBundle/ok.bundle\n");
    int called = 0;
    UnzipAssetBundle unzip;
    unzip.Start([&] { ++called; });
    EXPECT_EQ(Count("zip_list.txt line skipped"), 1);
    EXPECT_FALSE(fs::exists(outside + "/d"));
    Step(2);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(Read("ok.bundle"), "fine");
}

TEST_F(UnzipTest, ProgressRoundsHalvesToEven) {
    struct Row {
        int cur, max, percent;
    };
    // Halves go to the even neighbour: 1/8 is 12.5 and gives 12, 3/8 is 37.5 and gives 38, 5/8 is
    // 62.5 and gives 62. A maximum of zero or less gives 0, so nothing is divided by it.
    for (const Row row : {Row{0, 100, 0}, Row{1, 3, 33}, Row{2, 3, 67}, Row{3, 3, 100}, Row{1, 8, 12},
                          Row{3, 8, 38}, Row{5, 8, 62}, Row{0, 0, 0}, Row{1, 0, 0}, Row{1, -2, 0}})
        EXPECT_EQ(UnzipAssetBundleView::Percent(row.cur, row.max), row.percent) << row.cur << "/" << row.max;
}

// Adds the overlay's two assets, a background picture and a font bundle, which a test writes only
// when it wants them found.
class UnzipViewTest : public UnzipTest {
  protected:
    void WriteOverlayAssets() {
        WriteFile(packageDir() + "/AgentAssets/loading_bg.png", kalvora::test::Png(4, 2));
        engine::BundleWriter writer;
        writer.Add(".bundleinfo", "BundleInfo", R"({"name": "zipttf", "dependencies": [], "scenes": {}})");
        writer.Add("SIMHEI", "Font",
                   R"({"kalvora": "asset", "version": 1, "type": "Font", "fields": {"fontSize": 20}})");
        ASSERT_TRUE(writer.WriteToFile(packageDir() + "/AgentAssets/zipttf"));
    }
    // Null for a transform of another type; the callers use the result at once, so they pass only
    // UI objects.
    static engine::RectTransform* Rect(engine::GameObject* go) {
        return dynamic_cast<engine::RectTransform*>(go->transform());
    }
};

TEST_F(UnzipViewTest, TheOverlayIsBuiltUnderUILayerAndShowsProgress) {
    WriteOverlayAssets();
    // The layer has to exist before Open, which looks for it and hangs the overlay under it.
    auto* layer = engine::CreateUIObject("UILayer");
    UnzipAssetBundleView view;
    view.Open();
    auto* root = view.View();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "UnzaipAssetView");
    EXPECT_EQ(root->transform()->parent(), layer->transform());
    EXPECT_EQ(Rect(root)->anchorMin(), engine::Vector2(0, 0));
    EXPECT_EQ(Rect(root)->anchorMax(), engine::Vector2(1, 1));
    EXPECT_EQ(Rect(root)->offsetMax(), engine::Vector2(0, 0));

    auto* background = root->transform()->Find("background");
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(Rect(background->gameObject())->anchorMax(), engine::Vector2(1, 1));
    auto* picture = background->GetComponent<engine::RawImage>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(background->GetComponent<Kalvora::LoadRawImageURL>()->URL(),
              packageDir() + "/AgentAssets/loading_bg.png");
    // No frame has run since Open, so the background file was read and shown within that call.
    ASSERT_NE(picture->texture(), nullptr);

    auto* progress = root->transform()->Find("ProgressTxt");
    ASSERT_NE(progress, nullptr);
    // Both anchors are the same point, so the text does not stretch with its parent and sizeDelta
    // is its whole size.
    EXPECT_EQ(Rect(progress->gameObject())->anchorMin(), engine::Vector2(0.5f, 0.05f));
    EXPECT_EQ(Rect(progress->gameObject())->anchorMax(), engine::Vector2(0.5f, 0.05f));
    EXPECT_EQ(Rect(progress->gameObject())->sizeDelta(), engine::Vector2(700, 100));
    auto* text = view.ProgressText();
    ASSERT_EQ(text, progress->GetComponent<engine::Text>());
    EXPECT_EQ(text->fontSize(), 24);
    EXPECT_EQ(text->alignment(), engine::TextAnchor::MiddleCenter);
    ASSERT_NE(text->font(), nullptr);
    EXPECT_EQ(text->font()->name(), "simhei"); // bundle paths are kept in lower case
    EXPECT_TRUE(ErrorLines().empty()) << testing::PrintToString(ErrorLines());

    view.SetProgress(3, 8);
    EXPECT_EQ(text->text(), "首次解压资源，请稍等【38%】（不消耗流量）");
    view.Open(); // already open: nothing new
    EXPECT_EQ(layer->transform()->childCount(), 1);
    view.Close();
    // The closed overlay is counted only after a frame, when its destruction has taken effect.
    Step();
    EXPECT_EQ(layer->transform()->childCount(), 0);
    EXPECT_EQ(view.View(), nullptr);
    view.SetProgress(1, 2); // without the text: nothing
}

TEST_F(UnzipViewTest, MissingPictureOrFontGiveOneLineEachAndNoLayerShowsNothing) {
    UnzipAssetBundleView view;
    // With no layer nothing is built and no error is logged, as the total of two error lines at
    // the end shows. The same view can then be opened again once the layer exists.
    view.Open();
    EXPECT_EQ(view.View(), nullptr);

    engine::CreateUIObject("UILayer");
    view.Open();
    ASSERT_NE(view.View(), nullptr);
    EXPECT_EQ(Count("unzip bg not found:" + packageDir() + "/AgentAssets/loading_bg.png"), 1);
    EXPECT_EQ(Count("unzip font not found :" + packageDir() + "/AgentAssets/zipttf"), 1);
    EXPECT_EQ(ErrorLines().size(), 2u) << testing::PrintToString(ErrorLines());
    // The missing font costs only the font: the text component is still made, so progress can be
    // set.
    ASSERT_NE(view.ProgressText(), nullptr);
}

TEST_F(UnzipViewTest, ExtractionOpensTheOverlayAndClosesItOnSuccessOnly) {
    WriteOverlayAssets();
    auto* layer = engine::CreateUIObject("UILayer");
    Zip("a.zip", {{"AssetBundle/a.bundle", "a"}});
    Zip("b.zip", {{"AssetBundle/b.bundle", "b"}});
    Zip("c.zip", {{"AssetBundle/c.bundle", "c"}});
    WritePackage("zip_list.txt",
                 "a.zip AssetBundle/a.bundle\nb.zip AssetBundle/b.bundle\nc.zip AssetBundle/c.bundle\n");
    UnzipAssetBundle unzip;
    unzip.Start({});
    ASSERT_NE(unzip.View().ProgressText(), nullptr);
    EXPECT_EQ(unzip.View().ProgressText()->text(), "首次解压资源，请稍等【0%】（不消耗流量）");
    Step();
    // Two of three archives are out after the first frame: 66.7 rounds to 67.
    EXPECT_EQ(unzip.View().ProgressText()->text(), "首次解压资源，请稍等【67%】（不消耗流量）");
    // The first of these frames unpacks the third archive and closes the overlay; the second lets
    // its destruction take effect before the children are counted.
    Step(2);
    EXPECT_EQ(unzip.View().View(), nullptr);
    EXPECT_EQ(layer->transform()->childCount(), 0);

    // A failure leaves it open.
    fs::remove(cacheDir() + "/unziped.txt");
    fs::remove(packageDir() + "/b.zip");
    UnzipAssetBundle failing;
    failing.Start({});
    Step(2);
    ASSERT_NE(failing.View().ProgressText(), nullptr);
    // Two of three archives are counted although b.zip cannot be opened, and the text stays there
    // because nothing closes the overlay after a failure.
    EXPECT_EQ(failing.View().ProgressText()->text(), "首次解压资源，请稍等【67%】（不消耗流量）");
    EXPECT_EQ(layer->transform()->childCount(), 1);
}

} // namespace
