/*
 * Static script helpers that turn the file layer's error strings into IOException, so a normal
 * return means that the folder or file was written.
 */
#include "assets/RuntimeAssetHelper.h"

#include "engine/content/Files.h"
#include "engine/content/Paths.h"
#include "engine/support/Errors.h"
#include "engine/text/NumberFormat.h"

void RuntimeAssetHelper::InsureDirectory(const std::string& path) {
    const std::string folder = engine::Path::GetDirectoryName(path);
    // A bare name such as "a.txt" has no folder part, so there is nothing to create.
    if (folder.empty() || engine::Files::DirectoryExists(folder)) return;
    std::string error;
    if (!engine::Files::CreateDirectory(folder, &error)) throw engine::IOException(error);
}

void RuntimeAssetHelper::WriteWebRequestData(const std::string& path, const engine::WebRequest& request) {
    InsureDirectory(path);
    std::string error;
    if (!engine::Files::WriteAllBytes(path, request.data(), &error)) throw engine::IOException(error);
}

std::string RuntimeAssetHelper::IntToString(int32_t value, const std::string& format) {
    return engine::ToString(value, format);
}
