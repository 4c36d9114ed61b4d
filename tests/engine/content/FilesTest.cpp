/*
 * Exercises path splitting and joining, text decoding, safe replacement of files, folder listing
 * and deletion, the two global application paths and file times. The tests that touch the disk
 * work in a temporary folder of their own, putting raw bytes there and reading them back through
 * Files. Failures are expected as return values, in several places with an error text that names
 * the path. AppPaths is shared state, so its test ends by resetting it.
 */
#include "engine/content/Files.h"
#include "engine/content/Paths.h"
#include "engine/content/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

using engine::Files;
using engine::Path;
using Lines = std::vector<std::string>;

TEST(Path, Helpers) {
    struct Case {
        const char* path;
        const char* fileName;
        const char* withoutExtension;
        const char* extension;
        const char* directory;
    };
    // Only the last dot counts, and only within the file name: "c.tar.gz" has the extension ".gz",
    // while "a.d/file" has none. A trailing slash leaves the file name empty, and ".hidden" is all
    // extension. The root keeps its slash as a directory.
    const Case cases[] = {
        {"a/b/c.txt", "c.txt", "c", ".txt", "a/b"},
        {"a\\b\\c.tar.gz", "c.tar.gz", "c.tar", ".gz", "a/b"},
        {"c", "c", "c", "", ""},
        {"/c.txt", "c.txt", "c", ".txt", "/"},
        {"a/b/", "", "", "", "a/b"},
        {"a.d/file", "file", "file", "", "a.d"},
        {".hidden", ".hidden", "", ".hidden", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Path::GetFileName(c.path), c.fileName);
        EXPECT_EQ(Path::GetFileNameWithoutExtension(c.path), c.withoutExtension);
        EXPECT_EQ(Path::GetExtension(c.path), c.extension);
        EXPECT_EQ(Path::GetDirectoryName(c.path), c.directory);
    }
    // Joining puts exactly one slash between the parts and turns backslashes into slashes. An
    // empty part adds nothing, and an absolute later part replaces what came before it.
    EXPECT_EQ(Path::Combine("data", "AssetCache"), "data/AssetCache");
    EXPECT_EQ(Path::Combine("data/", "AssetCache"), "data/AssetCache");
    EXPECT_EQ(Path::Combine("data\\x", "a\\b"), "data/x/a/b");
    EXPECT_EQ(Path::Combine("", "b"), "b");
    EXPECT_EQ(Path::Combine("a", ""), "a");
    EXPECT_EQ(Path::Combine("a", "/abs"), "/abs");
    EXPECT_EQ(Path::Combine("AssetBundle", "ui/login", "x"), "AssetBundle/ui/login/x");
}

