/*
 * Opens bundle files and turns their entries into engine objects on demand. An open goes from a
 * canonical file key through BundleReader to Open, which enters the bundle and its scenes in one
 * shared registry. LoadAsset finds entries by name, tests them against the requested type and
 * hands the payload to a loader; results are cached per entry. Asynchronous opens read on a worker
 * thread, asynchronous loads are only queued, and CompletePending finishes both in the input
 * phase, or at once without a world. Unload undoes the registration, closes the reader and can
 * destroy the loaded objects.
 */
#include "engine/bundles/AssetBundle.h"

#include <algorithm>
#include <filesystem>
#include <future>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/assets/AudioClip.h"
#include "engine/assets/Font.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture.h"
#include "engine/bundles/AssetBundleManifest.h"
#include "engine/content/Hash128.h"
#include "engine/content/Paths.h"
#include "engine/data/AssetResolver.h"
#include "engine/data/Document.h"
#include "engine/runtime/PendingWork.h"
#include "engine/runtime/World.h"
#include "engine/support/Console.h"
#include "engine/support/Errors.h"
#include "engine/text/Ascii.h"

namespace engine {

KALVORA_TYPE(engine::AssetBundle, "engine", engine::Object);

namespace {

// What the worker hands to the main thread. A null reader means the open failed and `error` is
// logged; `refused` is passed on to the request.
struct ReadResult {
    std::unique_ptr<BundleReader> reader;
    std::string error;
    bool refused = false;
};

struct PendingOpen {
    std::string key;
    std::string path;
    std::future<ReadResult> future;
    std::shared_ptr<AssetBundleCreateRequest> request;
    std::vector<std::shared_ptr<AssetBundleCreateRequest>> joined; // later opens of the same file
    std::future<void> worker;                                      // joined when the open is dropped
};

// The bundle is held weakly, so a queued load does not keep it alive; if it is gone or unloaded by
// the time the load runs, the request still completes, without an asset. With `all` set, `name` is
// unused.
struct PendingLoad {
    std::weak_ptr<AssetBundle> bundle;
    std::string name;
    const Type* type;
    bool all;
    std::shared_ptr<AssetBundleRequest> request;
};

// State shared by all bundles. `loaded` owns its bundles, so an open bundle stays alive until
// Unload even if the caller drops its pointer.
struct Registry {
    std::vector<std::shared_ptr<AssetBundle>> loaded; // in open order
    std::vector<PendingOpen> opens;
    std::vector<PendingLoad> loads;
    std::unordered_map<std::string, AssetLoader> loaders;
    std::unordered_map<std::string, int> sceneOwners; // scene name -> bundle instance id
    std::weak_ptr<int> serviceToken;
    bool builtins = false;
};

Registry& R() {
    static Registry r;
    return r;
}

std::string AlreadyLoadedText(const std::string& path) {
    return "The AssetBundle '" + path +
           "' can't be loaded because another AssetBundle with the same files is already loaded.";
}

// Resolves asset references of documents: no bundle name or this bundle's name means this
// bundle, any other name a loaded bundle of that name.
class BundleResolver final : public AssetResolver {
  public:
    explicit BundleResolver(std::weak_ptr<AssetBundle> self) : self_(std::move(self)) {}
    std::shared_ptr<Object> Resolve(const AssetKey& key, const Type* expected) override {
        auto self = self_.lock();
        std::shared_ptr<AssetBundle> bundle;
        if (self && (key.bundleName.empty() || key.bundleName == self->bundleName()))
            bundle = self;
        else
            bundle = AssetBundle::FindLoaded(key.bundleName);
        if (!bundle || !bundle->isLoaded()) {
            Console::LogError("The AssetBundle '" + key.bundleName + "' that holds '" + key.assetName +
                              "' is not loaded.");
            return nullptr;
        }
        return bundle->LoadAsset(key.assetName, expected);
    }

