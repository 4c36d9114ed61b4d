/*
 * Builds the text lines that describe a game session from the live components AllOf finds and from
 * records kept by the engine and the host. WalkTracker gathers its data over time, one AfterFrame
 * call per frame, while SessionReport reads everything in a single pass and appends it in a fixed
 * order. The player calls SessionReport before it raises the quit, since sound sources may go with
 * it, and WalkTracker::Lines afterwards, which is why a walk keeps its own copy of the last
 * position.
 */
#include "SessionReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "actors/ActorQingGong.h"
#include "actors/CameraFollow.h"
#include "actors/MoveableObject.h"
#include "device/ChannelAgentHost.h"
#include "diagnostics/AppFrameRate.h"
#include "diagnostics/DiagnosticsSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraPass.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"

namespace kalvora::player {

namespace {

std::string Position(const engine::Vector3& p) {
    // Very large coordinates are cut off at 95 characters instead of running past the buffer.
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", double(p.x), double(p.y), double(p.z));
    return text;
}

std::string CellText(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

const char* KindName(engine::AudioSourceEvent::Kind kind) {
    switch (kind) {
    case engine::AudioSourceEvent::Kind::Start:
        return "start";
    case engine::AudioSourceEvent::Kind::Stop:
        return "stop";
    case engine::AudioSourceEvent::Kind::ClipEnd:
        return "end";
    }
    // Reached only by a value outside the three enumerators.
    return "?";
}

// Every recorded start, stop and clip end over all sources by frame (sources in hierarchy
// order within a frame), then per source the frames its volume rose and fell (the fades).
void SoundLines(std::vector<std::string>& lines) {
    // Source index and order within the source break ties between events of the same frame, so the
    // output order is fully determined.
    struct Line {
        int frame;
        size_t source, order;
        std::string text;
    };
    std::vector<Line> events;
    std::vector<std::string> fades;
    const auto sources = AllOf<engine::AudioSource>();
    for (size_t s = 0; s < sources.size(); ++s) {
        const auto& recorder = sources[s]->recorder();
        const auto recorded = recorder.Events();
        for (size_t i = 0; i < recorded.size(); ++i) {
            const auto& e = recorded[i];
            // A long clip name can be cut here; the loop flag and position are appended to the
            // string afterwards, so they are kept.
            char text[160];
            std::snprintf(text, sizeof text, "sound: frame %d %s %s volume %.2f", e.frame, KindName(e.kind),
                          e.clip.empty() ? "-" : e.clip.c_str(), double(e.volume));
            std::string line = text;
            if (e.kind == engine::AudioSourceEvent::Kind::Start)
                line += std::string(e.loop ? " loop" : "") + " at " + Position(e.worldPosition);
            events.push_back({e.frame, s, i, line});
        }
        const auto volumes = recorder.Volumes();
        int rose = 0, fell = 0;
        // Compares neighbouring samples, so 0, 0.5, 1, 1, 0.4 counts two rises and one fall. A
        // source with constant volume, or fewer than two samples, gets no fades line.
        for (size_t i = 1; i < volumes.size(); ++i) {
            if (volumes[i] > volumes[i - 1]) ++rose;
            if (volumes[i] < volumes[i - 1]) ++fell;
        }
        if (rose || fell)
            fades.push_back("sound fades: source " + std::to_string(s + 1) + " volume rose in " +
                            std::to_string(rose) + " frames, fell in " + std::to_string(fell));
    }
    // Events were collected source by source: frames 5 and 9 of the first source and 7 of the
    // second come out as 5, 7, 9.
    std::stable_sort(events.begin(), events.end(), [](const Line& a, const Line& b) {
        return std::tie(a.frame, a.source, a.order) < std::tie(b.frame, b.source, b.order);
    });
    for (auto& e : events)
        lines.push_back(std::move(e.text));
    // The moves above emptied only the texts, so events.size() is still the full count.
    lines.push_back("sounds: " + std::to_string(events.size()) + " events on " +
                    std::to_string(sources.size()) + " sources");
    lines.insert(lines.end(), fades.begin(), fades.end());
}

void OverlayLine(std::vector<std::string>& lines) {
    const Kalvora::DiagnosticsSystem* overlay = Kalvora::DiagnosticsSystem::Instance();
    if (!overlay) {
        lines.push_back("overlay: none");
        return;
    }
    const auto& bench = overlay->bench();
    const auto& names = bench.names();
    // An index outside the names, such as -1, is reported as pane none.
    const int selected = bench.selected();
    const std::string pane =
        selected >= 0 && size_t(selected) < names.size() ? names[size_t(selected)] : std::string("none");
    lines.push_back("overlay: present, bench " + std::string(overlay->benchOpen() ? "open" : "closed") +
                    ", pane " + pane + ", " + std::to_string(overlay->log.entries().size()) +
                    " log lines captured");
}

} // namespace

// One mover's history. x and y hold the cell last seen, cells the ones entered after the start
// cell, and last the position that stands in when mover no longer refers to an object.
struct WalkTracker::Walk {
    engine::Ref<MoveableObject> mover;
    std::string name;
    int startX = 0, startY = 0, x = 0, y = 0;
    std::vector<std::pair<int, int>> cells;
    engine::Vector3 last;
};

// Constructor and destructor are defined here because the header only declares Walk, and
// destroying the unique_ptr elements needs the complete type.
WalkTracker::WalkTracker() = default;
WalkTracker::~WalkTracker() = default;

void WalkTracker::AfterFrame() {
    for (MoveableObject* mover : AllOf<MoveableObject>()) {
        auto it = std::find_if(walks_.begin(), walks_.end(),
                               [mover](const auto& w) { return w->mover.get() == mover; });
        const engine::Vector3 p = mover->transform()->position();
        const engine::Vector2 logic = ActorQingGong::WorldToLogic(p.x, p.z);
        // Must come before the casts below, as converting NaN or infinity to int is undefined. A
        // walk therefore starts at the mover's first finite cell, not necessarily where it was in
        // frame 1.
        if (!std::isfinite(logic.x) || !std::isfinite(logic.y)) continue; // no logic map yet
        // floor keeps negative coordinates apart: -0.3 falls in cell -1, where a bare cast would
        // give 0.
        const int x = int(std::floor(logic.x)), y = int(std::floor(logic.y));
        if (it == walks_.end()) {
            auto walk = std::make_unique<Walk>();
            walk->mover = engine::Ref<MoveableObject>(mover);
            walk->name = mover->gameObject()->name();
            walk->startX = walk->x = x;
            walk->startY = walk->y = y;
            walk->last = p;
            walks_.push_back(std::move(walk));
            continue;
        }
        Walk& w = **it;
        // Updated before the cell test, so movement inside one cell still reaches the final
        // position.
        w.last = p;
        if (x == w.x && y == w.y) continue;
        w.x = x, w.y = y;
        // Cells seen as (2, 3), (3, 3), (3, 3), (2, 3) record two steps, (3, 3) and (2, 3): a
        // return counts again. A jump across several cells within a frame records only the landing
        // cell.
        w.cells.emplace_back(x, y);
    }
}

std::vector<std::string> WalkTracker::Lines() const {
    std::vector<std::string> lines;
    for (const auto& w : walks_) {
        std::string line = "actor: " + w->name + " from " + CellText(w->startX, w->startY) +
                           ", cells walked " + std::to_string(w->cells.size()) + ":";
        for (const auto& [x, y] : w->cells)
            line += " " + CellText(x, y);
        line += "; final position " + Position(w->mover ? w->mover->transform()->position() : w->last);
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> SessionReport() {
    std::vector<std::string> lines;
    for (CameraFollow* follow : AllOf<CameraFollow>())
        lines.push_back("camera: " + follow->gameObject()->name() + " final position " +
                        Position(follow->transform()->position()) + ", following " +
                        (follow->Target() ? follow->Target()->gameObject()->name() : std::string("nothing")));
    // The last frame's camera renders: the world's renderers reach the render model.
    for (const engine::CameraRender& render : engine::CameraPass::renders()) {
        const engine::Camera* camera = render.camera.get();
        if (!camera || render.renderers.empty()) continue;
        // The count covers all entries, but the names skip references that are empty by now, so
        // fewer names than the count can follow.
        std::string line = "render: " + camera->gameObject()->name() + " drew " +
                           std::to_string(render.renderers.size()) + " renderers:";
        for (const auto& renderer : render.renderers)
            if (const engine::Renderer* r = renderer.get()) line += " " + r->gameObject()->name();
        lines.push_back(std::move(line));
    }
    SoundLines(lines);
    for (const auto& line : Kalvora::ChannelAgentHost::ReportLines())
        lines.push_back("host: " + line);
    OverlayLine(lines);
    for (auto& line : ListLines())
        lines.push_back(std::move(line));
    return lines;
}

bool CarriesMeasuredFigures(const engine::Graphic* graphic) {
    // Matches by address. The cast to the Graphic base makes both pointers the same type, and a
    // ShowFPS without a text is passed over.
    for (ShowFPS* fps : AllOf<ShowFPS>())
        if (fps->Text() && static_cast<const engine::Graphic*>(fps->Text()) == graphic) return true;
    return false;
}

} // namespace kalvora::player
