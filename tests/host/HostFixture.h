#pragma once
// Real content for the script host: scripts compiled by the content builder into "luajit/"
// bundles (the binding layer's own start scripts included, as the game ships them), the
// lookup bundle, one plain bundle "extra", and a boot scene 0 whose root is a GameRoot.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "assets/AssetManager.h"
#include "assets/AssetPools.h"
#include "assets/AssetTestSupport.h"
#include "device/ChannelAgentHost.h"
#include "engine/bundles/ContentBuilder.h"
#include "engine/platform/CrashReport.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "host/GameRoot.h"
#include "lua/LuaConst.h"
#include "lua/LuaState.h"

namespace kalvora::test {

class HostFixture : public AssetsFixture {
  protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        Kalvora::AssetManager::ResetForTest();
        Kalvora::AssetPools::ResetForTest();
        Kalvora::ChannelAgentHost::Install();
        engine::CrashReport::Reset();
        Kalvora::LuaConst::openLuaSocket = false;
        content_ = std::filesystem::path(packageDir()).parent_path();
    }
    void TearDown() override {
        Kalvora::GameRoot::SetStartupTraceForTest({});
        engine::SceneManager::ClearBuildList();
        AssetsFixture::TearDown();
        Kalvora::AssetManager::ResetForTest();
        Kalvora::AssetPools::ResetForTest();
        Kalvora::ChannelAgentHost::Uninstall();
    }

    static std::string StartScriptFolder() {
        return (std::filesystem::path(KALVORA_SOURCE_ROOT) / "src/lua/scripts").lexically_normal().string();
    }

    // Scripts by module path ("main", "ui/login"); `bundles` adds raw description entries.
    void BuildContent(const std::map<std::string, std::string>& scripts,
                      const std::string& extraBundles = "") {
        for (const auto& [path, text] : scripts)
            Write("content/lua/" + path + ".lua", text);
        Write("content/extra/extra.txt", "extra text");
        std::string description =
            R"({"bundles": [{"name": "extra", "prefix": "Assets/Game", "files": ["extra/*"]})" +
            extraBundles + R"(], "scripts": [{"folder": "lua", "bundle": "luajit/game"},
            {"folder": ")" +
            StartScriptFolder() + R"(", "bundle": "luajit/kalvora"}]})";
        Write("description.json", description);
        engine::ContentBuildOptions o;
        o.contentFolder = (content_ / "content").string();
        o.descriptionPath = (content_ / "description.json").string();
        o.packageFolder = packageDir();
        o.serverFolder = (content_ / "server").string();
        built_ = engine::ContentBuilder::Build(o);
        ASSERT_TRUE(built_.ok) << (built_.errors.empty() ? "" : built_.errors[0]);
    }
    void Write(const std::string& rel, const std::string& text) {
        WriteText((content_ / rel).string(), text);
    }
    std::string serverDir() const { return (content_ / "server").string(); }

    const engine::BuiltBundle& Built(const std::string& name) const {
        for (const auto& b : built_.bundles)
            if (b.name == name) return b;
        throw std::runtime_error("no bundle " + name);
    }
    // Takes bundles out of the package listing (the manifest still names them).
    void Unpack(const std::vector<std::string>& names) {
        std::string list;
        for (const auto& b : built_.bundles)
            if (std::find(names.begin(), names.end(), b.name) == names.end()) list += b.packedPath + "\n";
        list += "AssetBundle/AssetBundle";
        WritePackage("file_list.txt", list);
    }
    void InstallManifest() {
        auto wait = Kalvora::AssetManager::LoadLocalManifest("AssetBundle");
        ASSERT_NE(wait, nullptr);
        ASSERT_TRUE(StepUntil([&] { return !wait->keepWaiting(); }));
        ASSERT_FALSE(wait->Error()) << *wait->Error();
    }
    static int RefCount(const std::string& bundle) {
        auto record = Kalvora::AssetManager::BundleManager().Find(bundle);
        return record ? record->RefCount() : 0;
    }

    // Scene 0 with a root object carrying GameRoot (its template set before creation).
    void SetBootScene() {
        engine::SceneManager::SetBuildScene(0, "Boot", [this](engine::Scene&) {
            ++bootCount_;
            engine::GameObject* go = engine::GameObject::Create("GameRoot");
            go->SetActive(false);
            go->AddComponent<Kalvora::GameRoot>()->loadingPrefab = loadingPrefab_;
            go->SetActive(true);
        });
    }
    Kalvora::GameRoot* Boot() {
        SetBootScene();
        engine::SceneManager::LoadScene(0);
        Step();
        return Kalvora::GameRoot::Instance();
    }
    bool StartupEnded() {
        return StepUntil(
            [] { return Kalvora::GameRoot::StartupDone() || Kalvora::GameRoot::StartupFailed(); });
    }
    // Boots and runs the start-up to its end; the live root.
    Kalvora::GameRoot* StartUp() {
        Kalvora::GameRoot* root = Boot();
        EXPECT_NE(root, nullptr);
        EXPECT_TRUE(StartupEnded());
        return Kalvora::GameRoot::Instance();
    }

    // A global of the root's state as text (tostring), "" without a state.
    static std::string Global(Kalvora::GameRoot* root, const std::string& name) {
        Kalvora::LuaState* state = root ? root->GetLuaState() : nullptr;
        if (!state) return "";
        state->DoString("__probe = tostring(" + name + ")");
        state->LuaGetGlobal("__probe");
        std::string text = Kalvora::LuaTo<std::string>(state->L(), -1);
        state->LuaPop(1);
        return text;
    }
    size_t CountLines(const std::string& fragment) const {
        size_t n = 0;
        for (const auto& line : LogLines())
            n += line.find(fragment) != std::string::npos;
        return n;
    }

    engine::ContentBuildResult built_;
    std::shared_ptr<engine::GameObject> loadingPrefab_;
    int bootCount_ = 0;

  private:
    std::filesystem::path content_;
};

// A main script recording every entry call in the global list "calls".
inline const char* kRecordingMain = R"(
calls = {}
local function note(s) calls[#calls + 1] = s end
function GameUpdate() note("update") end
function GameStop() note("stop") end
function GameFocus(f) note("focus " .. tostring(f)) end
function GamePause(p) note("pause " .. tostring(p)) end
function ExecuteGm(gm) note("gm " .. gm) end
function Collectgarbage(p) note("gc " .. p) return 42.5 end
)";

} // namespace kalvora::test