  private:
    // Weak, because the resolvers given to registered scenes are kept apart from the bundle and
    // must not own it.
    std::weak_ptr<AssetBundle> self_;
};

// Works only for a bundle owned by a shared_ptr, as those made with New in Open are.
std::shared_ptr<AssetBundle> SelfOf(AssetBundle& b) {
    return std::static_pointer_cast<AssetBundle>(b.shared_from_this());
}

std::shared_ptr<Object> LoadText(const AssetLoadContext& c) {
    return New<TextAsset>(std::string(c.text()));
}

std::shared_ptr<Object> LoadTexture(const AssetLoadContext& c) {
    auto t = New<Texture2D>();
    if (!t->LoadImage(c.payload.data(), c.payload.size())) {
        Console::LogError("The asset '" + c.entry.path + "' of AssetBundle '" + c.bundle.bundleName() +
                          "' is not a PNG or JPEG image.");
        return nullptr;
    }
    return t;
}

std::shared_ptr<Object> LoadTemplateAsset(const AssetLoadContext& c) {
    // The resolver lives on the stack and is passed by pointer, so it serves references only while
    // this call runs.
    BundleResolver resolver(SelfOf(c.bundle));
    return LoadTemplate(c.text(), c.entry.path, &resolver);
}

std::shared_ptr<Object> LoadDocumentAsset(const AssetLoadContext& c) {
    BundleResolver resolver(SelfOf(c.bundle));
    return LoadDataAsset(c.text(), c.entry.path, &resolver);
}

// A packed font file becomes a font named after the file, on those bytes; a font document is
// a data asset like any other.
std::shared_ptr<Object> LoadFont(const AssetLoadContext& c) {
    if (!FontFaces::LooksLikeFontFile(c.payload)) return LoadDocumentAsset(c);
    // The bytes are copied into shared storage, so the font does not depend on the payload, which
    // belongs to the load context.
    auto bytes = std::make_shared<const std::vector<uint8_t>>(c.payload.begin(), c.payload.end());
    return Font::CreateFromBytes(Path::GetFileNameWithoutExtension(c.entry.path), std::move(bytes));
}

// A packed audio file becomes a clip named after the file with the header's length; one
// libsndfile refuses gives a clip of length 0 and one error line.
std::shared_ptr<Object> LoadAudioClip(const AssetLoadContext& c) {
    const auto text = c.text();
    // Tells a document from audio data by its first character that is not white space: `{` means a
    // document. An empty or blank payload goes on to the audio reader, which reports it through
    // `error`.
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && text[first] == '{') return LoadDocumentAsset(c);
    std::string error;
    auto clip = AudioClip::CreateFromFile(Path::GetFileNameWithoutExtension(c.entry.path), c.payload.data(),
                                          c.payload.size(), &error);
    if (!error.empty())
        Console::LogError("The asset '" + c.entry.path + "' of AssetBundle '" + c.bundle.bundleName() +
                          "' is not an audio file: " + error);
    return clip;
}

std::shared_ptr<Object> LoadManifest(const AssetLoadContext& c) {
    std::string error;
    auto m = AssetBundleManifest::Parse(c.text(), &error);
    if (!m) Console::LogError("AssetBundle '" + c.bundle.bundleName() + "': " + error);
    return m;
}

void EnsureBuiltins() {
    auto& r = R();
    if (r.builtins) return;
    // emplace leaves an existing entry alone, and RegisterLoader runs this first, so a loader
    // registered there replaces the built-in one for its type.
    r.builtins = true;
    r.loaders.emplace("TextAsset", &LoadText);
    r.loaders.emplace("Texture2D", &LoadTexture);
    r.loaders.emplace("GameObject", &LoadTemplateAsset);
    r.loaders.emplace("Font", &LoadFont);
    r.loaders.emplace("AudioClip", &LoadAudioClip);
    r.loaders.emplace("AssetBundleManifest", &LoadManifest);
}

// A suffix is a dash and the 32 characters of a hash, 33 in all, and the part after the dash must
// parse as a hash.
bool IsHashSuffix(std::string_view s) {
    if (s.size() != 33 || s[0] != '-') return false;
    return Hash128::Parse(s.substr(1)).has_value();
}

} // namespace

AssetBundle::AssetBundle() = default;
AssetBundle::~AssetBundle() = default;

