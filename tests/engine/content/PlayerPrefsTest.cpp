/*
 * Exercises the preference store through its static functions: values are set in memory, written
 * by Save to playerprefs.json and read back on first use after Reset. The fixture points the
 * persistent data path into a fresh temporary folder, so a test starts with no stored values.
 * Reset drops what is in memory without saving, which lets one process imitate a restart.
 */
#include "engine/content/PlayerPrefs.h"
#include "engine/content/Files.h"
#include "engine/content/Paths.h"
#include "engine/content/TempFolder.h"
#include "engine/support/Console.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::PlayerPrefs;

namespace {

class PlayerPrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Console::Reset();
        // The subfolder does not exist yet, so the first Save has to create it.
        engine::AppPaths::SetPersistentDataPath(dir.Path() + "/persistent");
        // Comes after the path change, so that the next access reads from the new folder and not
        // from values still in memory.
        PlayerPrefs::Reset();
    }
    void TearDown() override {
        PlayerPrefs::Reset();
        engine::AppPaths::Reset();
        engine::Console::Reset();
    }
    testing_content::TempFolder dir;
};

} // namespace

TEST_F(PlayerPrefsTest, ValuesSurviveSaveAndReload) {
    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
    EXPECT_EQ(PlayerPrefs::GetString("missing", "dflt"), "dflt");
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));

    PlayerPrefs::SetInt("history_gm_count", 21);
    PlayerPrefs::SetInt("min", INT32_MIN);
    PlayerPrefs::SetFloat("volume", 0.1f);
    PlayerPrefs::SetFloat("inf", INFINITY);
    // Quotes, a newline and a three-byte UTF-8 character must all come through the JSON text
    // unchanged.
    PlayerPrefs::SetString("history_gm_0", "additem 1001 \"x\"\n\xE4\xB8\xAD");
    PlayerPrefs::SetString("empty", "");
    PlayerPrefs::SetString("gone", "x");
    PlayerPrefs::DeleteKey("gone");
    ASSERT_TRUE(PlayerPrefs::Save());

    PlayerPrefs::Reset(); // as a new run of the program
    EXPECT_EQ(PlayerPrefs::GetInt("history_gm_count"), 21);
    EXPECT_EQ(PlayerPrefs::GetInt("min"), INT32_MIN);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f); // exact
    // JSON has no number for infinity, so the store needs its own way of writing it.
    EXPECT_EQ(PlayerPrefs::GetFloat("inf"), INFINITY);
    EXPECT_EQ(PlayerPrefs::GetString("history_gm_0"), "additem 1001 \"x\"\n\xE4\xB8\xAD");
    // An empty string is a stored value, distinct from a missing key.
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    // A key holds one type: other getters give their default.
    EXPECT_EQ(PlayerPrefs::GetString("history_gm_count", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetFloat("history_gm_count", 2.5f), 2.5f);
    // Setting a key with another type replaces the old value, so the int getter now falls back to
    // -1.
    PlayerPrefs::SetString("history_gm_count", "now text");
    EXPECT_EQ(PlayerPrefs::GetInt("history_gm_count", -1), -1);

    PlayerPrefs::DeleteAll();
    // Without this Save the file would still hold the old values, and the Reset below would bring
    // them back.
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reset();
    EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
    // Missing keys and getters of the wrong type are ordinary cases and print nothing.
    EXPECT_TRUE(engine::Console::Captured().empty());
}

TEST_F(PlayerPrefsTest, ChangesWithoutSaveAreNotWrittenAndSaveIsAtomic) {
    PlayerPrefs::SetInt("a", 1);
    EXPECT_FALSE(engine::Files::FileExists(PlayerPrefs::FilePath()));
    PlayerPrefs::Reset();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));

    PlayerPrefs::SetInt("a", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    std::vector<std::string> names;
    // The listing proves that Save leaves no working file beside the final one.
    for (const auto& e : std::filesystem::directory_iterator(dir.Path() + "/persistent"))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"playerprefs.json"});
}

TEST_F(PlayerPrefsTest, UnreadableFileIsKeptAsideAndReported) {
    // The file can be planted here because SetUp leaves the store unloaded; GetInt below triggers
    // the read.
    dir.Put("persistent/playerprefs.json", "{ not json");
    EXPECT_EQ(PlayerPrefs::GetInt("a", 5), 5);
    EXPECT_TRUE(engine::Console::CapturedContains("cannot be read"));
    // The copy keeps the original bytes, so the Save below cannot lose them.
    EXPECT_EQ(engine::Files::ReadAllText(PlayerPrefs::FilePath() + ".bad"), "{ not json");
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reset();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);

    // A save that cannot be written reports and keeps the values.
    dir.Put("blocked", "a file where the folder should be");
    // A regular file stands where the folder is needed, so the folder cannot be created and Save
    // has to fail.
    engine::AppPaths::SetPersistentDataPath(dir / "blocked");
    PlayerPrefs::Reset();
    PlayerPrefs::SetInt("b", 3);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(engine::Console::CapturedContains("Preferences cannot be saved"));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 3);
}
