/*
 * Extracts the packaged archives into the cache folder, spread over frames. Start either finishes
 * at once or reads the list, creates the folders, opens the overlay and registers Step as a frame
 * listener. Step takes archives off the queue and passes them to UnzipFile until the queue is
 * empty, when Succeed writes the marker, or until one fails, when the listener is removed. List
 * paths and archive entry names both go through CacheRelative, so they resolve to the same places
 * under the cache folder.
 */
#include "assets/UnzipAssetBundle.h"

#include <array>

#include "assets/LoadRawImageURL.h"
#include "assets/StreamingAssets.h"
#include "engine/assets/Font.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/content/Files.h"
#include "engine/content/Paths.h"
#include "engine/math/Mathf.h"
#include "engine/platform/ZipReader.h"
#include "engine/scene/Transform.h"
#include "engine/support/Console.h"
#include "engine/text/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIObject.h"
#include "lua/LuaDebugLog.h"

using Kalvora::LuaDebugLog;

namespace {

constexpr std::string_view kBundlePrefix = "AssetBundle/";
constexpr const char* kMarker = "unziped.txt";

void RemoveAll(std::string& text, std::string_view part) {
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}

// Empty pieces are kept: "a  b" with two blanks gives three pieces, and an empty text gives one.
// The pieces are views, so the text must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? text.npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

engine::RectTransform* Rect(engine::GameObject* go) {
    return dynamic_cast<engine::RectTransform*>(go->transform());
}

// Anchors on the parent's corners with zero offsets make the rectangle cover its parent.
void Fill(engine::RectTransform* rect) {
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
}

} // namespace

// ---- the overlay ----

int32_t UnzipAssetBundleView::Percent(int32_t curNum, int32_t maxNum) {
    if (maxNum <= 0) return 0;
    // 1 of 3 gives 33.3 and shows 33; 1 of 8 gives 12.5 and shows 12, the even neighbour.
    const float percent = static_cast<float>(curNum) / static_cast<float>(maxNum) * 100.0f;
    return engine::Mathf::RoundToInt(percent);
}

void UnzipAssetBundleView::Open() {
    if (view) return;
    engine::GameObject* layer = engine::GameObject::Find("UILayer");
    // Without the layer both references stay empty, and SetProgress and Close then do nothing, so
    // extraction runs on without an overlay.
    if (!layer) return;
    engine::GameObject* root = engine::CreateUIObject("UnzaipAssetView", layer->transform());
    Fill(Rect(root));
    view = root;

    engine::GameObject* background = engine::CreateUIObject("background", root->transform());
    Fill(Rect(background));
    background->AddComponent<engine::RawImage>();
    auto* loader = background->AddComponent<Kalvora::LoadRawImageURL>();
    const std::string picture =
        engine::Path::Combine(engine::AppPaths::streamingAssetsPath(), "AgentAssets/loading_bg.png");
    // A missing background is only logged; the progress text below is still built.
    try {
        loader->SetURL(picture);
    } catch (const std::exception&) {
        engine::Console::LogError("unzip bg not found:" + picture);
    }

    engine::GameObject* progress = engine::CreateUIObject("ProgressTxt", root->transform());
    auto* rect = Rect(progress);
    rect->SetAnchorMin({0.5f, 0.05f});
    rect->SetAnchorMax({0.5f, 0.05f});
    rect->SetSizeDelta({700, 100});
    auto* text = progress->AddComponent<engine::Text>();
    text->SetFontSize(24);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    progressTxt = text;

    const std::string fontBundle =
        engine::Path::Combine(engine::AppPaths::streamingAssetsPath(), "AgentAssets/zipttf");
    std::shared_ptr<engine::Font> font;
    if (engine::Files::FileExists(fontBundle)) {
        if (auto bundle = engine::AssetBundle::LoadFromFile(fontBundle)) {
            font = bundle->LoadAsset<engine::Font>("SIMHEI");
            // The font stays loaded on its own; the bundle is not needed again.
            bundle->Unload(false);
        }
    }
    if (font)
        text->SetFont(font);
    else
        engine::Console::LogError("unzip font not found :" + fontBundle);
}

void UnzipAssetBundleView::SetProgress(int32_t curNum, int32_t maxNum) {
    if (auto* text = progressTxt.get())
        text->SetText(engine::Format("首次解压资源，请稍等【{0}%】（不消耗流量）", Percent(curNum, maxNum)));
}