// Gives different spellings of one path the same key, so `a/../b` and `b` count as one file. The
// weak form accepts a file that does not exist, which leaves that error to the reader; if the path
// cannot be resolved, it is used as given.
std::string AssetBundle::FileKey(const std::string& path) {
    std::error_code ec;
    auto p = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    return ec ? path : p.generic_string();
}

std::string AssetBundle::NameFromFile(const std::string& path) {
    std::string file = Path::GetFileName(path);
    // Cuts `ui-` plus 32 hash digits down to `ui`. The size must exceed 33, so a file name that is
    // nothing but a suffix is kept and the bundle name does not become empty.
    if (file.size() > 33 && IsHashSuffix(std::string_view(file).substr(file.size() - 33)))
        file.resize(file.size() - 33);
    return file;
}

std::shared_ptr<AssetBundle> AssetBundle::FindLoaded(std::string_view bundleName) {
    for (auto& b : R().loaded)
        if (b->bundleName() == bundleName) return b;
    return nullptr;
}

// Takes over the reader and makes the bundle, naming it from its info entry or else after the
// file. When it returns null the reader is destroyed with the parameter.
std::shared_ptr<AssetBundle> AssetBundle::Open(std::unique_ptr<BundleReader> reader, const std::string& key) {
    std::string name;
    nlohmann::json sceneNames;
    if (const BundleEntry* info = reader->Find(kBundleInfoPath); info && info->typeName == kBundleInfoType) {
        auto bytes = reader->Payload(*info);
        // Parsing without exceptions turns broken JSON into a discarded value, which is not an
        // object, so the name falls back to the file name and the scenes to theirs.
        auto j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
        if (j.is_object() && j.contains("name") && j["name"].is_string()) name = j["name"].get<std::string>();
        if (j.is_object() && j.contains("scenes") && j["scenes"].is_object()) sceneNames = j["scenes"];
    }
    if (name.empty()) name = NameFromFile(reader->FilePath());
    // The name is checked as well as the file, because references between bundles are resolved by
    // name: a second file that carries a loaded bundle's name is refused.
    for (auto& b : R().loaded)
        if (b->key_ == key || b->bundleName() == name) {
            Console::LogError(AlreadyLoadedText(reader->FilePath()));
            return nullptr;
        }
    auto bundle = New<AssetBundle>();
    bundle->SetName(name);
    bundle->path_ = reader->FilePath();
    bundle->key_ = key;
    bundle->reader_ = std::move(reader);
    R().loaded.push_back(bundle);

    // Scenes are loadable by name while the bundle is open.
    for (auto& e : bundle->reader_->Entries()) {
        if (e.typeName != "Scene") continue;
        std::string sceneName = Path::GetFileNameWithoutExtension(e.path);
        // `sceneNames` stays null when the info lists no scenes; find on a JSON value that is not
        // an object returns end(), so the file name is used.
        if (auto it = sceneNames.find(e.path); it != sceneNames.end() && it->is_string())
            sceneName = it->get<std::string>();
        auto bytes = bundle->reader_->Payload(e);
        std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (RegisterSceneDocument(sceneName, text, std::make_shared<BundleResolver>(bundle))) {
            // Only a scene that was really registered gets an owner. A later bundle with the same
            // scene name takes the entry over, which Unload checks by instance id.
            R().sceneOwners[sceneName] = bundle->GetInstanceID();
            bundle->scenes_.push_back(sceneName);
        }
    }
    return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path) {
    std::string key = FileKey(path);
    // A file still being read by an asynchronous open counts as loaded here. Both checks come
    // before the file is read; Open repeats the check and adds the bundle name.
    for (auto& p : R().opens)
        if (p.key == key) {
            Console::LogError(AlreadyLoadedText(path));
            return nullptr;
        }
    for (auto& b : R().loaded)
        if (b->key_ == key) {
            Console::LogError(AlreadyLoadedText(path));
            return nullptr;
        }
    std::string error;
    auto reader = BundleReader::Open(path, &error);
    if (!reader) {
        Console::LogError(error);
        return nullptr;
    }
    return Open(std::move(reader), key);
}

