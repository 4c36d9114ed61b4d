// The localisation service: lookups with and without a catalogue, the language switch with
// its catalogue loads through the asset manager, and the listeners.
#include <gtest/gtest.h>

#include "assets/AssetManager.h"
#include "assets/manager/ManagerTestSupport.h"
#include "engine/runtime/Application.h"
#include "engine/support/Errors.h"
#include "ui_visuals/I18N.h"
#include "ui_visuals/i18n/MoFixtures.h"

using engine::SystemLanguage;
using Kalvora::I18N;

namespace {

engine::FormatArg Arg(const char* text) {
    return engine::FormatArg(text);
}

// I18N and the asset manager keep static state, so both are reset before and after each test.
class I18NTest : public kalvora::test::AssetsFixture {
  protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        I18N::ResetForTest();
        Kalvora::AssetManager::ResetForTest();
    }
    void TearDown() override {
        I18N::ResetForTest();
        Kalvora::AssetManager::ResetForTest();
        AssetsFixture::TearDown();
    }
    void LoadRussian() {
        const auto mo = kalvora::test::CompileMo(kalvora::test::kRussianPo);
        I18N::LoadMO(mo);
    }
};

TEST_F(I18NTest, LookupsWithAndWithoutACatalogue) {
    const engine::FormatArg two[] = {Arg("Ann"), engine::FormatArg(3)};
    const engine::FormatArg one[] = {engine::FormatArg(5)};
    // Plain function pointers are enough because the lambdas capture nothing; the arguments are
    // passed in, and rows that need none ignore them.
    struct Row {
        std::string (*lookup)(std::span<const engine::FormatArg>);
        const char* without;
        const char* with;
    };
    // Without a catalogue the singular is returned even for a count of 5. With one loaded, a
    // missing entry falls back by count instead: pear with 5 gives "pears". An empty context finds
    // the entry that has no context.
    const Row rows[] = {
        {[](auto) { return I18N::GetString("Hello"); }, "Hello", "Привет"},
        {[](auto a) { return I18N::GetString("Hello {0}, you have {1}", a); }, "Hello Ann, you have 3",
         "Привет Ann, у вас 3"},
        {[](auto) { return I18N::GetPluralString("apple", "apples", 5); }, "apple", "яблок"},
        {[](auto) { return I18N::GetPluralString("pear", "pears", 5); }, "pear", "pears"},
        {[](auto) { return I18N::GetParticularString("menu", "Open"); }, "Open", "Открыть"},
        {[](auto) { return I18N::GetParticularString("", "Open"); }, "Open", "Открыть без контекста"},
        {[](auto) { return I18N::GetParticularPluralString("menu", "file", "files", 2); }, "file", "файла"},
    };
    // The pass without a catalogue has to come first, because loading one changes the lookups that
    // follow.
    for (bool catalogue : {false, true}) {
        if (catalogue) LoadRussian();
        for (const Row& r : rows)
            EXPECT_EQ(r.lookup(std::span<const engine::FormatArg>(two)), catalogue ? r.with : r.without);
    }
    EXPECT_EQ(I18N::GetPluralString("{0} day", "{0} days", 5, one), "5 дней");
    // The count of 2 picks the plural and the argument 5 fills {0}, so the result is "5 pears":
    // the two numbers are independent.
    EXPECT_EQ(I18N::GetParticularPluralString("x", "{0} pear", "{0} pears", 2, one), "5 pears");
    EXPECT_THROW(I18N::GetString("Broken {", two), engine::FormatException)
        << "a format error reaches the caller";
    // Dropping the catalogue brings back the untranslated rule, even for a count of 5.
    I18N::ResetForTest();
    EXPECT_EQ(I18N::GetPluralString("{0} day", "{0} days", 5, one), "5 day")
        << "untranslated: never the plural";
}

TEST_F(I18NTest, LoadMOFailureKeepsThePreviousCatalogue) {
    LoadRussian();
    int calls = 0;
    I18N::ListenLanguageChanged([&] { ++calls; });
    const uint8_t junk[] = {1, 2, 3};
    // Three bytes are too short for a catalogue header. The exception has to come before the
    // current catalogue is replaced, so the Russian text is still found.
    EXPECT_THROW(I18N::LoadMO(junk), engine::FormatException);
    EXPECT_EQ(I18N::GetString("Hello"), "Привет");
    EXPECT_EQ(calls, 0) << "LoadMO tells nobody";
}