// Reading as text keeps the line ends as they are and drops only the byte order mark; reading as
// lines removes the ends as well.
TEST(Files, LineEndsAndByteOrderMarks) {
    struct Case {
        std::string bytes;
        std::string text;
        Lines lines;
    };
    // CR, LF and CRLF each end a line, and an end at the very end adds no empty line. So
    // "a\r\n\nb\r\r" gives "a", "", "b", "". The UTF-16 cases pass their length because they
    // contain zero bytes, and the first literal is split so that the "a" is not read as part of
    // the hex escape. The pair D83D DE00 becomes one four-byte character; half a pair becomes the
    // replacement character U+FFFD.
    const Case cases[] = {
        {"a\nb\n", "a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", "a\r\nb\r\n", {"a", "b"}},
        {"a\rb", "a\rb", {"a", "b"}},
        {"a\r\n\nb\r\r", "a\r\n\nb\r\r", {"a", "", "b", ""}},
        {"\n\n", "\n\n", {"", ""}},
        {"", "", {}},
        {"no end", "no end", {"no end"}},
        {"\xEF\xBB\xBFutf8\nx", "utf8\nx", {"utf8", "x"}}, // UTF-8 BOM dropped
        {"\xEF\xBB\xBF", "", {}},                          // BOM alone
        {std::string("\xFF\xFE"
                     "a\0\n\0\xE9\0",
                     8),
         "a\n\xC3\xA9",
         {"a", "\xC3\xA9"}}, // UTF-16 LE
        {std::string("\xFE\xFF\0a\0\r\0\n\x4E\x2D", 10),
         "a\r\n\xE4\xB8\xAD",
         {"a", "\xE4\xB8\xAD"}}, // UTF-16 BE
        {std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6),
         "\xF0\x9F\x98\x80",
         {"\xF0\x9F\x98\x80"}},                                                 // surrogate pair
        {std::string("\xFF\xFE\x3D\xD8", 4), "\xEF\xBF\xBD", {"\xEF\xBF\xBD"}}, // lone surrogate
        {"plain \xC3\xA9", "plain \xC3\xA9", {"plain \xC3\xA9"}},               // UTF-8 without BOM
    };
    testing_content::TempFolder dir;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        std::string name(1, 'f');
        name += std::to_string(n++);
        const std::string path = dir / name;
        dir.Put(name, c.bytes);
        // The result is an optional, so a failed read does not compare equal even where the
        // expected text is empty.
        EXPECT_EQ(Files::ReadAllText(path), c.text);
        EXPECT_EQ(Files::ReadAllLines(path), c.lines);
    }
    std::string error;
    EXPECT_FALSE(Files::ReadAllText(dir / "missing", &error).has_value());
    EXPECT_NE(error.find("missing"), std::string::npos);
}

// A write either replaces the whole file or leaves the old one as it was; the folder listing shows
// whether a temporary file stayed behind.
TEST(Files, WritesReplaceAtomicallyAndLeaveNoTemporaryFile) {
    testing_content::TempFolder dir;
    const std::string path = dir / "version.txt";
    ASSERT_TRUE(Files::WriteAllText(path, "1.0"));
    ASSERT_TRUE(Files::WriteAllText(path, "2.0.1"));
    EXPECT_EQ(Files::ReadAllText(path), "2.0.1"); // no BOM, no line end added
    EXPECT_EQ(Files::ReadAllBytes(path)->size(), 5u);
    EXPECT_EQ(dir.Names(), Lines{"version.txt"});

    // A failed write leaves the old file and no temporary file behind.
    std::string error;
    Files::CreateDirectory(dir / "sub");
    EXPECT_FALSE(Files::WriteAllText(dir / "sub", "x", &error)); // a folder is in the way
    EXPECT_FALSE(error.empty());
    // The parent folder is missing, and a write does not create it.
    EXPECT_FALSE(Files::WriteAllText(dir / "nofolder/x.txt", "x", &error));
    {
        // The block ends the writer's life before the checks below, so its cleanup has already run
        // when the folder is listed.
        engine::AtomicFileWriter w;
        ASSERT_TRUE(w.Open(path));
        w.Write("half", 4);
        // dropped without Commit, as if the program stopped here
    }
    EXPECT_EQ(Files::ReadAllText(path), "2.0.1");
    auto names = dir.Names();
    // The listing order is not relied upon, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Lines{"sub", "version.txt"}));
}

