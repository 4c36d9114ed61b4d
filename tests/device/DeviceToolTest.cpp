/*
 * Checks how a device's notch reply, a text of numbers joined by underscores, becomes a safe area
 * and a screen resolution. The fixture registers a fake Java class whose static method returns
 * whatever the test has stored, so each case just changes a field and calls the tool again.
 */
#include <gtest/gtest.h>

#include <string>

#include "device/DeviceTool.h"
#include "engine/platform/JavaBridge.h"
#include "engine/support/Errors.h"

using Kalvora::DeviceTool;

namespace {

class DeviceToolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::JavaHost::Reset();
        engine::JavaClassDef tool;
        tool.name = DeviceTool::kClassName;
        // The lambda reads the fixture's fields at call time, so a test may change them after
        // registration. It holds a pointer to the fixture, so TearDown has to drop the class from
        // the host.
        tool.staticMethods["getNotchScreenInfo"] = [this](const engine::JavaArgs&) {
            return null ? engine::JavaValue() : engine::JavaValue(answer);
        };
        engine::JavaHost::RegisterClass(std::move(tool));
    }
    void TearDown() override { engine::JavaHost::Reset(); }
    std::string answer;
    bool null = false;
};

TEST_F(DeviceToolTest, SafeAreaFromTheNotchAnswer) {
    struct Case {
        const char* answer;
        engine::Rect area;
        int w, h;
    } cases[] = {
        {"80_0_2180_1080_2340_1080", {80, 0, 2180, 1080}, 2340, 1080},
        {"0.5_1_2_3_4_5_extra", {0.5f, 1, 2, 3}, 4, 5}, // parts after the sixth are not read
        {"80_0_2180_1080_2340", {0, 0, 0, 0}, 0, 0},    // too few parts
        {"", {0, 0, 0, 0}, 0, 0},
    };
    for (const auto& c : cases) {
        answer = c.answer;
        engine::Rect area(9, 9, 9, 9);
        int32_t w = 7, h = 7;
        DeviceTool::GetScreenSafeAreaFix(area, w, h);
        EXPECT_EQ(area, c.area) << c.answer;
        EXPECT_EQ(w, c.w) << c.answer;
        EXPECT_EQ(h, c.h) << c.answer;
    }
    null = true; // a missing reply fails, as a bad part does
    engine::Rect area(9, 9, 9, 9);
    int32_t w = 7, h = 7;
    EXPECT_THROW(DeviceTool::GetScreenSafeAreaFix(area, w, h), engine::NullReferenceException);
}

TEST_F(DeviceToolTest, BadNumbersAndAMissingHostClassReachTheCaller) {
    answer = "80_0_wide_1080_2340_1080";
    engine::Rect area;
    int32_t w = 7, h = 7;
    EXPECT_THROW(DeviceTool::GetScreenSafeAreaFix(area, w, h), engine::FormatException);
    // The width part, 2340, is valid, but the bad third part stops the parsing before it is
    // stored.
    EXPECT_EQ(w, 0); // the resolution outputs are cleared first
    engine::JavaHost::Reset();
    EXPECT_THROW(DeviceTool::GetScreenSafeAreaFix(area, w, h), engine::JavaException);
}

} // namespace