// Always returns a request. A second call for a file still being read joins the first and gets the
// same bundle, while one for a file already loaded is done at once without a bundle.
std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::string& path) {
    auto request = std::make_shared<AssetBundleCreateRequest>();
    std::string key = FileKey(path);
    for (auto& p : R().opens)
        if (p.key == key) {
            p.joined.push_back(request);
            return request;
        }
    if (std::any_of(R().loaded.begin(), R().loaded.end(), [&](auto& b) { return b->key_ == key; })) {
        Console::LogError(AlreadyLoadedText(path));
        request->SetDone();
        return request;
    }
    // The worker only reads and checks bytes; the bundle object is made on the main thread.
    // The read counts as engine work in flight until its result is ready to be picked up.
    auto result = std::make_shared<std::promise<ReadResult>>();
    auto future = result->get_future();
    auto worker =
        std::async(std::launch::async, [path, result, work = PendingWork::Ticket(WorkKind::Local)]() mutable {
            ReadResult r;
            r.reader = BundleReader::Open(path, &r.error, &r.refused);
            result->set_value(std::move(r));
            // Called after set_value, so there is no moment when the work looks finished but its
            // result cannot yet be picked up.
            work.Done();
        });
    R().opens.push_back({key, path, std::move(future), request, {}, std::move(worker)});
    EnsureService();
    if (!World::TryCurrent()) { // no frame to complete it in: finish now
        // CompletePending only polls and would skip a read that is still running, so the wait has
        // to come first.
        R().opens.back().future.wait();
        CompletePending();
    }
    return request;
}

// All reads share one deadline: with 100 ms and two reads, the wait is about 100 ms in all, not
// 200. Requests are not completed here; that is left to CompletePending.
bool AssetBundle::WaitForPendingReads(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (auto& p : R().opens)
        if (p.future.wait_until(deadline) != std::future_status::ready) return false;
    return true;
}

void AssetBundle::EnsureService() {
    World* world = World::TryCurrent();
    if (!world || !R().serviceToken.expired()) return;
    // The token lives in the service: when the world goes, so does the token, and the next
    // request registers with the new world.
    auto token = std::make_shared<int>(0);
    R().serviceToken = token;
    world->AddService(FramePhase::Input, [token] { CompletePending(); });
}

void AssetBundle::CompletePending() {
    auto& r = R();
    // The index moves on only past reads that are not ready, as erasing shifts the next open into
    // the same slot. With A and C ready and B not, A goes from slot 0, B is passed there, and C
    // goes from slot 1.
    for (size_t i = 0; i < r.opens.size();) {
        auto& p = r.opens[i];
        if (p.future.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++i;
            continue;
        }
        ReadResult result = p.future.get();
        // What is still needed is taken out first, because `p` refers to a vector element and is
        // no longer valid after the erase. Erasing also destroys the worker's future, which waits
        // for that thread to end.
        auto request = p.request;
        auto joined = std::move(p.joined);
        std::string key = p.key;
        r.opens.erase(r.opens.begin() + std::ptrdiff_t(i));
        if (result.reader)
            request->bundle_ = Open(std::move(result.reader), key);
        else
            Console::LogError(result.error);
        request->bytesRefused_ = result.refused;
        // Marked done only after the result fields are set, so whoever sees a finished request can
        // read them. The joined requests follow the same order.
        request->SetDone();
        for (auto& other : joined) {
            other->bundle_ = request->bundle_;
            other->bytesRefused_ = request->bytesRefused_;
            other->SetDone();
        }
    }
    // Loads asked for before this step; a loader may queue new ones for the next frame.
    auto loads = std::move(r.loads);
    // A moved-from vector has no specified content, so it is cleared before loaders run and may
    // queue new loads.
    r.loads.clear();
    for (auto& l : loads) {
        auto bundle = l.bundle.lock();
        if (bundle && bundle->isLoaded()) {
            if (l.all)
                l.request->all_ = bundle->LoadAllAssets(l.type);
            else
                l.request->asset_ = bundle->LoadAsset(l.name, l.type);
            // A request for all assets also offers the first of them as its single asset.
            if (l.all && !l.request->all_.empty()) l.request->asset_ = l.request->all_.front();
        }
        l.request->SetDone();
    }
}

bool AssetBundle::IsAssetEntry(const BundleEntry& e) const {
    return e.typeName != "Scene" && e.typeName != kBundleInfoType;
}

