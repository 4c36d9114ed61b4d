/*
 * Field lists tie the name used in a document to a member pointer, so the loader can fill a probe
 * and the records inside it by name. The probe hooks append to the log held here, and tests read
 * it back to check hook order.
 */
#include "Probes.h"

#include "engine/data/Type.h"

namespace probes {

// Built on the first call and returned by reference, so callers share one log. It lives for the
// whole run, so tests clear it.
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

void Slot::DeclareFields(FieldList<Slot>& f) {
    f.Add("bundleName", &Slot::bundleName)
        .Add("assetName", &Slot::assetName)
        .Add("assetGUID", &Slot::assetGUID);
}

void Entry::DeclareFields(FieldList<Entry>& f) {
    f.Add("label", &Entry::label)
        .Add("count", &Entry::count)
        .Add("target", &Entry::target)
        .Add("slots", &Entry::slots);
}

// The argument is unnamed and just selects the overload. Numbers may have gaps: "Angry" is 3, not
// 1.
const std::vector<std::pair<std::string_view, int>>& KalvoraEnumNames(Mood) {
    static const std::vector<std::pair<std::string_view, int>> names = {{"Calm", 0}, {"Angry", 3}};
    return names;
}

void Probe::DeclareFields(FieldList<Probe>& f) {
    f.Add("flag", &Probe::flag)
        .Add("count", &Probe::count)
        .Add("small", &Probe::small)
        .Add("speed", &Probe::speed)
        .Add("precise", &Probe::precise)
        .Add("title", &Probe::title)
        .Add("mood", &Probe::mood)
        .Add("tint", &Probe::tint)
        .Add("tint32", &Probe::tint32)
        .Add("v2", &Probe::v2)
        .Add("v3", &Probe::v3)
        .Add("v4", &Probe::v4)
        .Add("q", &Probe::q)
        .Add("rect", &Probe::rect)
        .Add("slot", &Probe::slot)
        .Add("entries", &Probe::entries)
        .Add("numbers", &Probe::numbers)
        .Add("grid", &Probe::grid)
        .Add("target", &Probe::target)
        .Add("buddy", &Probe::buddy)
        .Add("anchor", &Probe::anchor)
        .Add("texture", &Probe::texture)
        .Add("material", &Probe::material)
        .Add("curve", &Probe::curve)
        .Add("gradient", &Probe::gradient);
}

// Lists its own field; the Probe fields come through the base named at registration.
void ProbeChild::DeclareFields(FieldList<ProbeChild>& f) {
    f.Add("extra", &ProbeChild::extra);
}

} // namespace probes

KALVORA_TYPE(probes::Probe, "Tests", engine::Behaviour);
KALVORA_TYPE(probes::ProbeChild, "Tests", probes::Probe);
