#pragma once
// The script file reader over asset bundles. Scripts ship as precompiled text assets in
// bundles named "luajit/..."; a lookup text in the bundle "lua_lookup" maps each script's
// asset path to its bundle (or, without it, every script bundle of the manifest is scanned).
// Each read opens the bundle from the device (never downloading), takes the bytes and gives
// the bundle's reference back at once. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "lua/LuaFileReader.h"

namespace Kalvora {

class LuaBundleLoader : public LuaFileReader {
  public:
    static constexpr const char* AssetBundlePrefix = "luajit/";
    static constexpr const char* AssetPrefxi = "Assets/Game/LuaBundleJit/";
    static constexpr const char* AssetBundleLookupFile = "luajit_bundle_lookup";
    static constexpr const char* LookupBundleName = "lua_lookup";

    // Installs itself as the process-wide reader (replacing any earlier one).
    LuaBundleLoader();
    ~LuaBundleLoader() override;

    // From the lookup text; when that gives no entry, by scanning the script bundles.
    void SetupLoadTable();
    bool SetupLoadTableByLookupFile();
    void SetupLoadTableBySerarchBundles();

    // The script's bytes, or nothing after an error line.
    std::optional<std::vector<uint8_t>> ReadFile(const std::string& fileName) override;

    // Gives back the bundle references this loader still holds (those the scan opened).
    void PruneLuaBundles();

    // N + ".lua" (unless present) + ".bytes" (unless present): the name used in messages.
    static std::string SuffixedName(std::string_view fileName);
    // Lower case of the asset path prefix + the suffixed name.
    static std::string AssetKey(std::string_view fileName);
    // Lines cut at line feeds (one trailing carriage return dropped), each cut at single
    // blanks; exactly two parts make an entry. Returns the number of entries added.
    static size_t ParseLookup(std::string_view text, std::unordered_map<std::string, std::string>& into);

    const std::unordered_map<std::string, std::string>& Lookup() const { return lookup; }
    // Bundles whose reference the scan took and the loader still holds.
    const std::unordered_set<std::string>& HeldBundles() const { return held_; }

  private:
    std::unordered_map<std::string, std::string> lookup;
    std::unordered_set<std::string> held_;
    bool beZip = false;
};

} // namespace Kalvora
