/*
 * Builds asset bundles from a JSON description and a content folder, and writes them with a
 * manifest, a version text and list files into a package folder and, if one is given, a server
 * folder. BuildRun does the work in stages that share its bundles_ table: read content and
 * scripts, resolve references, check, pack, then write. Problems are collected as texts in the
 * result, and a stage that finds errors keeps the later ones from running, so output files are
 * written only once the packed content has passed the checks. Hashes exist only after packing, so
 * the manifest, the folded version and the aliases are made there. Orders are kept fixed
 * throughout because packed bytes decide the hashes, and the hashes name the files.
 */
#include "engine/bundles/ContentBuilder.h"

#include <lua.hpp>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_map>

#include "engine/assets/AudioFileInfo.h"
#include "engine/assets/FontFace.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/AssetBundleManifest.h"
#include "engine/content/BundleFile.h"
#include "engine/content/Files.h"
#include "engine/content/Paths.h"
#include "engine/data/Document.h"
#include "engine/data/Type.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Ascii.h"
#include "engine/text/Utf.h"

namespace engine {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {
// Bytecode with debug info, as `luajit -b -g` writes it, from the LuaJIT this program links:
// bytecode differs between 64-bit and 32-bit builds, so it must come from the target's own VM.
int WriteChunk(lua_State*, const void* data, size_t size, void* out) {
    // lua_dump may deliver the chunk in several pieces, so each is appended; a return value other
    // than 0 would stop the dump.
    auto* bytes = static_cast<std::vector<uint8_t>*>(out);
    bytes->insert(bytes->end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    return 0;
}
// Loads the script into a fresh Lua state and dumps the compiled function without ever calling it.
// On nullopt, error holds the reason.
std::optional<std::vector<uint8_t>> CompileLua(const fs::path& file, const std::string& chunkName,
                                               std::string& error) {
    auto source = Files::ReadAllBytes(file.string(), &error);
    if (!source) return std::nullopt;
    lua_State* L = luaL_newstate();
    if (!L) {
        error = "cannot create a Lua state";
        return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> out;
    // A leading "@" tells Lua that the chunk name is a file name, so messages begin with the path
    // and line rather than with a quoted piece of the source.
    std::string name = "@" + chunkName;
    if (luaL_loadbuffer(L, reinterpret_cast<const char*>(source->data()), source->size(), name.c_str()) !=
        0) {
        const char* msg = lua_tostring(L, -1);
        // The message belongs to the Lua state, so it is copied here, before lua_close frees it.
        error = msg ? msg : "unknown error";
    } else {
        std::vector<uint8_t> bytes;
        if (lua_dump(L, WriteChunk, &bytes) == 0)
            out = std::move(bytes);
        else
            error = "cannot write bytecode";
    }
    lua_close(L);
    return out;
}

constexpr const char* kManifestBundle = "AssetBundle";
constexpr const char* kLookupBundle = "lua_lookup";
constexpr const char* kLookupAsset = "luajit_bundle_lookup";
constexpr const char* kScriptPrefix = "Assets/Game/LuaBundleJit/";
constexpr const char* kScriptBundlePrefix = "luajit/";

// '**' is any number of folders; '*' and '?' stay inside one path component.
bool GlobMatch(const std::vector<std::string>& pat, size_t pi, const std::vector<std::string>& path,
               size_t si) {
    if (pi == pat.size()) return si == path.size();
    if (pat[pi] == "**") {
        for (size_t k = si; k <= path.size(); ++k)
            if (GlobMatch(pat, pi + 1, path, k)) return true;
        return false;
    }
    if (si == path.size() || !Files::MatchesPattern(path[si], pat[pi])) return false;
    return GlobMatch(pat, pi + 1, path, si + 1);
}

bool HasWildcard(std::string_view s) {
    return s.find_first_of("*?") != std::string_view::npos;
}

// Regular files under folder, as '/'-separated paths relative to it, sorted; hidden names
// (temporary files) are left out.
std::vector<std::string> ListTree(const fs::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::string leaf = it->path().filename().string();
        if (!leaf.empty() && leaf[0] == '.') {
            // Without this the walk would still enter a hidden folder and list the files in it.
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file()) out.push_back(fs::relative(it->path(), folder).generic_string());
    }
    // The file system gives no fixed order. Sorting makes equal content produce the same entry
    // order, and with it the same bundle hash.
    std::sort(out.begin(), out.end());
    return out;
}

// The parser's own message for a text that does not parse.
std::string ParseError(const std::string& text) {
    // The callers parse with exceptions off and learn only that it failed, so the text is parsed
    // once more here to obtain the message.
    try {
        Json j = Json::parse(text);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "unexpected content";
}

std::string ReadText(const std::vector<uint8_t>& b) {
    return std::string(b.begin(), b.end());
}

struct Asset {
    std::string path; // lower case
    std::string type;
    std::vector<uint8_t> payload;
    std::string source; // for messages
};

struct Bundle {
    // In lower case, as AddBundle stores it.
    std::string name;
    std::vector<Asset> assets;
    // Taken from the description in lower case and not yet checked; ResolveReferences copies the
    // valid ones into deps.
    std::vector<std::string> explicitDeps;
    // The names of other bundles that this one needs, from explicitDeps and from references inside
    // its documents; never its own name.
    std::set<std::string> deps;
    bool variant = false;
    // Empty until Pack fills it together with the hash.
    std::vector<uint8_t> bytes;
    Hash128 hash;
};

struct Refs {
    // Empty when the reference names no bundle, which means the bundle that holds the document.
    std::string bundle;
    std::string asset;
};

// Walks the whole JSON tree and notes each object-valued "$asset" member, at any depth. Fields
// that are missing or not texts stay empty, and the checks in ResolveReferences deal with them.
void CollectRefs(const Json& j, std::vector<Refs>& out) {
    if (j.is_object()) {
        if (auto it = j.find("$asset"); it != j.end() && it->is_object()) {
            Refs r;
            if (auto b = it->find("bundleName"); b != it->end() && b->is_string())
                r.bundle = b->get<std::string>();
            if (auto a = it->find("assetName"); a != it->end() && a->is_string())
                r.asset = a->get<std::string>();
            out.push_back(std::move(r));
        }
        for (auto& [k, v] : j.items())
            CollectRefs(v, out);
    } else if (j.is_array()) {
        for (auto& v : j)
            CollectRefs(v, out);
    }
}

// A file with one of these extensions must be a valid document, while a file with another text
// extension may fall back to plain text. The caller passes the extension in lower case with its
// dot.
bool IsDocumentExtension(const std::string& ext) {
    static const std::set<std::string> exts{".prefab", ".unity",     ".scene",       ".asset",
                                            ".mat",    ".shader",    ".font",        ".mesh",
                                            ".sprite", ".audioclip", ".fontsettings"};
    return exts.count(ext) > 0;
}

struct ToolRun {
    // Stays -1 when the program could not be started and is also -1 when a signal ended it.
    int exitCode = -1;
    std::string output;
};

// Runs a program without a shell (arguments passed as they are) in `folder`, with its
// standard output and error collected.
ToolRun RunTool(const std::vector<std::string>& args, const std::string& folder) {
    ToolRun run;
    int fds[2];
    if (pipe(fds) != 0) {
        run.output = std::string("cannot create a pipe: ") + std::strerror(errno);
        return run;
    }
    // The pointers lead into args, which outlives the exec call. execvp needs the closing null
    // pointer to find the end of the list.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        run.output = std::string("cannot start ") + args[0] + ": " + std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return run;
    }
    if (pid == 0) {
        // Both streams go into the one pipe, so the compiler's messages are caught whichever
        // stream it uses.
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        if (chdir(folder.c_str()) != 0) _exit(126);
        execvp(argv[0], argv.data());
        const char* msg = "cannot run the Lua compiler\n";
        [[maybe_unused]] auto n = write(2, msg, std::strlen(msg));
        // _exit leaves the child without running exit handlers or flushing the output buffers it
        // copied from the parent, which would otherwise print pending text twice.
        _exit(127);
    }
    // The parent has to close its write end; otherwise read would never report the end of the
    // output.
    close(fds[1]);
    char buf[4096];
    // The output is read to its end before waitpid. Waiting first could hang, since a child that
    // fills the pipe blocks until somebody reads from it.
    for (;;) {
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n > 0) {
            run.output.append(buf, size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Closing line breaks are cut so that the output can end an error message.
    while (!run.output.empty() && (run.output.back() == '\n' || run.output.back() == '\r'))
        run.output.pop_back();
    return run;
}

class BuildRun {
  public:
    // Both arguments are kept by reference and must outlive the run.
    BuildRun(const ContentBuildOptions& o, ContentBuildResult& r) : opt_(o), res_(r) {}

    // The order matters. References are resolved only after bundles and scripts are read, as a
    // document may point to a bundle described later, and CheckDocuments relies on every reference
    // having a target. Each gate looks at the shared error list, so one stage can report several
    // problems before the build stops.
    void Run() {
        if (!LoadDescription()) return;
        if (!ReadBundles()) return;
        ReadScripts();
        if (!res_.errors.empty()) return;
        ResolveReferences();
        CheckNames();
        if (!res_.errors.empty()) return;
        CheckDocuments();
        if (!res_.errors.empty()) return;
        Pack();
        if (!res_.errors.empty()) return;
        Write();
        res_.ok = res_.errors.empty();
    }

  private:
    void Error(std::string text) { res_.errors.push_back(std::move(text)); }
    void Warning(std::string text) { res_.warnings.push_back(std::move(text)); }

    bool CheckName(const std::string& name, const std::string& what) {
        std::string why;
        if (ContentBuilder::IsSafeRelativeName(name, &why)) return true;
        Error(what + " '" + name + "' is refused: " + why);
        return false;
    }

    // Checks the top-level keys and their types, so later stages can loop over the arrays and read
    // "version" as a text without testing again. Unknown keys are errors, so a misspelt key is
    // reported and not silently ignored.
    bool LoadDescription() {
        std::string error;
        auto text = Files::ReadAllText(opt_.descriptionPath, &error);
        if (!text) {
            Error("Cannot read the description: " + error);
            return false;
        }
        desc_ = Json::parse(*text, nullptr, false);
        if (desc_.is_discarded()) {
            Error("The description '" + opt_.descriptionPath + "' is not valid JSON: " + ParseError(*text));
            return false;
        }
        if (!desc_.is_object()) {
            Error("The description must be a JSON object");
            return false;
        }
        static const std::set<std::string> keys{"version", "bundles", "scripts", "aliases"};
        for (auto& [k, v] : desc_.items())
            if (!keys.count(k)) Error("The description has an unknown key '" + k + "'");
        // contains comes first because operator[] on a non-const JSON object would add a missing
        // key.
        if (desc_.contains("version") && !desc_["version"].is_string()) Error("\"version\" must be a text");
        if (desc_.contains("bundles") && !desc_["bundles"].is_array()) Error("\"bundles\" must be an array");
        if (desc_.contains("scripts") && !desc_["scripts"].is_array()) Error("\"scripts\" must be an array");
        if (desc_.contains("aliases") && !desc_["aliases"].is_array()) Error("\"aliases\" must be an array");
        if (!fs::is_directory(opt_.contentFolder))
            Error("The content folder '" + opt_.contentFolder + "' does not exist");
        return res_.errors.empty();
    }

    // Registers a new, empty bundle under its lower-case name, or records an error and returns
    // null. The pointer leads into bundles_ and may dangle after the next AddBundle, because the
    // vector can move its elements as it grows.
    Bundle* AddBundle(const std::string& rawName, const std::string& where) {
        std::string name = AsciiLower(rawName);
        if (!CheckName(name, where + ": bundle name")) return nullptr;
        if (name.find(' ') != std::string::npos) {
            Error(where + ": the bundle name '" + name + "' holds a blank, which the list files cannot hold");
            return nullptr;
        }
        // Write puts files with these names beside the bundles in the server folder. The
        // comparison is in lower case, so "AssetBundle" is refused in any spelling.
        if (name == AsciiLower(kManifestBundle) || name == "file_info.txt") {
            Error(where + ": the bundle name '" + name + "' is reserved");
            return nullptr;
        }
        if (index_.count(name)) {
            Error(where + ": the bundle '" + name + "' is described twice");
            return nullptr;
        }
        index_[name] = bundles_.size();
        bundles_.push_back(Bundle{});
        bundles_.back().name = name;
        return &bundles_.back();
    }

    // An exact lookup. Stored names are lower case, so a name with capitals finds nothing unless
    // the caller lowers it first.
    Bundle* Find(const std::string& name) {
        auto it = index_.find(name);
        return it == index_.end() ? nullptr : &bundles_[it->second];
    }

    // Joins with exactly one slash between the parts: the prefix "Assets/UI/" and the file
    // "a/b.png" give "Assets/UI/a/b.png". The caller lowers the case afterwards.
    static std::string JoinAsset(const std::string& prefix, const std::string& rel) {
        if (prefix.empty()) return rel;
        std::string p = prefix;
        while (!p.empty() && p.back() == '/')
            p.pop_back();
        return p + "/" + rel;
    }

    // Asset paths must be unique within a bundle. Two different files can still meet on one path,
    // for example "Icon.png" and "icon.png" after lower-casing, so the message names both sources.
    bool AddAsset(Bundle& b, Asset a) {
        for (auto& existing : b.assets)
            if (existing.path == a.path) {
                Error("Bundle '" + b.name + "': the asset path '" + a.path + "' comes from both '" +
                      existing.source + "' and '" + a.source + "'");
                return false;
            }
        b.assets.push_back(std::move(a));
        return true;
    }

    // The kind of a content file from its bytes: images by extension, documents by their
    // "kalvora" header, everything else text.
    bool Classify(Asset& a, const std::string& file) {
        std::string ext = AsciiLower(Path::GetExtension(file));
        if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") {
            auto& p = a.payload;
            // The size tests come first so that a short file is not read past its end. Either
            // signature is accepted for any of the three extensions, so a JPEG named ".png"
            // passes.
            bool png = p.size() >= 8 && p[0] == 0x89 && p[1] == 'P' && p[2] == 'N' && p[3] == 'G';
            bool jpg = p.size() >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF;
            if (!png && !jpg) {
                Error("'" + file + "' is not a PNG or JPEG image");
                return false;
            }
            a.type = "Texture2D";
            return true;
        }
        if (ext == ".ttf" || ext == ".otf") {
            // Font files travel as they are: the player reads them through FreeType.
            if (!FontFaces::LooksLikeFontFile(a.payload)) {
                Error("'" + file + "' is not a TrueType or OpenType font");
                return false;
            }
            a.type = "Font";
            return true;
        }
        if (IsAudioFileExtension(ext)) {
            // Audio files travel as they are; the player reads their header with libsndfile.
            AudioFileInfo info;
            std::string why;
            if (!ReadAudioFileInfo(a.payload.data(), a.payload.size(), info, why)) {
                Error("'" + file + "' is not an audio file: " + why);
                return false;
            }
            a.type = "AudioClip";
            return true;
        }
        // From here on the file counts as text unless a valid header says otherwise.
        a.type = "TextAsset";
        std::string text = ReadText(a.payload);
        size_t first = text.find_first_not_of(" \t\r\n");
        // A byte order mark is not blank, so the first search would stop on it; the second one
        // starts behind its three bytes.
        if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) first = text.find_first_not_of(" \t\r\n", 3);
        bool looksJson = first != std::string::npos && text[first] == '{';
        if (!looksJson) {
            if (IsDocumentExtension(ext)) {
                Error("'" + file + "' is not a document (expected a JSON object)");
                return false;
            }
            return true;
        }
        Json doc = Json::parse(text, nullptr, false);
        if (doc.is_discarded()) {
            // Text that merely begins with a brace need not be JSON, so it stays a TextAsset
            // unless its extension promises a document.
            if (!IsDocumentExtension(ext)) return true;
            Error("'" + file + "' is not valid JSON: " + ParseError(text));
            return false;
        }
        auto kind = doc.find("kalvora");
        if (kind == doc.end() || !kind->is_string()) {
            // The same rule holds for valid JSON without a header: an ordinary ".json" file is
            // text, but a ".prefab" file is refused.
            if (IsDocumentExtension(ext)) {
                Error("'" + file + "' has no \"kalvora\" header naming its kind");
                return false;
            }
            return true;
        }
        std::string k = kind->get<std::string>();
        if (k == "template")
            a.type = "GameObject";
        else if (k == "scene")
            a.type = "Scene";
        else if (k == "asset") {
            auto t = doc.find("type");
            if (t == doc.end() || !t->is_string() || t->get<std::string>().empty()) {
                Error("'" + file + "' is an asset document without a \"type\"");
                return false;
            }
            // An asset document names its own type, and that becomes the type name of the bundle
            // entry.
            a.type = t->get<std::string>();
        } else {
            Error("'" + file + "' has the unknown document kind '" + k + "'");
            return false;
        }
        std::vector<Refs> refs;
        CollectRefs(doc, refs);
        // Only collected here, since the bundles that are referred to may not have been read yet.
        docRefs_.push_back({a.path, std::move(refs)});
        return true;
    }

    // Creates the described bundles and fills them with the files their globs match. A faulty
    // entry is skipped after its error, so the other entries are still checked in the same run.
    bool ReadBundles() {
        if (!desc_.contains("bundles")) return true;
        // Keyed by the path below the content folder including root, so the same file is
        // recognised when two bundles reach it through different roots.
        std::map<std::string, std::string> owner; // content file -> bundle
        size_t i = 0;
        for (auto& d : desc_["bundles"]) {
            std::string where = "bundles[" + std::to_string(i++) + "]";
            if (!d.is_object() || !d.contains("name") || !d["name"].is_string()) {
                Error(where + ": a bundle needs a \"name\" text");
                continue;
            }
            static const std::set<std::string> keys{"name", "files",        "prefix",
                                                    "root", "dependencies", "variant"};
            for (auto& [k, v] : d.items())
                if (!keys.count(k)) Error(where + ": unknown key '" + k + "'");
            Bundle* b = AddBundle(d["name"].get<std::string>(), where);
            if (!b) continue;
            size_t bi = index_[b->name];
            std::string prefix = d.value("prefix", std::string());
            std::string root = d.value("root", std::string());
            if (!prefix.empty()) {
                // A prefix may end in slashes, which JoinAsset drops as well, so they are removed
                // before the name is checked.
                std::string p = prefix;
                while (!p.empty() && p.back() == '/')
                    p.pop_back();
                CheckName(p, where + ": prefix");
            }
            if (!root.empty()) CheckName(root, where + ": root");
            if (d.contains("variant"))
                bundles_[bi].variant = d["variant"].is_boolean() && d["variant"].get<bool>();
            if (d.contains("dependencies")) {
                if (!d["dependencies"].is_array())
                    Error(where + ": \"dependencies\" must be an array");
                else
                    for (auto& x : d["dependencies"]) {
                        if (!x.is_string())
                            Error(where + ": dependencies must be texts");
                        else
                            bundles_[bi].explicitDeps.push_back(AsciiLower(x.get<std::string>()));
                    }
            }
            if (!d.contains("files") || !d["files"].is_array()) {
                Error(where + ": a bundle needs a \"files\" array of globs");
                continue;
            }
            // root chooses where the globs are applied but does not enter the asset path. With
            // root "art" and prefix "Assets", the file "art/a.png" matches the glob "*.png", has
            // the source "art/a.png" and becomes the asset "assets/a.png".
            fs::path base = fs::path(opt_.contentFolder) / root;
            auto tree = ListTree(base);
            for (auto& g : d["files"]) {
                if (!g.is_string()) {
                    Error(where + ": files must be texts");
                    continue;
                }
                std::string glob = g.get<std::string>();
                if (!CheckName(glob, where + ": file glob")) continue;
                auto pat = Split(glob, '/');
                size_t matched = 0;
                for (auto& rel : tree) {
                    if (!GlobMatch(pat, 0, Split(rel, '/'), 0)) continue;
                    // Counted before the ownership test, so a glob whose files were all taken by
                    // an earlier glob is not reported as matching nothing.
                    ++matched;
                    std::string source = (root.empty() ? rel : root + "/" + rel);
                    // emplace leaves an existing owner in place, and "it" then points to that one.
                    // A file matched twice by one bundle is taken once; a file matched by two
                    // bundles is an error.
                    auto [it, fresh] = owner.emplace(source, bundles_[bi].name);
                    if (!fresh) {
                        if (it->second != bundles_[bi].name)
                            Error("'" + source + "' is in both bundles '" + it->second + "' and '" +
                                  bundles_[bi].name + "'");
                        continue;
                    }
                    Asset a;
                    a.source = source;
                    a.path = AsciiLower(JoinAsset(prefix, rel));
                    std::string why;
                    // Tested again on the joined path, because the bundle entry is named by prefix
                    // and file together.
                    if (!ContentBuilder::IsSafeRelativeName(a.path, &why)) {
                        Error("Asset name '" + a.path + "' is refused: " + why);
                        continue;
                    }
                    std::string error;
                    auto bytes = Files::ReadAllBytes((base / rel).string(), &error);
                    if (!bytes) {
                        Error(error);
                        continue;
                    }
                    a.payload = std::move(*bytes);
                    if (!Classify(a, source)) continue;
                    AddAsset(bundles_[bi], std::move(a));
                }
                if (matched == 0) {
                    // A pattern may rightly match nothing, so that is only a warning; a plain file
                    // name must exist.
                    if (HasWildcard(glob))
                        Warning(where + ": the glob '" + glob + "' matches no file");
                    else
                        Error(where + ": the file '" + (root.empty() ? glob : root + "/" + glob) +
                              "' does not exist");
                }
            }
        }
        return res_.errors.empty();
    }

    // Compiles each script to bytecode, stores it as a TextAsset in a script bundle, and finally
    // writes a text asset that maps each script path to its bundle.
    void ReadScripts() {
        if (!desc_.contains("scripts")) return;
        std::vector<std::pair<std::string, std::string>> lookup;
        size_t i = 0;
        // Holds the output of an external compiler. The process id in the name keeps builds
        // running at the same time apart.
        fs::path temp = fs::temp_directory_path() / ("kalvora-bundle-" + std::to_string(::getpid()));
        std::error_code ec;
        fs::create_directories(temp, ec);
        for (auto& d : desc_["scripts"]) {
            std::string where = "scripts[" + std::to_string(i++) + "]";
            if (!d.is_object() || !d.contains("folder") || !d["folder"].is_string() ||
                !d.contains("bundle") || !d["bundle"].is_string()) {
                Error(where + ": a scripts entry needs a \"folder\" and a \"bundle\" text");
                continue;
            }
            std::string bundleName = AsciiLower(d["bundle"].get<std::string>());
            if (bundleName.rfind(kScriptBundlePrefix, 0) != 0) {
                Error(where + ": the script bundle '" + bundleName + "' must begin with \"luajit/\"");
                continue;
            }
            // The bundle may already exist from "bundles" or from an earlier scripts entry; its
            // scripts are then added to it.
            Bundle* b = Find(bundleName);
            if (!b) b = AddBundle(bundleName, where);
            if (!b) continue;
            // The name is kept instead of the pointer, and the bundle is looked up again for each
            // script.
            std::string bname = b->name;
            // A source folder, not a name: it may lie outside the content folder.
            fs::path folder = fs::path(d["folder"].get<std::string>());
            if (folder.is_relative()) folder = fs::path(opt_.contentFolder) / folder;
            if (!fs::is_directory(folder)) {
                Error(where + ": the scripts folder '" + folder.string() + "' does not exist");
                continue;
            }
            for (auto& rel : ListTree(folder)) {
                if (!rel.ends_with(".lua")) {
                    Warning(where + ": '" + rel + "' is not a .lua script and is left out");
                    continue;
                }
                // A lookup line separates path and bundle with a blank, so a blank inside the path
                // would make the line ambiguous.
                if (rel.find(' ') != std::string::npos) {
                    Error(where + ": the script '" + rel +
                          "' has a blank in its path, which the lookup text cannot hold");
                    continue;
                }
                std::optional<std::vector<uint8_t>> bytes;
                if (opt_.luajit.empty()) {
                    std::string error;
                    // The chunk is named by its path relative to the scripts folder, so the
                    // bytecode does not carry the build machine's folders. The external compiler
                    // gets the same relative path by running in that folder.
                    bytes = CompileLua(folder / rel, rel, error);
                    if (!bytes) {
                        Error("The script '" + (folder / rel).string() + "' does not compile: " + error);
                        continue;
                    }
                } else {
                    // The running number gives each script a file of its own, even when scripts in
                    // different folders share a name.
                    fs::path out = temp / ("chunk-" + std::to_string(counter_++) + ".bytes");
                    auto run = RunTool({opt_.luajit, "-b", "-g", rel, out.string()}, folder.string());
                    if (run.exitCode != 0) {
                        Error(
                            "The script '" + (folder / rel).string() + "' does not compile: " +
                            (run.output.empty() ? "exit code " + std::to_string(run.exitCode) : run.output));
                        continue;
                    }
                    std::string error;
                    bytes = Files::ReadAllBytes(out.string(), &error);
                    fs::remove(out, ec);
                    if (!bytes) {
                        Error(error);
                        continue;
                    }
                }
                Asset a;
                a.source = (folder / rel).string();
                // The last four characters are ".lua". "ui/Main.lua" is passed on as "ui/Main" and
                // becomes "assets/game/luabundlejit/ui/main.lua.bytes".
                a.path = ContentBuilder::ScriptAssetPath(rel.substr(0, rel.size() - 4));
                a.type = "TextAsset";
                a.payload = std::move(*bytes);
                // Copied because a is moved into the bundle before the lookup entry is made.
                std::string path = a.path;
                if (AddAsset(*Find(bname), std::move(a))) lookup.emplace_back(path, bname);
            }
        }
        // Runs before the error check below, so the temporary folder is removed after failed
        // compilations too.
        fs::remove_all(temp, ec);
        if (!res_.errors.empty() || lookup.empty()) return;
        // AddAsset has already refused repeats inside one bundle. This finds a path held by two
        // bundles, for which the lookup would give two answers.
        for (auto& [path, bname] : lookup)
            for (auto& [path2, bname2] : lookup)
                if (path == path2 && bname != bname2) {
                    Error("The script asset '" + path + "' is in both '" + bname + "' and '" + bname2 + "'");
                    return;
                }
        std::string text;
        // One line per script, such as "assets/game/luabundlejit/ui/main.lua.bytes luajit/ui".
        for (auto& [path, bname] : lookup)
            text += path + " " + bname + "\n";
        Bundle* l = Find(kLookupBundle);
        if (!l) l = AddBundle(kLookupBundle, "scripts");
        if (!l) return;
        Asset a;
        a.path = std::string("assets/game/") + kLookupAsset;
        a.type = "TextAsset";
        a.source = "(script lookup)";
        a.payload.assign(text.begin(), text.end());
        AddAsset(*l, std::move(a));
    }

    Bundle* OwnerOf(const std::string& assetPath) {
        for (auto& b : bundles_)
            for (auto& a : b.assets)
                if (a.path == assetPath) return &b;
        return nullptr;
    }

    // Accepts a full path or a bare file name without regard to case, and the first match in the
    // bundle's order wins: "Icon.png" finds "assets/ui/icon.png".
    static const Asset* FindAsset(const Bundle& b, const std::string& name) {
        std::string key = AsciiLower(Path::Normalize(name));
        for (auto& a : b.assets)
            if (a.path == key || Path::GetFileName(a.path) == key) return &a;
        return nullptr;
    }

    // Turns explicit dependencies and document references into deps. Each target must be a bundle
    // of this build, and a referenced asset must be in it; a bundle's references to itself pass
    // but add no dependency.
    void ResolveReferences() {
        for (auto& b : bundles_)
            for (auto& d : b.explicitDeps) {
                if (!Find(d))
                    Error("Bundle '" + b.name + "' depends on '" + d +
                          "', which the description does not build");
                else if (d != b.name)
                    b.deps.insert(d);
            }
        for (auto& [path, refs] : docRefs_) {
            Bundle* self = OwnerOf(path);
            if (!self) continue;
            for (auto& r : refs) {
                Bundle* target = r.bundle.empty() ? self : Find(r.bundle);
                if (!target) {
                    Error("'" + path + "' refers to the bundle '" + r.bundle +
                          "', which the description does not build");
                    continue;
                }
                if (!FindAsset(*target, r.asset)) {
                    Error("'" + path + "' refers to '" + r.asset + "', which the bundle '" + target->name +
                          "' does not hold");
                    continue;
                }
                if (target != self) self->deps.insert(target->name);
            }
        }
    }

    // Templates and scenes are read as the player will read them (component types, field forms,
    // references), so content the player would refuse is refused here, with the same message.
    // A reference the build resolves stands for a fresh object of the referenced asset's type.
    void CheckDocuments() {
        for (auto& b : bundles_)
            for (auto& a : b.assets) {
                if (a.type != "GameObject" && a.type != "Scene") continue;
                // Classify kept only the type and the references, so the document is parsed again
                // from its payload.
                Json doc = Json::parse(a.payload.begin(), a.payload.end(), nullptr, false);
                StandInResolver resolver([&](const AssetKey& key) -> std::shared_ptr<Object> {
                    // An empty name or the bundle's own name means this bundle, the same reading
                    // that ResolveReferences uses.
                    const Bundle* target =
                        key.bundleName.empty() || key.bundleName == b.name ? &b : Find(key.bundleName);
                    const Asset* asset = target ? FindAsset(*target, key.assetName) : nullptr;
                    if (!asset) return nullptr;
                    std::string name = Path::GetFileNameWithoutExtension(asset->path);
                    // Game objects are made through their own factory; other types go through the
                    // type registry. An unknown type, or one that creates no instance, gives null
                    // and leaves the reference unresolved.
                    if (asset->type == "GameObject") return GameObject::CreateDetached(name);
                    const Type* type = Type::Find(asset->type);
                    auto standIn = type ? type->CreateInstance() : nullptr;
                    if (standIn) standIn->SetName(name);
                    return standIn;
                });
                std::string refusal = CheckDocument(doc, a.source, &resolver);
                // An empty text means that the document was accepted.
                if (!refusal.empty()) Error(std::move(refusal));
            }
    }

    // Lets CheckDocuments pass a plain function where an AssetResolver is expected. The type asked
    // for is not used; the function alone decides what a key yields.
    class StandInResolver final : public AssetResolver {
      public:
        explicit StandInResolver(std::function<std::shared_ptr<Object>(const AssetKey&)> find)
            : find_(std::move(find)) {}
        std::shared_ptr<Object> Resolve(const AssetKey& key, const Type*) override { return find_(key); }

      private:
        std::function<std::shared_ptr<Object>(const AssetKey&)> find_;
    };

    // A bundle name that is also a folder of another bundle would collide on the server,
    // where files are named by bundle name alone.
    void CheckNames() {
        // The character after the shared beginning must be a slash: "ui" collides with "ui/menu"
        // because "ui" would have to be a file and a folder at once, while "ui2" is no conflict.
        for (auto& a : bundles_)
            for (auto& b : bundles_)
                if (b.name.size() > a.name.size() && b.name.compare(0, a.name.size(), a.name) == 0 &&
                    b.name[a.name.size()] == '/')
                    Error("The bundle name '" + a.name + "' is also a folder of the bundle '" + b.name + "'");
    }

    // Lists dependencies in the order of bundles_ instead of the set's alphabetical order, so the
    // info entry and the manifest agree.
    std::vector<std::string> DepsInOrder(const Bundle& b) {
        std::vector<std::string> out;
        for (auto& x : bundles_)
            if (b.deps.count(x.name)) out.push_back(x.name);
        return out;
    }

    // Asset paths are lower case; scenes keep the name they were authored with.
    static std::vector<uint8_t> InfoPayload(const std::string& name, const std::vector<std::string>& deps,
                                            const std::vector<Asset>& assets = {}) {
        // The ordered JSON type keeps keys as inserted, so the same input yields the same bytes.
        // This matters because the payload is part of the hashed bundle.
        nlohmann::ordered_json j;
        j["name"] = name;
        j["dependencies"] = deps;
        nlohmann::ordered_json scenes = nlohmann::ordered_json::object();
        // A scene from "Levels/Harbor.unity" is keyed by its lower-case asset path and keeps
        // "Harbor" as its name.
        for (auto& a : assets)
            if (a.type == "Scene") scenes[a.path] = Path::GetFileNameWithoutExtension(a.source);
        if (!scenes.empty()) j["scenes"] = std::move(scenes);
        std::string s = j.dump();
        return {s.begin(), s.end()};
    }

    // Serialises each bundle, hashes it, and then builds what depends on the hashes. It appends to
    // res_.bundles in the order of bundles_, which Write relies on when it pairs the two by index.
    void Pack() {
        std::vector<AssetBundleManifest::Record> records;
        std::vector<Hash128> hashes;
        for (auto& b : bundles_) {
            if (b.assets.empty()) Warning("The bundle '" + b.name + "' holds no asset");
            BundleWriter w;
            std::string error;
            auto deps = DepsInOrder(b);
            auto info = InfoPayload(b.name, deps, b.assets);
            w.Add(kBundleInfoPath, kBundleInfoType, std::span<const uint8_t>(info), &error);
            for (auto& a : b.assets)
                if (!w.Add(a.path, a.type, std::span<const uint8_t>(a.payload), &error))
                    Error("Bundle '" + b.name + "': " + error);
            b.bytes = w.WriteToBytes();
            // The hash covers the complete bundle file. Dependencies enter it by name only, so a
            // change to the content of one bundle does not alter the hashes of the bundles that
            // need it.
            b.hash = Hash128::OfBytes(b.bytes.data(), b.bytes.size());
            hashes.push_back(b.hash);
            records.push_back({b.name, b.hash, deps, b.variant});
            BuiltBundle built;
            built.name = b.name;
            built.hash = b.hash;
            built.packedPath = "AssetBundle/" + b.name + "-" + b.hash.ToString();
            built.size = b.bytes.size();
            for (auto& a : b.assets)
                built.assets.push_back(a.path);
            built.dependencies = deps;
            res_.bundles.push_back(std::move(built));
            res_.assetCount += b.assets.size();
            res_.byteCount += b.bytes.size();
        }
        // Made after the loop because it lists the hash of every bundle. It does not list the
        // manifest bundle itself.
        AssetBundleManifest manifest(records);
        std::string json = manifest.ToJson();
        BundleWriter w;
        auto info = InfoPayload(kManifestBundle, {});
        w.Add(kBundleInfoPath, kBundleInfoType, std::span<const uint8_t>(info));
        w.Add("assetbundlemanifest", "AssetBundleManifest", json);
        manifestBytes_ = w.WriteToBytes();
        res_.assetCount += 1;
        res_.byteCount += manifestBytes_.size();
        // The extra one is the manifest bundle, which is not in bundles_.
        res_.bundleCount = bundles_.size() + 1;
        // LoadDescription has made sure that a given version is a text. Without one, the version
        // follows from the bundle hashes and changes with the content.
        res_.version = desc_.contains("version") ? desc_["version"].get<std::string>()
                                                 : ContentBuilder::FoldVersion(hashes);

        if (desc_.contains("aliases")) {
            size_t i = 0;
            for (auto& pair : desc_["aliases"]) {
                std::string where = "aliases[" + std::to_string(i++) + "]";
                if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
                    Error(where + ": an alias is an array of two texts");
                    continue;
                }
                std::string a = ExpandHashes(pair[0].get<std::string>(), where);
                std::string b = ExpandHashes(pair[1].get<std::string>(), where);
                // Both paths are checked before the results are combined, so two bad paths give
                // two errors in one run.
                bool okA = CheckName(a, where + ": alias path");
                bool ok = CheckName(b, where + ": alias path") && okA;
                if (ok && (a.find(' ') != std::string::npos || b.find(' ') != std::string::npos)) {
                    Error(where + ": alias paths cannot hold blanks");
                    ok = false;
                }
                if (ok) aliases_ += a + " " + b + "\n";
            }
        }
    }

    // "{hash:name}" stands for the hash text of a built bundle.
    std::string ExpandHashes(std::string s, const std::string& where) {
        // In "{hash:ui}" at position 0, the brace is found at 8, the name is the 2 characters from
        // position 6, and all 9 characters are replaced by the hash text. The search goes on
        // behind the inserted text. On an error the text is returned as far as it was expanded,
        // and the recorded error fails the build.
        for (size_t at = s.find("{hash:"); at != std::string::npos; at = s.find("{hash:", at)) {
            size_t end = s.find('}', at);
            if (end == std::string::npos) {
                Error(where + ": unclosed {hash:...}");
                return s;
            }
            std::string name = s.substr(at + 6, end - at - 6);
            Bundle* b = Find(name);
            if (!b) {
                Error(where + ": {hash:" + name + "} names no built bundle");
                return s;
            }
            std::string h = b->hash.ToString();
            s.replace(at, end - at + 1, h);
            at += h.size();
        }
        return s;
    }

    bool WriteFile(const fs::path& path, std::span<const uint8_t> bytes) {
        std::string error;
        // The parent folder is made first, because bundle names may hold folders, as in
        // "luajit/ui".
        if (!Files::CreateDirectory(path.parent_path().string(), &error) ||
            !Files::WriteAllBytes(path.string(), bytes, &error)) {
            Error(error);
            return false;
        }
        return true;
    }
    bool WriteText(const fs::path& path, const std::string& text) {
        return WriteFile(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    }

    // Writes the package folder and then, if wanted, the server folder, and stops at the first
    // file that fails. file_list.txt comes after the files it names and does not list itself.
    void Write() {
        fs::path pkg(opt_.packageFolder);
        std::vector<std::string> listed;
        for (size_t i = 0; i < bundles_.size(); ++i) {
            auto& b = bundles_[i];
            const std::string& packed = res_.bundles[i].packedPath;
            if (!WriteFile(pkg / packed, b.bytes)) return;
            listed.push_back(packed);
        }
        if (!WriteFile(pkg / "AssetBundle" / kManifestBundle, manifestBytes_)) return;
        listed.push_back(std::string("AssetBundle/") + kManifestBundle);
        if (!WriteText(pkg / "AssetBundle" / "version.txt", res_.version)) return;
        listed.push_back("AssetBundle/version.txt");
        if (!aliases_.empty()) {
            if (!WriteText(pkg / "AssetBundle" / "res_alias_path_map.txt", aliases_)) return;
            listed.push_back("AssetBundle/res_alias_path_map.txt");
        }
        std::string list;
        // The break is put before each name but the first, so the list has no empty last line.
        for (size_t i = 0; i < listed.size(); ++i)
            list += (i ? "\n" : "") + listed[i];
        if (!WriteText(pkg / "file_list.txt", list)) return;

        if (opt_.serverFolder.empty()) return;
        // Served as "{base}/{bundle name}?v={hash}": the newest file of each bundle under its name.
        fs::path srv(opt_.serverFolder);
        std::string info;
        // Here a bundle is named without its hash, so a later build replaces the file. Each line
        // of file_info.txt holds a name and a size in bytes, for example "ui/menu 2048".
        for (auto& b : bundles_) {
            if (!WriteFile(srv / b.name, b.bytes)) return;
            info += b.name + " " + std::to_string(b.bytes.size()) + "\n";
        }
        if (!WriteFile(srv / kManifestBundle, manifestBytes_)) return;
        info += std::string(kManifestBundle) + " " + std::to_string(manifestBytes_.size()) + "\n";
        // The result needs no test here: this is the last step, and a failure is already in the
        // error list that Run reads next.
        WriteText(srv / "file_info.txt", info);
    }

    const ContentBuildOptions& opt_;
    ContentBuildResult& res_;
    Json desc_;
    std::vector<Bundle> bundles_;
    // Maps a lower-case bundle name to its position in bundles_; positions stay valid when the
    // vector grows.
    std::unordered_map<std::string, size_t> index_;
    // The lower-case asset path of each document with the references found in it, filled by
    // Classify.
    std::vector<std::pair<std::string, std::vector<Refs>>> docRefs_;
    std::vector<uint8_t> manifestBytes_;
    // The finished text of the alias file, one pair per line; when it stays empty, no such file is
    // written.
    std::string aliases_;
    int counter_ = 0;
};

} // namespace

// The counts include the manifest bundle and its single asset. The byte total covers the packed
// bundles but not the text files written beside them.
std::string ContentBuildResult::Summary() const {
    return "bundles " + std::to_string(bundleCount) + ", assets " + std::to_string(assetCount) + ", bytes " +
           std::to_string(byteCount);
}

ContentBuildResult ContentBuilder::Build(const ContentBuildOptions& options) {
    ContentBuildResult result;
    BuildRun(options, result).Run();
    // Run sets ok only when it reaches its end, so a build that stopped early is marked as failed
    // here.
    if (!result.errors.empty()) result.ok = false;
    return result;
}

// Shared by bundle names, asset paths, file globs and alias paths, so wildcards and blanks are
// allowed here and callers that cannot take blanks test for them. The reason is stored only when
// why is given.
bool ContentBuilder::IsSafeRelativeName(std::string_view name, std::string* why) {
    auto refuse = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    // Must stay the first test, since front() needs at least one character.
    if (name.empty()) return refuse("it is empty");
    if (name.find('\\') != std::string_view::npos) return refuse("it holds a backslash");
    if (name.front() == '/') return refuse("it is an absolute path");
    if (name.size() >= 2 && name[1] == ':') return refuse("it names a drive");
    // Read as unsigned so that the bytes of non-ASCII UTF-8 text do not turn negative and count as
    // control characters.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F) return refuse("it holds a control character");
    // Whole components are compared: "a..b" passes, but "a/../b" is refused even though it would
    // stay inside the folder.
    for (auto& part : Split(name, '/')) {
        if (part.empty()) return refuse("it has an empty path component");
        if (part == ".") return refuse("it has a '.' component");
        if (part == "..") return refuse("it would leave its folder ('..')");
    }
    return true;
}

// Folds the hashes into one 32-bit number that depends on their order, with overflow wrapping
// around. No hashes leave 397, printed as "018D". One hash whose four words XOR to 5 gives 397 *
// 397 = 157609, XOR 5 = 157612, printed as "267AC".
std::string ContentBuilder::FoldVersion(const std::vector<Hash128>& hashes) {
    uint32_t h = 397;
    for (auto& x : hashes) {
        uint32_t k = x.Word(0) ^ x.Word(1) ^ x.Word(2) ^ x.Word(3);
        h = (h * 397u) ^ k;
    }
    char buf[16];
    // Pads to at least four hex digits. A 32-bit value needs at most eight, so the buffer is large
    // enough.
    std::snprintf(buf, sizeof buf, "%04X", h);
    return buf;
}

// Accepts a module path with or without ".lua": "ui/Main" and "ui/Main.lua" both give
// "assets/game/luabundlejit/ui/main.lua.bytes". The case is lowered last, which covers the prefix
// as well.
std::string ContentBuilder::ScriptAssetPath(std::string_view modulePath) {
    std::string s(modulePath);
    if (!s.ends_with(".lua")) s += ".lua";
    if (!s.ends_with(".bytes")) s += ".bytes";
    return AsciiLower(kScriptPrefix + s);
}

} // namespace engine
