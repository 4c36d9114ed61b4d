/*
 * Declares the tool's options on a CLI11 app and parses the arguments into one result. The content
 * folder, description and package folder are required; without the server folder or the external
 * compiler their fields keep their defaults.
 */
#include "BundleOptions.h"

namespace kalvora::bundle {

ParseResult ParseOptions(int argc, const char* const* argv) {
    ParseResult r;
    // The options bind to fields of r by reference, so r has to stay in place until parsing is
    // done.
    auto& o = r.options;
    CLI::App app("Builds the game's content into bundles, the manifest and the package lists "
                 "(docs/content-builder.md).",
                 "kalvora-bundle");
    tools::Configure(app, "Exit codes: 0 built, 1 the build failed (nothing is written), 2 bad arguments.");
    app.add_option("--content", o.contentFolder,
                   "the content folder; globs and script folders are relative to it")
        ->type_name("DIR")
        ->required();
    app.add_option("--description", o.descriptionPath, "the description file (JSON)")
        ->type_name("FILE")
        ->required();
    app.add_option("--package", o.packageFolder, "the application package's content folder (output)")
        ->type_name("DIR")
        ->required();
    app.add_option("--server", o.serverFolder, "the content-server folder (output); default: none")
        ->type_name("DIR");
    app.add_option("--luajit", o.luajit,
                   "an external compiler run as '<PATH> -b -g'; default: the linked LuaJIT compiles")
        ->type_name("PATH");
    // The fields are filled in here, after every option is registered.
    r.outcome = tools::Parse(app, argc, argv);
    return r;
}

} // namespace kalvora::bundle
