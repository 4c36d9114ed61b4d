#pragma once
// The name of one asset: the bundle that holds it and the asset's name inside that bundle.
// A small value type; equality and hash use the two names (ordinal, case-sensitive), the
// global identifier is only carried along.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/data/Field.h"
#include "engine/text/NString.h"

namespace engine {
template <class T> class FieldList;
}

namespace Kalvora {

struct AssetID {
    engine::NString bundleName;
    engine::NString assetName;
    engine::NString assetGUID;

    // The default value has all three fields empty (not null), like Empty.
    AssetID() : bundleName(std::string()), assetName(std::string()), assetGUID(std::string()) {}
    AssetID(engine::NString bundle, engine::NString asset)
        : bundleName(std::move(bundle)), assetName(std::move(asset)), assetGUID(std::string()) {}
    AssetID(const char* bundle, const char* asset)
        : AssetID(bundle ? engine::NString(bundle) : std::nullopt,
                  asset ? engine::NString(asset) : std::nullopt) {}

    static const AssetID Empty;

    const engine::NString& BundleName() const { return bundleName; }
    void SetBundleName(engine::NString value) { bundleName = std::move(value); }
    const engine::NString& AssetName() const { return assetName; }
    void SetAssetName(engine::NString value) { assetName = std::move(value); }
    bool IsEmpty() const { return engine::IsNullOrEmpty(bundleName) || engine::IsNullOrEmpty(assetName); }

    // Bundle name, ':', asset name (split at the first ':'). Null or empty text gives an
    // identity whose three fields are null. Text without ':' raises FormatException.
    static AssetID Parse(const engine::NString& text);
    static AssetID Parse(const char* text) { return Parse(text ? engine::NString(text) : std::nullopt); }

    // "{bundle}: {asset}", a null name read as empty: for messages, not for Parse.
    std::string ToString() const;
    bool Equals(const AssetID& other) const {
        return bundleName == other.bundleName && assetName == other.assetName;
    }
    int32_t GetHashCode() const;
    std::string GetAssetPath() const { return std::string(); }

    friend bool operator==(const AssetID& a, const AssetID& b) { return a.Equals(b); }

    // Serialized as a record {"bundleName", "assetName", "assetGUID"}; null reads back as empty.
    static void DeclareFields(engine::FieldList<AssetID>& f);
};

// 32-bit hash of a text's code units (FNV-1a); null texts hash to 0.
int32_t OrdinalTextHash(const engine::NString& text);

// Equality comparer for tables keyed by identities.
class AssetIDComparer {
  public:
    static AssetIDComparer* Default();
    bool Equals(const AssetID& x, const AssetID& y) const { return x.Equals(y); }
    int32_t GetHashCode(const AssetID& id) const { return id.GetHashCode(); }
};

} // namespace Kalvora

template <> struct std::hash<Kalvora::AssetID> {
    size_t operator()(const Kalvora::AssetID& id) const noexcept {
        return static_cast<size_t>(static_cast<uint32_t>(id.GetHashCode()));
    }
};