TEST(Files, FoldersListingAndDeletion) {
    testing_content::TempFolder dir;
    const std::string cache = dir / "AssetCache";
    // Creates the missing parents too: neither the cache folder nor "ui" exists yet.
    ASSERT_TRUE(Files::CreateDirectory(cache + "/ui/deep"));
    EXPECT_TRUE(Files::DirectoryExists(cache + "/ui/deep"));
    EXPECT_FALSE(Files::FileExists(cache + "/ui"));
    // Near misses for the pattern "login-*": "login" lacks the dash, "loginx-cc" has another
    // letter before it, and "login-sub" matches but is a folder, which a file listing leaves out.
    for (const char* name : {"ui/login-aa11", "ui/login-bb22", "ui/login", "ui/loginx-cc", "ui/login-sub/f"})
        dir.Put(std::string("AssetCache/") + name, "x");
    dir.Put("AssetCache/ui/.login-dd.tmp-1-1", "half"); // a temporary file of an interrupted write

    EXPECT_EQ(Files::ListFiles(cache + "/ui", "login-*"),
              (Lines{cache + "/ui/login-aa11", cache + "/ui/login-bb22"}));
    EXPECT_EQ(Files::ListFiles(cache + "/ui", "login"), Lines{cache + "/ui/login"});
    // A folder that does not exist gives an empty list, so callers need no check beforehand.
    EXPECT_TRUE(Files::ListFiles(dir / "nowhere", "*").empty());

    struct Match {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // The pattern must cover the whole name, so "ba-1" fails "a-*". A star may stand for nothing,
    // as in "a-", and a question mark for one character. "abbbc" against "a*b*c" needs the second
    // star to take the extra letters "bb".
    const Match matches[] = {{"a-1", "a-*", true},
                             {"a-", "a-*", true},
                             {"a", "a-*", false},
                             {"ba-1", "a-*", false},
                             {"x.bundle", "*.bundle", true},
                             {"abc", "a?c", true},
                             {"abbbc", "a*b*c", true},
                             {"abd", "a*c", false},
                             {"", "*", true}};
    for (const Match& m : matches)
        EXPECT_EQ(Files::MatchesPattern(m.name, m.pattern), m.matches) << m.name << " " << m.pattern;

    EXPECT_TRUE(Files::DeleteFile(cache + "/ui/login"));
    EXPECT_FALSE(Files::FileExists(cache + "/ui/login"));
    // Success means that the file is absent afterwards, so deleting twice succeeds.
    // DeleteDirectory below follows the same rule.
    EXPECT_TRUE(Files::DeleteFile(cache + "/ui/login")); // already gone
    EXPECT_FALSE(Files::DeleteFile(cache + "/ui"));      // a folder
    EXPECT_TRUE(Files::DeleteDirectory(cache));
    EXPECT_FALSE(Files::DirectoryExists(cache));
    EXPECT_TRUE(Files::DeleteDirectory(cache));
    dir.Put("plain", "x");
    // The two deletions do not stand in for each other: DeleteFile refuses a folder and
    // DeleteDirectory refuses a file.
    EXPECT_FALSE(Files::DeleteDirectory(dir / "plain"));
    // A plain file cannot serve as the parent of a folder, so creation fails.
    EXPECT_FALSE(Files::CreateDirectory(dir / "plain/sub"));
}

TEST(AppPaths, SetAndReset) {
    engine::AppPaths::SetPersistentDataPath("C:\\data");
    engine::AppPaths::SetStreamingAssetsPath("/pkg");
    EXPECT_EQ(engine::AppPaths::persistentDataPath(), "C:/data");
    EXPECT_EQ(engine::AppPaths::streamingAssetsPath(), "/pkg");
    // Both paths go back to empty, which also keeps them from leaking into tests that run later in
    // the same process.
    engine::AppPaths::Reset();
    EXPECT_EQ(engine::AppPaths::persistentDataPath(), "");
    EXPECT_EQ(engine::AppPaths::streamingAssetsPath(), "");
}

// A tick is 100 nanoseconds. The two epochs lie 11644473600 seconds apart, so (1609459200 +
// 11644473600) * 10000000 gives the expected value.
TEST(Files, WriteTimesAreTicksSince1601) {
    testing_content::TempFolder dir;
    dir.Put("a.lua", "x");
    // 2021-01-01 00:00:00 UTC is 1609459200 s after 1970 and 132539328000000000 ticks after 1601.
    const auto when =
        std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(1609459200)));
    std::filesystem::last_write_time(dir / "a.lua", when);
    EXPECT_EQ(Files::LastWriteTimeTicks(dir / "a.lua"), 132539328000000000LL);
    std::string error;
    // A missing file gives no value and an error naming it, so it cannot be mistaken for a file
    // with a very old time.
    EXPECT_FALSE(Files::LastWriteTimeTicks(dir / "none", &error));
    EXPECT_NE(error.find("none"), std::string::npos);
}
