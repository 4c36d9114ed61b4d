/*
 * Keeps picture sizes in a serialized list and in a hash table that is filled from it on first
 * use. Adding, removing and clearing change both, so they stay in step. Code that edits sizeList
 * directly has to call SetUpLookup afterwards, because a table that is not empty is not rebuilt by
 * itself.
 */
#include "assets/RawImageOrignalSizeCfg.h"

#include <algorithm>

#include "engine/data/Type.h"
#include "engine/support/Errors.h"

KALVORA_TYPE(RawImageOrignalSizeCfg, "", engine::ScriptableObject);

std::string RawImageOrignalSizeCfg::RawImageOrignalSizeCfgPath =
    "Assets/Game/UIs/RawImages/RawImageOrignalSizeCfg.asset";

namespace {
void RemoveAll(std::string& text, std::string_view part) {
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}
} // namespace

// "icon.png" becomes "icon", while "icon.jpg" becomes "icon." with its dot kept. Adding and
// looking up both strip this way, so their keys agree.
std::string RawImageOrignalSizeCfg::StripName(std::string name) {
    RemoveAll(name, ".png");
    RemoveAll(name, "jpg");
    return name;
}

void RawImageOrignalSizeCfg::SetUpLookup() {
    lookup.clear();
    // List names become keys as they stand; since look-ups strip the name asked for, an authored
    // name has to be stored already stripped to be found.
    for (const auto& entry : sizeList) {
        if (!lookup.emplace(entry.assetName, entry).second)
            throw engine::ArgumentException("An item with the same key has already been added. Key: " +
                                            entry.assetName);
    }
}

bool RawImageOrignalSizeCfg::GetRawImageSize(const std::string& assetName, int32_t& width, int32_t& height) {
    if (lookup.empty()) SetUpLookup();
    const auto it = lookup.find(StripName(assetName));
    if (it == lookup.end()) {
        width = height = 0;
        return false;
    }
    width = it->second.width;
    height = it->second.height;
    return true;
}

void RawImageOrignalSizeCfg::AddRawImage(const std::string& assetName, int32_t width, int32_t height) {
    // The table must be filled before the insert: a single entry put into an empty table would
    // make it look built and hide the rest of the list.
    if (lookup.empty()) SetUpLookup();
    const std::string key = StripName(assetName);
    int32_t w = 0, h = 0;
    if (GetRawImageSize(key, w, h)) {
        if (w == width && h == height) return;
        // A changed size moves the entry to the end of the list; an unchanged one has already
        // returned and keeps its place.
        RemoveRawImage(key);
    }
    RawImageOrignalSize entry{key, width, height};
    sizeList.push_back(entry);
    lookup[key] = entry;
}

void RawImageOrignalSizeCfg::RemoveRawImage(const std::string& assetName) {
    const auto it = std::find_if(sizeList.begin(), sizeList.end(),
                                 [&](const RawImageOrignalSize& e) { return e.assetName == assetName; });
    if (it != sizeList.end()) sizeList.erase(it);
    lookup.erase(assetName);
}

void RawImageOrignalSizeCfg::ClearAll() {
    sizeList.clear();
    lookup.clear();
}

void RawImageOrignalSize::DeclareFields(engine::FieldList<RawImageOrignalSize>& f) {
    f.Add("assetName", &RawImageOrignalSize::assetName)
        .Add("width", &RawImageOrignalSize::width)
        .Add("height", &RawImageOrignalSize::height);
}

void RawImageOrignalSizeCfg::DeclareFields(engine::FieldList<RawImageOrignalSizeCfg>& f) {
    f.Add("sizeList", &RawImageOrignalSizeCfg::sizeList);
}