void UnzipAssetBundleView::Close() {
    if (auto* go = view.get()) engine::Object::Destroy(go);
    // Clearing the reference lets a later Open build a new overlay.
    view = nullptr;
    progressTxt = nullptr;
}

// ---- the extraction ----

std::optional<std::string> UnzipAssetBundle::CacheRelative(std::string_view path) {
    std::string text(path);
    // Removed wherever it occurs, so "AssetBundle/ui/a" and "ui/a" name the same cache file. This
    // comes before the absolute-path tests because removal can expose a leading slash:
    // "AssetBundle//a" becomes "/a" and is refused.
    RemoveAll(text, kBundlePrefix);
    if (!text.empty() && (text[0] == '/' || text[0] == '\\')) return std::nullopt;
    // Catches drive forms such as "C:x", which do not begin with a slash.
    if (text.size() >= 2 && text[1] == ':') return std::nullopt;
    std::string out;
    size_t start = 0;
    // Both slash kinds separate parts and the result uses '/': "ui\icons/./a/" yields ui, icons,
    // ".", a and an empty part, and comes out as "ui/icons/a". When no separator is left, end is
    // the text's size, so start passes it and the loop stops.
    while (start <= text.size()) {
        size_t end = text.find_first_of("/\\", start);
        if (end == std::string::npos) end = text.size();
        const std::string_view part = std::string_view(text).substr(start, end - start);
        if (part == "..") return std::nullopt;
        if (!part.empty() && part != ".") {
            if (!out.empty()) out += '/';
            out += part;
        }
        start = end + 1;
    }
    return out;
}

const std::vector<std::string>* UnzipAssetBundle::Paths(const std::string& archive) const {
    const auto it = zipDic.find(archive);
    return it == zipDic.end() ? nullptr : &it->second;
}

void UnzipAssetBundle::Start(FinishCallback finishCallback) {
    // Drops the listener of an earlier run, so a repeated Start never leaves two of them stepping
    // the same queue.
    StopStep();
    unzipFinishCallback = std::move(finishCallback);
    unzipDir = engine::Path::Combine(engine::AppPaths::persistentDataPath(), "AssetCache");
    if (!engine::Files::DirectoryExists(unzipDir)) engine::Files::CreateDirectory(unzipDir);
    // The marker is tested first, so once it exists the list is not read at all.
    if (engine::Files::FileExists(engine::Path::Combine(unzipDir, kMarker)) || !ReadZipList()) {
        if (auto callback = unzipFinishCallback) callback();
        return;
    }
    // The folders come from the list's paths and are made before the first archive is opened.
    CrateDirectorys();
    StartUnZipAllFile();
}

void UnzipAssetBundle::Dispose() {
    StopStep();
}

void UnzipAssetBundle::StopStep() {
    if (updateHandle.linked()) Kalvora::Scheduler::RemoveFrameListener(updateHandle);
    updateHandle = {};
}

bool UnzipAssetBundle::ReadZipList() {
    zipDic.clear();
    zipQueue.clear();
    const std::string text = Kalvora::StreamingAssets::ReadAllText("zip_list.txt");
    for (std::string_view line : Split(text, '\n')) {
        const auto pieces = Split(line, ' ');
        // Blank lines and lines without exactly one blank are passed over silently. "p.zip
        // AssetBundle/ui/a" records the path "ui/a" under the archive "p.zip".
        if (pieces.size() != 2) continue;
        const auto relative = CacheRelative(pieces[1]);
        if (!relative) {
            engine::Console::LogError(engine::Format(
                "[UnzipAssetBundle] zip_list.txt line skipped, its path leaves the cache folder: {0}",
                std::string(line)));
            continue;
        }
        const std::string archive(pieces[0]);
        auto [it, added] = zipDic.try_emplace(archive);
        // Queued only at its first line, so an archive with many paths is extracted once, in list
        // order. The queue therefore starts with as many items as zipDic, which Step relies on for
        // its total.
        if (added) zipQueue.push_back(archive);
        it->second.push_back(*relative);
    }
    return !zipQueue.empty();
}

