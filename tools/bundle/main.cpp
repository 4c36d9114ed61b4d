// kalvora-bundle: builds the game's content into bundles, the manifest and the package lists.
//   kalvora-bundle --content DIR --description FILE --package DIR [--server DIR] [--luajit PATH]
// Options: BundleOptions.cpp (--help).
#include <cstdio>

#include "BundleOptions.h"
#include "engine/bundles/ContentBuilder.h"
#include "engine/runtime/World.h"

int main(int argc, char** argv) {
    auto parsed = kalvora::bundle::ParseOptions(argc, argv);
    if (!parsed.outcome.run) return kalvora::tools::Finish(parsed.outcome);
    const engine::ContentBuildOptions& options = parsed.options;
    // Templates and scenes are read as in the player, which reads them inside a world.
    engine::World::Create();
    auto result = engine::ContentBuilder::Build(options);
    engine::World::Destroy();
    for (auto& w : result.warnings)
        std::fprintf(stderr, "warning: %s\n", w.c_str());
    for (auto& e : result.errors)
        std::fprintf(stderr, "error: %s\n", e.c_str());
    if (!result.ok) {
        std::fprintf(stderr, "kalvora-bundle: build failed (%zu error%s)\n", result.errors.size(),
                     result.errors.size() == 1 ? "" : "s");
        return 1;
    }
    std::printf("version %s\n%s\n", result.version.c_str(), result.Summary().c_str());
    return 0;
}