// Returns entry indices, best match first: whole path, then bare file name. `Icon.PNG` is lowered
// to `icon.png` and so finds `ui/icon.png` in the second pass. Only the request is lowered, so an
// entry path with capitals would not match.
std::vector<size_t> AssetBundle::Candidates(std::string_view name) const {
    std::vector<size_t> out;
    if (!reader_) return out;
    std::string key = AsciiLower(Path::Normalize(name));
    auto& entries = reader_->Entries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (IsAssetEntry(entries[i]) && entries[i].path == key) out.push_back(i);
    for (size_t i = 0; i < entries.size(); ++i)
        if (IsAssetEntry(entries[i]) && entries[i].path != key && Path::GetFileName(entries[i].path) == key)
            out.push_back(i);
    return out;
}

// Decides by the entry's type name where it can, without loading. An entry type equal to or
// derived from the request fits, and an unrelated one does not. In the remaining cases the object
// is loaded and its real type tested; it is then cached, so the LoadEntry that follows costs
// nothing more.
bool AssetBundle::Fits(size_t index, const Type* type) {
    if (!type || type == Type::Of<Object>()) return true;
    const Type* entryType = Type::Find(reader_->Entries()[index].typeName);
    if (entryType && type->IsAssignableFrom(entryType)) return true;
    // A more derived request (or a type name we cannot place): load and test the object.
    if (entryType && !entryType->IsAssignableFrom(type)) return false;
    auto object = LoadEntry(index);
    return object && type->IsAssignableFrom(TypeOf(*object));
}

std::shared_ptr<Object> AssetBundle::LoadEntry(size_t index) {
    if (auto it = loaded_.find(index); it != loaded_.end()) return it->second;
    const BundleEntry& entry = reader_->Entries()[index];
    // Breaks reference cycles: if A refers to B and B back to A, the inner request for A finds its
    // index here and gets null instead of recursing without end.
    if (loading_.count(index)) {
        Console::LogError("The asset '" + entry.path + "' of AssetBundle '" + bundleName() +
                          "' refers to itself.");
        return nullptr;
    }
    EnsureBuiltins();
    // A copy, so the running loader stays intact if RegisterLoader replaces its entry meanwhile.
    AssetLoader loader;
    if (auto it = R().loaders.find(entry.typeName); it != R().loaders.end())
        loader = it->second;
    else if (Type::Find(entry.typeName))
        loader = &LoadDocumentAsset;
    if (!loader) {
        Console::LogError("The asset '" + entry.path + "' of AssetBundle '" + bundleName() +
                          "' has the type '" + entry.typeName + "', which this build cannot load.");
        return nullptr;
    }
    loading_.insert(index);
    std::shared_ptr<Object> object;
    // Exceptions end here as a log line and a null result, so the index always leaves `loading_`.
    // Failures are not cached, and a later request tries again.
    try {
        object = loader(AssetLoadContext{*this, entry, reader_->Payload(entry)});
    } catch (const std::exception& e) {
        Console::LogError("Loading '" + entry.path + "' from AssetBundle '" + bundleName() +
                          "' failed: " + FullText(e));
        object.reset();
    }
    loading_.erase(index);
    if (!object || !reader_) return nullptr; // the loader may have unloaded us
    // The engine names an asset after its file; documents may carry their own name.
    if (object->name().empty() || object->name() == entry.path)
        object->SetName(Path::GetFileNameWithoutExtension(entry.path));
    // A loader may have tracked the object already. Unload uses the same test to choose how to
    // release it.
    if (!Resources::IsTracked(object.get())) Resources::Track(object);
    loaded_[index] = object;
    return object;
}

// Returns the first candidate that fits. If that one fails to load, the result is null and no
// later candidate is tried.
std::shared_ptr<Object> AssetBundle::LoadAsset(std::string_view name, const Type* type) {
    AssertMainThread();
    if (!reader_) {
        Console::LogError("The AssetBundle '" + bundleName() + "' is unloaded; cannot load '" +
                          std::string(name) + "'.");
        return nullptr;
    }
    auto keep = shared_from_this(); // a loader may unload this bundle
    for (size_t index : Candidates(name)) {
        // Fits may have run a loader for the previous candidate, and that loader may have closed
        // the reader.
        if (!reader_) return nullptr;
        if (!Fits(index, type)) continue;
        return LoadEntry(index);
    }
    return nullptr;
}

