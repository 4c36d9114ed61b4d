#pragma once
// Class-level helpers for scripts: folder creation, a finished download written to a file,
// integer formatting. Errors (a folder or file that cannot be written, a bad format) raise
// to the caller.
#include <cstdint>
#include <string>

#include "engine/http/WebRequest.h"

class RuntimeAssetHelper {
  public:
    // Creates the folder part of `path` with every missing parent.
    static void InsureDirectory(const std::string& path);
    // The request's whole body written to `path`, replacing the file.
    static void WriteWebRequestData(const std::string& path, const engine::WebRequest& request);
    // The integer with a standard numeric format ("D5", "X", "N0", ...).
    static std::string IntToString(int32_t value, const std::string& format);
};
