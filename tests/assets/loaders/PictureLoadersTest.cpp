// Pictures from files and addresses: LoadRawImageURL, RawImageExtensions and the size table.
#include <gtest/gtest.h>

#include "assets/AssetManager.h"
#include "assets/LoadRawImageURL.h"
#include "assets/RawImageExtensions.h"
#include "assets/RawImageOrignalSizeCfg.h"
#include "assets/RuntimeAssetHelper.h"
#include "assets/loaders/LoadersTestSupport.h"
#include "engine/http/WebRequest.h"
#include "engine/scene/Transform.h"
#include "engine/support/Errors.h"
#include "engine/ui/RatioFitter.h"
#include "support_http/HttpTestServer.h"

namespace {

using Kalvora::LoadRawImageURL;
using kalvora::test::Jpg;
using kalvora::test::LoadersFixture;
using kalvora::test::Png;

// Drives picture loading through real frames and checks what a raw image shows, what is destroyed
// and what is logged. Pictures are encoded in memory, then written under the persistent folder or
// served by a local HTTP server that starts on first use. Local files given to SetURL are checked
// straight after the call, while LoadSprite and downloads are stepped until they finish. The last
// two tests need no raw image: one covers the table of picture sizes, the other the helper that
// writes downloads, makes folders and formats integers.
class PictureLoadersTest : public LoadersFixture {
  protected:
    void TearDown() override {
        // The server exists only if the test called Server(), and it stops before the base class
        // takes down the rest.
        if (server_) server_->Stop();
        LoadersFixture::TearDown();
    }
    engine::test::HttpTestServer& Server() {
        // Made on first use, so tests that read only local files never start a server; later calls
        // return the same one with its hit counts intact.
        if (!server_) {
            server_ = std::make_unique<engine::test::HttpTestServer>();
            server_->Start();
        }
        return *server_;
    }
    LoadRawImageURL* MakeUrlLoader(engine::RawImage*& image) {
        // The image pointer is an out parameter, and the loader goes on the same game object as
        // that raw image.
        image = MakeImage();
        return image->gameObject()->AddComponent<LoadRawImageURL>();
    }
    // Steps until no transfer runs and the tasks that waited on them had a frame.
    bool SettleDownloads() {
        // The result is kept before the extra frames, so a wait that ran out still reaches the
        // caller's ASSERT_TRUE.
        const bool ok = StepFor([] { return engine::WebRequest::ActiveTransfers() == 0; });
        Step(3);
        return ok;
    }
    std::unique_ptr<engine::test::HttpTestServer> server_;
};

TEST_F(PictureLoadersTest, LocalFilesDecodeByTheirBytesAndFitTheRawImage) {
    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;
        engine::TextureFormat format;
        int w, h;
    };
    // The two sizes are mirror images, so swapped sides would show: 4 x 2 must give the ratio 2.0
    // and 2 x 4 the ratio 0.5. The PNG keeps its alpha format and the JPEG has none.
    const Row rows[] = {{"wide.png", Png(4, 2), engine::TextureFormat::RGBA32, 4, 2},
                        {"tall.jpg", Jpg(2, 4), engine::TextureFormat::RGB24, 2, 4}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        engine::RawImage* image = nullptr;
        auto* loader = MakeUrlLoader(image);
        auto* fitter = image->gameObject()->AddComponent<engine::AspectRatioFitter>();
        // Both flags are set before SetURL because size and ratio are checked for the texture that
        // call brings in.
        loader->SetAutoFitNativeSize(true);
        loader->SetAutoUpdateAspectRatio(true);
        EXPECT_FALSE(image->enabled()) << "no url: disabled when enabled";
        loader->SetURL(WritePicture(row.name, row.bytes));
        // No frame is stepped after SetURL, so a local file has to be read, decoded and shown
        // within the call. The cast also gives null for a texture of another type, which the
        // assertion below stops on.
        auto* texture = dynamic_cast<engine::Texture2D*>(image->texture());
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->format(), row.format);
        EXPECT_EQ(texture->width(), row.w);
        EXPECT_EQ(texture->wrapMode, engine::TextureWrapMode::Clamp);
        EXPECT_TRUE(image->enabled());
        EXPECT_EQ(dynamic_cast<engine::RectTransform*>(image->transform())->sizeDelta(),
                  engine::Vector2(float(row.w), float(row.h)));
        EXPECT_FLOAT_EQ(fitter->aspectRatio(), float(row.w) / float(row.h));
    }
}