void UnzipAssetBundle::CrateDirectorys() {
    LuaDebugLog::Log("[UnzipAssetBundle] Start CrateFolders: " + unzipDir);
    for (const auto& [archive, paths] : zipDic) {
        for (const auto& path : paths) {
            const auto parts = Split(path, '/');
            std::string folder = unzipDir;
            // Stops before the last part, which is the file name: "ui/icons/a" creates "ui" and
            // then "ui/icons", parents first.
            for (size_t i = 0; i + 1 < parts.size(); ++i) {
                folder += '/';
                folder += parts[i];
                if (!engine::Files::DirectoryExists(folder)) engine::Files::CreateDirectory(folder);
            }
        }
    }
}

void UnzipAssetBundle::StartUnZipAllFile() {
    LuaDebugLog::Log("[UnzipAssetBundle] start unzip all file");
    view.Open();
    view.SetProgress(0, 100);
    // The listener captures this object by raw pointer, so it must be removed before the object
    // goes; the destructor does that through Dispose.
    updateHandle = Kalvora::Scheduler::AddFrameListener([this] { Step(); });
}

void UnzipAssetBundle::Step() {
    const auto total = static_cast<int32_t>(zipDic.size());
    for (int inPass = 0;;) {
        // Tested before each archive, the two-per-pass limit after it. With three archives the
        // first pass shows 33 and 67 percent and returns; the second shows 100, finds the queue
        // empty and succeeds in the same pass. With four, a third pass only finishes.
        if (zipQueue.empty()) {
            Succeed();
            return;
        }
        const std::string archive = zipQueue.front();
        zipQueue.pop_front();
        bool ok = false;
        UnzipFile(engine::Path::Combine(engine::AppPaths::streamingAssetsPath(), archive), unzipDir, "", ok);
        view.SetProgress(total - static_cast<int32_t>(zipQueue.size()), total);
        if (!ok) {
            LuaDebugLog::LogError("[UnZipAllFile] unzip fail " + archive);
            // No marker is written on this path, so the next Start reads the list and begins again
            // from the first archive.
            StopStep();
            return;
        }
        if (++inPass == 2) return;
    }
}

void UnzipAssetBundle::Succeed() {
    LuaDebugLog::Log("[UnZipAllFile] unzip succ");
    // Written only after the last archive has succeeded, because Start takes the file's mere
    // existence as proof of a finished extraction. The count inside is not read back here.
    engine::Files::WriteAllText(engine::Path::Combine(unzipDir, kMarker), std::to_string(zipDic.size()));
    view.Close();
    // Unhooked before the callback, so a callback that calls Start again keeps its new listener.
    StopStep();
    // A copy: the callback may destroy this object.
    if (auto callback = unzipFinishCallback) callback();
}

void UnzipAssetBundle::UnzipFile(const std::string& zipFile, const std::string& folder,
                                 const std::string& passWord, bool& isSucc) {
    // False from the start, so every early return below reports failure; only the last statement
    // sets it true.
    isSucc = false;
    engine::ZipReader reader;
    if (!reader.Open(zipFile)) {
        engine::Console::LogError(reader.error());
        return;
    }
    reader.SetPassword(passWord);
    std::array<uint8_t, 2048> buffer;
    while (reader.NextEntry()) {
        if (reader.EntryName().empty()) continue;
        const auto relative = CacheRelative(reader.EntryName());
        if (!relative) {
            // Ends the whole archive, whereas a bad list line is merely skipped. Entries committed
            // earlier stay in the folder.
            engine::Console::LogError(engine::Format(
                "Refused the entry {0} of {1}: its path leaves the folder.", reader.EntryName(), zipFile));
            return;
        }
        const std::string target = relative->empty() ? folder : folder + "/" + *relative;
        engine::AtomicFileWriter writer;
        writer.SetDurable(false);
        std::string error;
        if (!writer.Open(target, &error)) {
            engine::Console::LogError(error);
            return;
        }
        for (;;) {
            // Negative means a read error, 0 the end of this entry, and anything else the number
            // of bytes now in the buffer.
            const int64_t n = reader.Read(buffer.data(), buffer.size());
            if (n < 0) {
                engine::Console::LogError(reader.error());
                return;
            }
            if (n == 0) break;
            if (!writer.Write(buffer.data(), static_cast<size_t>(n))) {
                engine::Console::LogError("Could not write " + target);
                return;
            }
        }
        if (!writer.Commit(&error)) {
            engine::Console::LogError(error);
            return;
        }
    }
    // NextEntry also returns false when reading breaks off, so the error text is what separates a
    // damaged archive from a normal end.
    if (!reader.error().empty()) {
        engine::Console::LogError(reader.error());
        return;
    }
    isSucc = true;
}
