#include "engine/platform/ScreenCapture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/Texture.h"
#include "engine/content/Files.h"
#include "engine/content/Paths.h"
#include "engine/runtime/Application.h"
#include "support/EngineFixture.h"

namespace {

class ScreenCaptureTest : public kalvora::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        folder_ = std::filesystem::temp_directory_path() / ("kalvora-capture-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        engine::AppPaths::SetPersistentDataPath(folder_.string());
        engine::ScreenCapture::Reset();
    }
    void TearDown() override {
        engine::ScreenCapture::Reset();
        engine::AppPaths::Reset();
        std::filesystem::remove_all(folder_);
        EngineFixture::TearDown();
    }
    std::string File(const char* name) const { return (folder_ / name).string(); }
    std::filesystem::path folder_;
};

TEST_F(ScreenCaptureTest, APictureOfTheEnlargedScreenAppearsAfterItsDelay) {
    engine::Screen::SetResolution(40, 30);
    engine::ScreenCapture::SetDelayFrames(2);
    engine::ScreenCapture::CaptureScreenshot("shot.png", 2);
    Step();
    EXPECT_FALSE(engine::Files::FileExists(File("shot.png")));
    EXPECT_EQ(engine::ScreenCapture::pendingCount(), 1);
    Step();
    ASSERT_TRUE(engine::Files::FileExists(File("shot.png")));
    engine::Texture2D picture;
    ASSERT_TRUE(picture.LoadImage(*engine::Files::ReadAllBytes(File("shot.png"))));
    EXPECT_EQ(picture.width(), 80);
    EXPECT_EQ(picture.height(), 60);

    engine::ScreenCapture::SetNeverAppears(true);
    engine::ScreenCapture::CaptureScreenshot("never.png", 0);
    Step(5);
    EXPECT_FALSE(engine::Files::FileExists(File("never.png")));
    EXPECT_EQ(engine::ScreenCapture::pendingCount(), 0);
}

} // namespace