std::vector<std::shared_ptr<Object>> AssetBundle::LoadAllAssets(const Type* type) {
    std::vector<std::shared_ptr<Object>> out;
    if (!reader_) return out;
    auto keep = shared_from_this();
    // Goes by index and tests the reader on every turn, since a loader may unload the bundle
    // midway; what was loaded until then is returned. Entries that fail to load are left out.
    for (size_t i = 0; reader_ && i < reader_->Entries().size(); ++i) {
        if (!IsAssetEntry(reader_->Entries()[i]) || !Fits(i, type)) continue;
        if (auto o = LoadEntry(i)) out.push_back(std::move(o));
    }
    return out;
}

// Nothing is loaded on another thread: the load waits in the queue for CompletePending on the main
// thread. Without a world it is complete before this returns.
std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string_view name, const Type* type) {
    auto request = std::make_shared<AssetBundleRequest>();
    R().loads.push_back(
        {std::static_pointer_cast<AssetBundle>(shared_from_this()), std::string(name), type, false, request});
    EnsureService();
    if (!World::TryCurrent()) CompletePending();
    return request;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAllAssetsAsync(const Type* type) {
    auto request = std::make_shared<AssetBundleRequest>();
    R().loads.push_back({std::static_pointer_cast<AssetBundle>(shared_from_this()), {}, type, true, request});
    EnsureService();
    if (!World::TryCurrent()) CompletePending();
    return request;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> out;
    if (!reader_) return out;
    for (auto& e : reader_->Entries())
        if (IsAssetEntry(e)) out.push_back(e.path);
    return out;
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
    std::vector<std::string> out;
    if (!reader_) return out;
    for (auto& e : reader_->Entries())
        if (e.typeName == "Scene") out.push_back(e.path);
    return out;
}

// Looks at names only, so true does not promise that the asset will load.
bool AssetBundle::Contains(std::string_view name) const {
    return !Candidates(name).empty();
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    AssertMainThread();
    if (!reader_) return;
    auto keep = shared_from_this(); // the registry may hold the last owner
    auto& r = R();
    for (auto& scene : scenes_) {
        auto it = r.sceneOwners.find(scene);
        // Only the current owner takes a scene name down. If bundle B registered `Main` after
        // bundle A, unloading A leaves B's scene in place.
        if (it != r.sceneOwners.end() && it->second == GetInstanceID()) {
            SceneManager::UnregisterNamedScene(scene);
            r.sceneOwners.erase(it);
        }
    }
    scenes_.clear();
    // The cache is moved out and the reader closed before any object is destroyed, so a nested
    // Unload returns at its first check and a nested LoadAsset is refused.
    auto loaded = std::move(loaded_);
    loaded_.clear();
    reader_.reset();
    r.loaded.erase(
        std::remove_if(r.loaded.begin(), r.loaded.end(), [this](auto& b) { return b.get() == this; }),
        r.loaded.end());
    // With false, the loaded objects are not destroyed here; the bundle only drops its own
    // references to them.
    if (unloadAllLoadedObjects) {
        for (auto& [index, object] : loaded) {
            if (Resources::IsTracked(object.get()))
                Resources::UnloadAsset(object.get());
            else
                Object::DestroyImmediate(object.get());
        }
    }
    Object::DestroyImmediate(this);
}

std::vector<std::shared_ptr<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles() {
    return R().loaded;
}

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
    // Works on a copy, because each Unload erases its bundle from the registry's list.
    auto all = R().loaded;
    for (auto& b : all)
        b->Unload(unloadAllObjects);
}

void AssetBundle::RegisterLoader(std::string typeName, AssetLoader loader) {
    EnsureBuiltins();
    R().loaders[std::move(typeName)] = std::move(loader);
}

std::string AssetBundle::ToString() const {
    return bundleName() + " (engine.AssetBundle)";
}

} // namespace engine