// Reading the language stores the device's language. Writing the same value afterwards is no
// change, so no listener runs and no catalogue is looked for, which the missing log line confirms.
TEST_F(I18NTest, FirstReadTakesTheDeviceLanguage) {
    engine::Application::SetSystemLanguage(SystemLanguage::Russian);
    int calls = 0;
    I18N::ListenLanguageChanged([&] { ++calls; });
    EXPECT_EQ(I18N::Language(), SystemLanguage::Russian);
    I18N::SetLanguage(SystemLanguage::Russian);
    EXPECT_EQ(calls, 0) << "writing back what was read reloads nothing";
    EXPECT_FALSE(LogContains("Can not find i18n catalog."));
    // The device language is static state and is put back for the tests that follow.
    engine::Application::SetSystemLanguage(SystemLanguage::Unknown);
}

TEST_F(I18NTest, ListenersWalkInOrderThroughRemovalsAndErrors) {
    std::vector<std::string> calls;
    // Declared before the listener because the lambda captures it by reference; the handle is
    // assigned when ListenLanguageChanged returns, well before the first call.
    I18N::Handle self;
    I18N::ListenLanguageChanged([&] { calls.push_back("a"); });
    self = I18N::ListenLanguageChanged([&] {
        calls.push_back("self");
        // Removing itself in the middle of the walk must not make the next listener be skipped.
        I18N::UnlistenLanguageChanged(self);
    });
    I18N::ListenLanguageChanged([&]() {
        calls.push_back("throws");
        // The exception is logged and the walk goes on, so "last" is still reached.
        throw engine::InvalidOperationException("listener failed");
    });
    auto last = I18N::ListenLanguageChanged([&] { calls.push_back("last"); });
    I18N::SetLanguage(SystemLanguage::German); // no table: listeners run at once
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "self", "throws", "last"}));
    EXPECT_TRUE(LogContains("listener failed"));
    I18N::UnlistenLanguageChanged(last);
    I18N::UnlistenLanguageChanged(last); // a second removal does nothing
    // This listener already removed itself during the walk, so this is a repeated removal too.
    I18N::UnlistenLanguageChanged(self);
    calls.clear();
    I18N::SetLanguage(SystemLanguage::French);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "throws"}));
}