TEST_F(PictureLoadersTest, BadFilesClearThePictureAndAMissingOneRaisesToTheCaller) {
    engine::RawImage* image = nullptr;
    auto* loader = MakeUrlLoader(image);
    loader->SetURL(WritePicture("a.png", Png(4, 2)));
    // Kept past its replacement so that its destroyed state can still be asked for afterwards.
    auto first = loader->MadeTexture();
    ASSERT_NE(first, nullptr);

    // A replaced picture that this component made is destroyed.
    loader->SetURL(WritePicture("b.png", Png(2, 2)));
    // A frame runs before the check, which leaves room for destruction that takes effect only at
    // the end of a frame.
    Step();
    EXPECT_TRUE(first->IsDestroyed());
    auto second = loader->MadeTexture();

    // A file that exists but holds no picture raises nothing: the raw image is cleared and
    // disabled within the call, and the texture made before it is destroyed as in any replacement.
    loader->SetURL(WritePicture("text.png", {'n', 'o', 'p', 'e', '!'}));
    EXPECT_EQ(image->texture(), nullptr);
    EXPECT_FALSE(image->enabled());
    Step();
    EXPECT_TRUE(second->IsDestroyed());

    // Unlike bytes that cannot be decoded, a file that cannot be read at all comes out of SetURL
    // as an exception.
    EXPECT_THROW(loader->SetURL(persistentDir() + "/pics/missing.png"), engine::IOException);

    // Destroying the component destroys what it shows.
    loader->SetURL(WritePicture("c.png", Png(2, 2)));
    auto last = loader->MadeTexture();
    // Only the component is destroyed, not its game object, so the raw image is still there to be
    // asked for its texture.
    engine::Object::Destroy(loader);
    Step();
    EXPECT_EQ(image->texture(), nullptr);
    EXPECT_TRUE(last->IsDestroyed());
}

TEST_F(PictureLoadersTest, AddressesDownloadOnceAndOnlyTheNewestIsShown) {
    auto& server = Server();
    server.Serve("/wide.png", Png(4, 2), "image/png");
    server.Serve("/tall.png", Png(2, 4), "image/png");
    engine::RawImage* image = nullptr;
    auto* loader = MakeUrlLoader(image);

    loader->SetURL(server.Url("/wide.png"));
    ASSERT_TRUE(StepFor([&] { return image->texture() != nullptr; }));
    EXPECT_EQ(image->texture()->width(), 4);
    // The address already shown is not fetched again and the empty text fetches nothing, so the
    // hit count below stays at 1.
    loader->SetURL(server.Url("/wide.png"));
    loader->SetURL("");
    ASSERT_TRUE(SettleDownloads());
    EXPECT_EQ(server.Hits("/wide.png"), 1);
    ASSERT_NE(image->texture(), nullptr) << "the empty text keeps the picture";

    // Changed while the first download runs: the late answer is dropped.
    server.SetFault("/wide.png", engine::test::HttpFault::Delay(std::chrono::milliseconds(300)));
    // The first answer is held back 300 ms, so the second address is set while it is still due.
    // Two hits on wide.png, one from before and one from here, show that the replaced request did
    // reach the server, and the size 2 x 4 shows that tall.png won.
    loader->SetURL(server.Url("/wide.png"));
    loader->SetURL(server.Url("/tall.png"));
    ASSERT_TRUE(SettleDownloads());
    EXPECT_EQ(server.Hits("/wide.png"), 2);
    ASSERT_NE(image->texture(), nullptr);
    EXPECT_EQ(image->texture()->width(), 2);
    EXPECT_EQ(image->texture()->height(), 4);

    // A network failure keeps the picture.
    ClearLog();
    // Nothing is expected to listen on port 1 of the loopback address, so the transfer fails
    // without leaving the machine. Height 4 afterwards means tall.png is still shown.
    loader->SetURL("http://127.0.0.1:1/none.png");
    ASSERT_TRUE(SettleDownloads());
    EXPECT_TRUE(LogContains("Load image from url failed: "));
    EXPECT_EQ(image->texture()->height(), 4);
}

