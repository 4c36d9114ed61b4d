#pragma once
// The authored pixel size of UI pictures by asset name: a data asset with a serialized list
// and a look-up built from it. Names are looked up (and added) without ".png" and "jpg".
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/data/Field.h"

struct RawImageOrignalSize {
    std::string assetName;
    int32_t width = 0;
    int32_t height = 0;

    static void DeclareFields(engine::FieldList<RawImageOrignalSize>& f);
};

class RawImageOrignalSizeCfg : public engine::ScriptableObject {
  public:
    // The authoring path of the one asset of this type.
    static std::string RawImageOrignalSizeCfgPath;

    // Stored (and replaced) under the name stripped as GetRawImageSize strips it.
    void AddRawImage(const std::string& assetName, int32_t width, int32_t height);
    // The first list entry named exactly so, and the look-up key.
    void RemoveRawImage(const std::string& assetName);
    bool GetRawImageSize(const std::string& assetName, int32_t& width, int32_t& height);
    // Rebuilds the look-up from the list; a repeated name raises ArgumentException.
    void SetUpLookup();
    void ClearAll();

    // Every ".png", then every "jpg", removed.
    static std::string StripName(std::string name);

    static void DeclareFields(engine::FieldList<RawImageOrignalSizeCfg>& f);

    std::vector<RawImageOrignalSize> sizeList;

  private:
    std::unordered_map<std::string, RawImageOrignalSize> lookup;
};
