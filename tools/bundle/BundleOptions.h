#pragma once
// Command line of kalvora-bundle.
#include "common/ToolCli.h"
#include "engine/bundles/ContentBuilder.h"

namespace kalvora::bundle {

struct ParseResult {
    tools::CliOutcome outcome; // outcome.run: build with `options`
    engine::ContentBuildOptions options;
};

ParseResult ParseOptions(int argc, const char* const* argv);

} // namespace kalvora::bundle
