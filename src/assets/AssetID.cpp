/*
 * Converts asset identities to and from text, exposes their fields for serialization, and hashes
 * them for table lookups. Parse takes the bundle:asset form, while ToString builds text for
 * reading. The hash combines OrdinalTextHash of the two names that Equals compares, so equal
 * identities hash alike.
 */
#include "assets/AssetID.h"

#include "engine/data/Field.h"
#include "engine/support/Errors.h"

namespace Kalvora {

const AssetID AssetID::Empty{};

AssetID AssetID::Parse(const engine::NString& text) {
    if (engine::IsNullOrEmpty(text)) {
        AssetID id;
        id.bundleName.reset();
        id.assetName.reset();
        id.assetGUID.reset();
        return id;
    }
    const size_t colon = text->find(':');
    if (colon == std::string::npos) throw engine::FormatException("Can not parse AssetID.");
    // Text "ui:Panel:A" gives bundle "ui" and asset "Panel:A"; spaces are kept, and ":" alone
    // gives two empty names, not null ones.
    return AssetID(text->substr(0, colon), text->substr(colon + 1));
}

std::string AssetID::ToString() const {
    std::string out;
    const size_t b = bundleName ? bundleName->size() : 0, a = assetName ? assetName->size() : 0;
    out.reserve(b + a + 2);
    if (bundleName) out += *bundleName;
    out += ": ";
    if (assetName) out += *assetName;
    return out;
}

void AssetID::DeclareFields(engine::FieldList<AssetID>& f) {
    f.Property(
         "bundleName", [](const AssetID& id) { return id.bundleName.value_or(std::string()); },
         [](AssetID& id, const std::string& v) { id.bundleName = v; })
        .Property(
            "assetName", [](const AssetID& id) { return id.assetName.value_or(std::string()); },
            [](AssetID& id, const std::string& v) { id.assetName = v; })
        .Property(
            "assetGUID", [](const AssetID& id) { return id.assetGUID.value_or(std::string()); },
            [](AssetID& id, const std::string& v) { id.assetGUID = v; });
}

int32_t OrdinalTextHash(const engine::NString& text) {
    if (!text) return 0;
    // Empty text returns this start value while null returns 0, just as Equals tells empty from
    // null.
    uint32_t h = 2166136261u;
    // Read as unsigned, so bytes above 127 are not sign-extended before the XOR.
    for (unsigned char c : *text) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

int32_t AssetID::GetHashCode() const {
    const uint32_t h1 = static_cast<uint32_t>(OrdinalTextHash(bundleName));
    const uint32_t h2 = static_cast<uint32_t>(OrdinalTextHash(assetName));
    // Multiplying first makes the order of the names count; unsigned arithmetic wraps, where
    // signed overflow would be undefined.
    return static_cast<int32_t>((h1 * 397u) ^ h2);
}

AssetIDComparer* AssetIDComparer::Default() {
    // Main thread only; a function-local static is created on first use.
    static AssetIDComparer instance;
    return &instance;
}

} // namespace Kalvora
