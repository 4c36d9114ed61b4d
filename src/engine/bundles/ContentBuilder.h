#pragma once
// The content builder: turns a content folder and a description (JSON, docs/content-builder.md)
// into bundle files, the manifest bundle "AssetBundle", the package lists and a content-server
// folder. Everything is built in memory and checked first; files are written only when the
// whole build is sound, so a failed build leaves the output folders as they were.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Hash128.h"

namespace engine {

struct ContentBuildOptions {
    std::string contentFolder;   // globs and script folders are relative to it
    std::string descriptionPath; // the description file
    std::string packageFolder;   // the application package's content folder (output)
    std::string serverFolder;    // the content-server folder (output); empty: none
    // An external compiler run as `<luajit> -b -g`; empty: the linked LuaJIT compiles in process.
    std::string luajit;
};

struct BuiltBundle {
    std::string name;
    Hash128 hash;
    std::string packedPath; // "AssetBundle/" + name + "-" + hash text
    uint64_t size = 0;
    std::vector<std::string> assets;       // lower-case asset paths in file order
    std::vector<std::string> dependencies; // direct, in manifest order
};

struct ContentBuildResult {
    bool ok = false;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    std::vector<BuiltBundle> bundles; // in manifest order (the manifest bundle not included)
    std::string version;
    // Every bundle file written, the manifest bundle included.
    size_t bundleCount = 0;
    size_t assetCount = 0;
    uint64_t byteCount = 0;
    // "bundles N, assets N, bytes N"
    std::string Summary() const;
};

class ContentBuilder {
  public:
    static ContentBuildResult Build(const ContentBuildOptions& options);

    // A relative '/'-separated name that stays inside its folder: not empty, no '\\', not
    // rooted, no drive, no empty, "." or ".." component. False with the reason.
    static bool IsSafeRelativeName(std::string_view name, std::string* why = nullptr);
    // The version text folded from the bundles' hashes when the description gives none.
    static std::string FoldVersion(const std::vector<Hash128>& hashes);
    // "Assets/Game/LuaBundleJit/" + module path + ".lua.bytes", lower case.
    static std::string ScriptAssetPath(std::string_view modulePath);
};

} // namespace engine
