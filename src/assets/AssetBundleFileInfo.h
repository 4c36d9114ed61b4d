#pragma once
// Bundle sizes from the content server's "file_info.txt": pairs of a bundle name and its
// size in bytes, separated by blanks or line feeds. Fetched once per process; a text that
// does not parse leaves the table not loaded, so a later fetch tries again.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "assets/WaitObjects.h"

namespace Kalvora {

class AssetBundleFileInfo : public IFileInfoTable, public std::enable_shared_from_this<AssetBundleFileInfo> {
  public:
    AssetBundleFileInfo() = default;

    int32_t GetSize(const std::string& name) const override;
    bool IsLoaded() const override { return loaded_; }
    bool IsFetching() const { return fetch_ != nullptr; }
    // The fetch in flight, a finished wait when loaded, else a new fetch. The table must be
    // owned by a shared_ptr.
    std::shared_ptr<WaitLoadFileInfo> LoadFileInfoFrom(const std::string& url);
    void EndFetch() override;
    // A repeated name refuses the text like a malformed one.
    bool ParseFileInfo(const std::string& text) override;

  private:
    bool loaded_ = false;
    std::shared_ptr<WaitLoadFileInfo> fetch_;
    std::unordered_map<std::string, int32_t> sizes_;
};

} // namespace Kalvora
