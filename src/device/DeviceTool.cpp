#include "device/DeviceTool.h"

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/JavaBridge.h"
#include "engine/text/Parse.h"

namespace Kalvora {

namespace {
const engine::JavaClass& ToolClass() {
    static const engine::JavaClass tool(DeviceTool::kClassName);
    return tool;
}
} // namespace

void DeviceTool::GetScreenSafeAreaFix(engine::Rect& safe_area, int32_t& resolution_width,
                                      int32_t& resolution_height) {
    resolution_width = 0;
    resolution_height = 0;
    const engine::JavaValue answer = ToolClass().CallStatic("getNotchScreenInfo");
    const std::string text = answer.IsNull() ? std::string() : answer.AsString();
    std::vector<std::string_view> parts;
    std::string_view rest(text);
    for (;;) {
        const size_t cut = rest.find('_');
        parts.push_back(rest.substr(0, cut));
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    if (parts.size() < 6) {
        safe_area = engine::Rect(0, 0, 0, 0);
        return;
    }
    safe_area = engine::Rect(engine::ParseFloat(parts[0]), engine::ParseFloat(parts[1]),
                             engine::ParseFloat(parts[2]), engine::ParseFloat(parts[3]));
    resolution_width = engine::ParseInt32(parts[4]);
    resolution_height = engine::ParseInt32(parts[5]);
}

} // namespace Kalvora
