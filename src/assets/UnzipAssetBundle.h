#pragma once
// First-start extraction: the bundle files that the application package carries as zip
// archives (listed in "zip_list.txt") are written into the bundle cache once per
// installation, at most two archives per frame, under a progress overlay. The marker
// "unziped.txt" in the cache records that it was done.
//
// Every path is normalised and must stay inside the cache folder: a list line that would
// leave it is skipped, an archive entry that would leave it fails its archive. Each entry is
// written under a temporary '.' name and renamed into place once complete, so a failed entry
// leaves no file that the cache would take as present.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Scheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

class UnzipAssetBundleView {
  public:
    // Builds the overlay under the object "UILayer" (nothing when it exists or there is no such object).
    void Open();
    void SetProgress(int32_t curNum, int32_t maxNum);
    void Close();

    // curNum / maxNum as a whole percent, halves to even; 0 when maxNum is 0 or less.
    static int32_t Percent(int32_t curNum, int32_t maxNum);

    engine::GameObject* View() const { return view.get(); }
    engine::Text* ProgressText() const { return progressTxt.get(); }

  private:
    engine::Ref<engine::GameObject> view;
    engine::Ref<engine::Text> progressTxt;
};

class UnzipAssetBundle {
  public:
    using FinishCallback = std::function<void()>;

    UnzipAssetBundle() = default;
    ~UnzipAssetBundle() { Dispose(); }
    UnzipAssetBundle(const UnzipAssetBundle&) = delete;
    UnzipAssetBundle& operator=(const UnzipAssetBundle&) = delete;

    // Calls back at once when the marker exists or the list names no archive; otherwise
    // extracts over the following frames and calls back once all succeeded (never on a failure).
    // A missing "zip_list.txt" raises the package reader's error.
    void Start(FinishCallback finishCallback);
    void Dispose();
    // One archive into `folder`; isSucc false (with a console error) on any failure.
    static void UnzipFile(const std::string& zipFile, const std::string& folder, const std::string& passWord,
                          bool& isSucc);

    // The path relative to the cache folder that an entry or list path names ("AssetBundle/"
    // removed, "." and empty parts dropped); null when it is absolute or has a ".." part.
    static std::optional<std::string> CacheRelative(std::string_view path);

    // Inspection.
    const UnzipAssetBundleView& View() const { return view; }
    const std::deque<std::string>& Queue() const { return zipQueue; }
    const std::vector<std::string>* Paths(const std::string& archive) const;
    bool IsExtracting() const { return updateHandle.linked(); }

  private:
    bool ReadZipList();
    void CrateDirectorys();
    void StartUnZipAllFile();
    void Step();
    void Succeed();
    void StopStep();

    std::unordered_map<std::string, std::vector<std::string>> zipDic;
    std::deque<std::string> zipQueue;
    std::string unzipDir;
    Kalvora::FrameListenerHandle updateHandle;
    FinishCallback unzipFinishCallback;
    UnzipAssetBundleView view;
};
