#include "engine/platform/PlayerActivity.h"
#include "engine/content/Paths.h"
#include "engine/content/TempFolder.h"
#include "engine/platform/JavaBridge.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class PlayerActivityTest : public ::testing::Test {
  protected:
    void SetUp() override {
        package.Put("file_list.txt", "AssetBundle/AssetBundle\nAssetBundle/ui-0a\n");
        package.Put("AssetBundle/version.txt", "1.0.7");
        package.Put("AssetBundle/ui-0a", "bundle");
        AppPaths::SetStreamingAssetsPath(package.Path());
        PlayerActivity::Reset();
    }
    void TearDown() override {
        PlayerActivity::Reset();
        JavaHost::Reset();
        AppPaths::Reset();
    }
    // The package's asset manager, reached as the framework reaches it.
    static JavaObjectRef AssetManager() {
        JavaObjectRef activity = JavaClass(kPlayerClass).GetStatic("currentActivity").AsObject();
        return activity ? activity->Call("getAssets").AsObject() : nullptr;
    }
    testing_content::TempFolder package;
};

// Reads a packed file through the stream: one read of "available" bytes, as the packed-text
// reader does, or a loop until the end.
std::string ReadOnce(const JavaObjectRef& assets, const std::string& path) {
    JavaObjectRef stream = assets->Call("open", path).AsObject();
    const int32_t n = stream->Call("available").AsInt();
    JavaByteArray buffer = NewJavaByteArray(size_t(n));
    const int32_t k = stream->Call("read", buffer).AsInt();
    stream->Call("close");
    return std::string(buffer->begin(), buffer->begin() + std::max(k, 0));
}

std::string ReadAll(const JavaObjectRef& assets, const std::string& path, int* reads) {
    JavaObjectRef stream = assets->Call("open", path).AsObject();
    JavaByteArray buffer = NewJavaByteArray(64);
    std::string out;
    *reads = 0;
    for (int32_t k; (k = stream->Call("read", buffer).AsInt()) != -1; ++*reads)
        out.append(buffer->begin(), buffer->begin() + k);
    stream->Call("close");
    return out;
}

} // namespace

TEST_F(PlayerActivityTest, ReadsAndListsThePackage) {
    JavaObjectRef assets = AssetManager();
    ASSERT_NE(assets, nullptr);
    EXPECT_EQ(ReadOnce(assets, "AssetBundle/version.txt"), "1.0.7");
    EXPECT_EQ(ReadOnce(assets, "file_list.txt"), "AssetBundle/AssetBundle\nAssetBundle/ui-0a\n");
    EXPECT_EQ(assets->Call("list", "").AsStringArray(),
              (std::vector<std::string>{"AssetBundle", "file_list.txt"}));
    EXPECT_EQ(assets->Call("list", "AssetBundle").AsStringArray(),
              (std::vector<std::string>{"ui-0a", "version.txt"}));
    EXPECT_TRUE(assets->Call("list", "nowhere").AsStringArray().empty());

    // A folder set on the stand-in wins over the package path.
    testing_content::TempFolder other;
    other.Put("x.txt", "other");
    PlayerActivity::SetPackageFolder(other.Path());
    EXPECT_EQ(ReadOnce(assets, "x.txt"), "other");
}

TEST_F(PlayerActivityTest, ShortReadsReportTheirCount) {
    PlayerActivity::SetMaxReadSize(2);
    JavaObjectRef assets = AssetManager();
    EXPECT_EQ(ReadOnce(assets, "AssetBundle/version.txt"), "1."); // one read gives what it gives
    int reads = 0;
    EXPECT_EQ(ReadAll(assets, "AssetBundle/version.txt", &reads), "1.0.7");
    EXPECT_EQ(reads, 3);

    JavaObjectRef stream = assets->Call("open", "AssetBundle/version.txt").AsObject();
    JavaByteArray buffer = NewJavaByteArray(8);
    EXPECT_EQ(stream->Call("read", buffer, 3, 2).AsInt(), 2);
    EXPECT_EQ(std::string(buffer->begin() + 3, buffer->begin() + 5), "1.");
    EXPECT_EQ(stream->Call("available").AsInt(), 3);
    EXPECT_THROW(stream->Call("read", buffer, 7, 2), JavaException);
    stream->Call("close");
    EXPECT_THROW(stream->Call("read", buffer), JavaException); // closed
}

TEST_F(PlayerActivityTest, MissingFilesUnsafePathsAndMissingObjects) {
    JavaObjectRef assets = AssetManager();
    for (const char* path : {"AssetBundle/none.txt", "../outside.txt", "AssetBundle/../../x", "/etc/hostname",
                             "", "AssetBundle"}) {
        SCOPED_TRACE(path);
        try {
            assets->Call("open", path);
            ADD_FAILURE() << "opened";
        } catch (const JavaException& e) {
            EXPECT_EQ(e.HostClass(), "java.io.FileNotFoundException");
        }
    }
    EXPECT_TRUE(assets->Call("list", "../").AsStringArray().empty());

    PlayerActivity::SetAssetManagerMissing(true);
    EXPECT_EQ(AssetManager(), nullptr);
    PlayerActivity::SetActivityMissing(true);
    EXPECT_TRUE(JavaClass(kPlayerClass).GetStatic("currentActivity").IsNull());
}

TEST_F(PlayerActivityTest, UiThreadTaskSetsWindowBrightness) {
    JavaObjectRef activity = JavaClass(kPlayerClass).GetStatic("currentActivity").AsObject();
    auto task = std::make_shared<JavaProxy>("java.lang.Runnable");
    task->On("run", [activity](const JavaArgs&) -> JavaValue {
        JavaObjectRef window = activity->Call("getWindow").AsObject();
        JavaObjectRef attributes = window->Call("getAttributes").AsObject();
        attributes->Set("screenBrightness", 0.75f);
        window->Call("setAttributes", attributes);
        return {};
    });
    EXPECT_EQ(activity->Call("getWindow")
                  .AsObject()
                  ->Call("getAttributes")
                  .AsObject()
                  ->Get("screenBrightness")
                  .AsFloat(),
              -1.0f);
    activity->Call("runOnUiThread", task);
    EXPECT_EQ(activity->Call("getWindow")
                  .AsObject()
                  ->Call("getAttributes")
                  .AsObject()
                  ->Get("screenBrightness")
                  .AsFloat(),
              0.75f);
}
