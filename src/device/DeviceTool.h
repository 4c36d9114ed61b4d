#pragma once
// The facade over the host application's device tool, reached through the host bridge.
//
// Present so far: GetScreenSafeAreaFix. The other operations come with the device-bridge
// subsystem. Main thread only.
#include <cstdint>

#include "engine/math/Rect.h"

namespace Kalvora {

class DeviceTool {
  public:
    static constexpr const char* kClassName = "com.kalvora.android.DeviceTool";

    // The display's safe area in device pixels and the resolution it refers to, from the
    // host's "getNotchScreenInfo" ("x_y_width_height_resolutionWidth_resolutionHeight").
    // An answer of fewer than six parts gives the all-zero area and 0 x 0. Bridge failures
    // reach the caller as engine::JavaException, numbers that do not parse as
    // engine::FormatException.
    static void GetScreenSafeAreaFix(engine::Rect& safe_area, int32_t& resolution_width,
                                     int32_t& resolution_height);
};

} // namespace Kalvora