// The catalogue table: Russian and Chinese catalogues in a bundle, English with no catalogue,
// Japanese pointing at an asset that is not there, Thai at bytes that are no catalogue.
class I18NLoads : public kalvora::test::ManagerFixture {
  protected:
    // Prepares files, build, manifest and table in that order: the build reads the files written
    // here, and the manifest is installed from its result.
    void SetUp() override {
        I18N::ResetForTest();
        ManagerFixture::SetUp();
        const auto ru = kalvora::test::CompileMo(kalvora::test::kRussianPo);
        const auto zh = kalvora::test::CompileMo(kalvora::test::kChinesePo);
        WriteFile(Content("content/i18n/ru.bytes"), ru);
        WriteFile(Content("content/i18n/zh.bytes"), zh);
        WriteText(Content("content/i18n/th.bytes"), "not a catalogue");
        Write("description.json",
              R"({"bundles": [{"name": "i18n", "prefix": "Assets/Game", "files": ["i18n/*"]}]})");
        Rebuild();
        InstallManifest();
        table_ = engine::ScriptableObject::CreateInstance<Kalvora::I18NCatalog>();
        // The language is the key and the first match wins. The empty id of English means
        // untranslated text and is not an error, unlike a language without an entry.
        table_->entries = {
            {SystemLanguage::Russian, {"i18n", "ru.bytes"}},
            {SystemLanguage::ChineseSimplified, {"i18n", "zh.bytes"}},
            {SystemLanguage::Russian, {"i18n", "zh.bytes"}}, // later entries of a language do not count
            {SystemLanguage::English, {}},
            {SystemLanguage::Japanese, {"i18n", "ja.bytes"}},
            {SystemLanguage::Thai, {"i18n", "th.bytes"}}};
        I18N::SetCatalog(table_);
        // Each test reads this counter to see when, and how often, a switch was announced.
        I18N::ListenLanguageChanged([this] { ++notified_; });
    }
    void TearDown() override {
        I18N::ResetForTest();
        ManagerFixture::TearDown();
    }
    std::string Content(const std::string& rel) const {
        return (std::filesystem::path(packageDir()).parent_path() / rel).string();
    }
    // Builds the bundle from the content folder next to the package folder and stops with the
    // first build error, since the loads need its output.
    void Rebuild() {
        engine::ContentBuildOptions o;
        const auto root = std::filesystem::path(packageDir()).parent_path();
        o.contentFolder = (root / "content").string();
        o.descriptionPath = (root / "description.json").string();
        o.packageFolder = packageDir();
        o.serverFolder = serverDir();
        built_ = engine::ContentBuilder::Build(o);
        ASSERT_TRUE(built_.ok) << (built_.errors.empty() ? "" : built_.errors[0]);
    }
    std::shared_ptr<Kalvora::I18NCatalog> table_;
    int notified_ = 0;
};

TEST_F(I18NLoads, ALanguageSwitchLoadsItsCatalogueAndTellsTheListeners) {
    I18N::SetLanguage(SystemLanguage::Russian);
    // Loading runs over later steps, so the setter returns before the listeners are told.
    EXPECT_EQ(notified_, 0) << "not before the catalogue arrived";
    ASSERT_TRUE(StepUntil([&] { return notified_ == 1; }));
    EXPECT_EQ(I18N::GetString("Hello"), "Привет");

    // Two quick switches: only the second result is read and announced.
    I18N::SetLanguage(SystemLanguage::ChineseSimplified);
    I18N::SetLanguage(SystemLanguage::Russian);
    ASSERT_TRUE(StepUntil([&] { return notified_ >= 2; }));
    // Gives the overtaken Chinese result time to arrive. If it were announced, the counter would
    // go past 2.
    Step(10);
    EXPECT_EQ(notified_, 2);
    EXPECT_EQ(I18N::GetString("Hello"), "Привет");

    // A, B, A: both results for A are accepted.
    notified_ = 0;
    I18N::SetLanguage(SystemLanguage::ChineseSimplified);
    I18N::SetLanguage(SystemLanguage::English); // empty id: untranslated, told at once
    // English needs no load, so it is told within the setter while the first Chinese load is still
    // running.
    EXPECT_EQ(notified_, 1);
    EXPECT_FALSE(I18N::HasCatalog());
    I18N::SetLanguage(SystemLanguage::ChineseSimplified);
    // One call for English and one for each of the two Chinese loads make 3: a result counts if
    // its language is the current one when it arrives.
    ASSERT_TRUE(StepUntil([&] { return notified_ == 3; }));
    EXPECT_EQ(I18N::GetString("Hello"), "你好");
}

// Compares three failures: no table entry, an asset that does not load, and bytes that do not
// parse. The Russian texts stay in each of them, but the listeners are told only in the first two.
TEST_F(I18NLoads, FailuresAsTheirTableSays) {
    I18N::SetLanguage(SystemLanguage::Russian);
    ASSERT_TRUE(StepUntil([&] { return notified_ == 1; }));
    struct Row {
        SystemLanguage language;
        const char* logged; // "" for nothing
        int told;           // listener calls
        bool keepsRussian;
        bool atOnce;
    };
    const Row rows[] = {
        {SystemLanguage::Korean, "Can not find the language Korean in catalog table.", 1, true, true},
        {SystemLanguage::Japanese, "Load catalog table i18n: ja.bytes failed.", 1, true, false},
        {SystemLanguage::Thai, "Invalid MO catalogue", 0, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(engine::SystemLanguageName(r.language));
        I18N::SetLanguage(SystemLanguage::Russian);
        // After a failed round the Russian text is still there, so this can be true before the new
        // load has finished. The steps that follow let it finish before the counter and the log
        // are cleared.
        ASSERT_TRUE(StepUntil([&] { return I18N::GetString("Hello") == "Привет"; }));
        Step(5);
        notified_ = 0;
        ClearLog();
        I18N::SetLanguage(r.language);
        // Checked before a step is made, so the notification has to come from within SetLanguage.
        if (r.atOnce) {
            EXPECT_EQ(notified_, r.told);
        }
        ASSERT_TRUE(StepUntil([&] { return LogContains(r.logged); })) << r.logged;
        // More steps after the log line, so that a late or repeated notification would show in the
        // count.
        Step(5);
        EXPECT_EQ(notified_, r.told);
        EXPECT_EQ(I18N::GetString("Hello"), r.keepsRussian ? "Привет" : "Hello");
    }
    // Without a table the switch logs an error and still tells the listeners at once, as no step
    // is made before the checks.
    I18N::SetCatalog(nullptr);
    notified_ = 0;
    I18N::SetLanguage(SystemLanguage::German);
    EXPECT_TRUE(LogContains("Can not find i18n catalog."));
    EXPECT_EQ(notified_, 1);
}

} // namespace