TEST_F(PictureLoadersTest, LoadSpriteAddresses) {
    struct Row {
        const char* path;
        const char* address;
    };
    const Row rows[] = {{"file:///tmp/a.png", "file:///tmp/a.png"},
                        {"http://host/a.png", "http://host/a.png"},
                        {"https://host/a.png", "https://host/a.png"}, // any "://" text is kept
                        {"/tmp/a.png", "file:///tmp/a.png"},
                        {"pics/a.png", "file://pics/a.png"}};
    for (const auto& row : rows)
        EXPECT_EQ(RawImageExtensions::FetchAddress(row.path), row.address) << row.path;
}

TEST_F(PictureLoadersTest, LoadSpriteShowsDestroysOnlyItsOwnTexturesAndCallsBackOnSuccessOnly) {
    auto* image = MakeImage();
    // Counts successes over the whole test: each good load raises it by one, and the failures at
    // the end must leave it at 3.
    int completed = 0;
    auto done = [&] { ++completed; };
    RawImageExtensions::LoadSprite(image, WritePicture("a.png", Png(4, 2)), done);
    ASSERT_TRUE(StepFor([&] { return completed == 1; }));
    auto first = image->textureAsset();
    EXPECT_EQ(first->width(), 4);

    RawImageExtensions::LoadSprite(image, WritePicture("b.png", Png(2, 2)), done);
    ASSERT_TRUE(StepFor([&] { return completed == 2; }));
    Step();
    EXPECT_TRUE(first->IsDestroyed());

    // A pooled texture shown by someone else survives the next LoadSprite.
    std::shared_ptr<engine::Texture> pooled;
    // The callback's copy stands for another holder of the pooled texture; the reference taken
    // here is given back by Free below.
    Kalvora::TexturePool::Instance().Load(
        Kalvora::AssetID("textures", "t0.png"),
        [&](const std::shared_ptr<engine::Texture>& t) { pooled = t; }, true);
    ASSERT_TRUE(StepFor([&] { return pooled != nullptr; }));
    // Set directly and not through LoadSprite, so the next LoadSprite replaces a texture it did
    // not make and must leave it alive.
    image->SetTexture(pooled);
    RawImageExtensions::LoadSprite(image, "file://" + WritePicture("c.png", Png(2, 2)), done);
    ASSERT_TRUE(StepFor([&] { return completed == 3; }));
    Step();
    EXPECT_FALSE(pooled->IsDestroyed());
    Kalvora::TexturePool::Instance().Free(pooled, false);

    // Failures log and never call back.
    ClearLog();
    const std::string text = WritePicture("text.png", {'x', 'y', 'z'});
    RawImageExtensions::LoadSprite(image, text, done);
    RawImageExtensions::LoadSprite(image, "https://127.0.0.1:1/a.png", done);
    RawImageExtensions::LoadSprite(image, "assets", "a.png", done);
    ASSERT_TRUE(SettleDownloads());
    EXPECT_EQ(completed, 3);
    EXPECT_TRUE(LogContains("LoadSprite file://" + text + " for RawIamge is not a image."));
    EXPECT_TRUE(LogContains("LoadSprite https://127.0.0.1:1/a.png for RawIamge failed: "));
    EXPECT_TRUE(LogContains(
        "Please do not use Rawimage:LoadSprite again, you can use UIVariableBindRawImage. a.png"));
}

