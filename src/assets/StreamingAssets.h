#pragma once
// Reads text files and folder listings out of the application package through the host's
// asset manager. Class-level state, built on first use, main thread only.
#include <string>
#include <string_view>
#include <unordered_set>

namespace Kalvora {

class StreamingAssets {
  public:
    // The whole packed file as 7-bit ASCII (bytes above 127 read as '?'), read until the
    // end of the stream. A missing file raises the host's error to the caller.
    static std::string ReadAllText(const std::string& filePath);
    // True when the listing of the file's folder holds its name exactly.
    static bool Existed(const std::string& filePath);
    // The package's listing of a folder, fetched once per folder text.
    static const std::unordered_set<std::string>& ListDirectory(const std::string& folder);

    // Forgets the asset manager and the listings (tests install a fresh host).
    static void Reset();
};

} // namespace Kalvora
