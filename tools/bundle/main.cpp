// kalvora-bundle: builds the game's content into bundles, the manifest and the package lists.
//   kalvora-bundle --content DIR --description FILE --package DIR [--server DIR] [--luajit PATH]
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/bundles/ContentBuilder.h"

namespace {

void Usage() {
    std::fprintf(stderr,
                 "usage: kalvora-bundle --content DIR --description FILE --package DIR [--server DIR] "
                 "[--luajit PATH]\n");
}

} // namespace

int main(int argc, char** argv) {
    engine::ContentBuildOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "kalvora-bundle: %s needs a value\n", arg.c_str());
                return false;
            }
            out = argv[++i];
            return true;
        };
        bool ok = true;
        if (arg == "--content")
            ok = value(options.contentFolder);
        else if (arg == "--description")
            ok = value(options.descriptionPath);
        else if (arg == "--package")
            ok = value(options.packageFolder);
        else if (arg == "--server")
            ok = value(options.serverFolder);
        else if (arg == "--luajit")
            ok = value(options.luajit);
        else if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        } else {
            std::fprintf(stderr, "kalvora-bundle: unknown argument '%s'\n", arg.c_str());
            ok = false;
        }
        if (!ok) {
            Usage();
            return 2;
        }
    }
    if (options.contentFolder.empty() || options.descriptionPath.empty() || options.packageFolder.empty()) {
        Usage();
        return 2;
    }
    auto result = engine::ContentBuilder::Build(options);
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