TEST_F(PictureLoadersTest, SizeTableStripsNamesOnAddAndGet) {
    auto cfg = engine::ScriptableObject::CreateInstance<RawImageOrignalSizeCfg>();
    // Starting at -1 shows that a miss writes 0 to both sizes and does not leave them as they
    // were.
    int32_t w = -1, h = -1;
    EXPECT_FALSE(cfg->GetRawImageSize("none", w, h));
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);

    cfg->AddRawImage("icon.png", 10, 20);
    cfg->AddRawImage("photo.jpg", 30, 40);
    struct Row {
        const char* query;
        bool found;
        int32_t w, h;
    };
    // ".png" is taken out wherever it stands, so "ic.pngon.png" becomes "icon". From "photo.jpg"
    // only "jpg" goes and the dot stays, so the stored name is "photo.": that query is found and
    // "photo" is not. Case counts, so "ICON" misses.
    const Row rows[] = {{"icon.png", true, 10, 20}, {"icon", true, 10, 20}, {"photo.jpg", true, 30, 40},
                        {"photo.", true, 30, 40},   {"photo", false, 0, 0}, {"ic.pngon.png", true, 10, 20},
                        {"ICON", false, 0, 0}};
    for (const auto& row : rows) {
        EXPECT_EQ(cfg->GetRawImageSize(row.query, w, h), row.found) << row.query;
        EXPECT_EQ(w, row.w) << row.query;
        EXPECT_EQ(h, row.h) << row.query;
    }

    // The same size again is nothing; another size replaces; both under the stripped name.
    cfg->AddRawImage("icon.png", 10, 20);
    // The list keeps two entries and "icon" is now the second, so a changed size removes the old
    // entry and appends the new one behind "photo.".
    cfg->AddRawImage("icon", 11, 22);
    ASSERT_EQ(cfg->sizeList.size(), 2u);
    EXPECT_EQ(cfg->sizeList[1].assetName, "icon");
    EXPECT_TRUE(cfg->GetRawImageSize("icon.png", w, h));
    EXPECT_EQ(w, 11);

    cfg->RemoveRawImage("icon");
    EXPECT_FALSE(cfg->GetRawImageSize("icon", w, h));

    // The asset manager answers through the one table set.
    EXPECT_FALSE(Kalvora::AssetManager::GetRawImageOrginalSize("photo.jpg", w, h));
    Kalvora::AssetManager::SetRawImageOrginalSizeCfg(cfg);
    EXPECT_TRUE(Kalvora::AssetManager::GetRawImageOrginalSize("photo.jpg", w, h));
    EXPECT_EQ(h, 40);
    // The table is shared by the whole process, so it is cleared here to keep it out of later
    // tests.
    Kalvora::AssetManager::SetRawImageOrginalSizeCfg(nullptr);

    // A repeated name in the stored list raises where the look-up is built.
    for (bool byGet : {false, true}) {
        auto stored = engine::ScriptableObject::CreateInstance<RawImageOrignalSizeCfg>();
        // "a" is stored twice while the query asks for "b", which is unique. The exception
        // therefore comes from building the look-up, whether GetRawImageSize does that on first
        // use or SetUpLookup is called directly.
        stored->sizeList = {{"a", 1, 1}, {"b", 1, 1}, {"a", 2, 2}};
        if (byGet)
            EXPECT_THROW(stored->GetRawImageSize("b", w, h), engine::ArgumentException);
        else
            EXPECT_THROW(stored->SetUpLookup(), engine::ArgumentException);
    }
}

TEST_F(PictureLoadersTest, RuntimeAssetHelperWritesDownloadsUnderNewFoldersAndFormatsIntegers) {
    auto& server = Server();
    server.Serve("/body.bin", std::string_view("downloaded body"));
    auto request = engine::WebRequest::Get(server.Url("/body.bin"));
    request->SendWebRequest();
    ASSERT_TRUE(StepFor([&] { return request->isDone(); }));
    // Neither "new" nor "deeper" has been made, so the write has to create both folders.
    const std::string path = persistentDir() + "/new/deeper/file.bin";
    RuntimeAssetHelper::WriteWebRequestData(path, *request);
    EXPECT_EQ(engine::Files::ReadAllText(path).value_or(""), "downloaded body");
    // The longer text would leave its tail behind if the second write did not cut the file first.
    // The same request is written twice, so its body must stay readable until Dispose.
    WriteText(path, "a longer text that must be replaced entirely");
    RuntimeAssetHelper::WriteWebRequestData(path, *request);
    EXPECT_EQ(engine::Files::ReadAllText(path).value_or(""), "downloaded body");
    request->Dispose();

    // The last part of the path counts as a file name: the folders down to "c" are made, but no
    // file.
    RuntimeAssetHelper::InsureDirectory(persistentDir() + "/a/b/c/name.txt");
    EXPECT_TRUE(engine::Files::DirectoryExists(persistentDir() + "/a/b/c"));
    EXPECT_FALSE(engine::Files::FileExists(persistentDir() + "/a/b/c/name.txt"));

    // "D5" pads with zeros to five digits, "X" prints -1 as its 32-bit two's complement, and "N0"
    // groups thousands without decimals. An unknown letter such as "Q" raises.
    EXPECT_EQ(RuntimeAssetHelper::IntToString(42, "D5"), "00042");
    EXPECT_EQ(RuntimeAssetHelper::IntToString(-1, "X"), "FFFFFFFF");
    EXPECT_EQ(RuntimeAssetHelper::IntToString(1234567, "N0"), "1,234,567");
    EXPECT_THROW(RuntimeAssetHelper::IntToString(1, "Q2"), engine::FormatException);
}

} // namespace
