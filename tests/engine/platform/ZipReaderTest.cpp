#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/platform/ZipReader.h"
#include "support/ZipMaker.h"

namespace {

using engine::ZipReader;
using kalvora::test::MakeZip;

class ZipReaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("kalvora-zip-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // The whole current entry, read in blocks of `block` bytes; false on a read error.
    static bool ReadAll(ZipReader& r, std::string& out, size_t block = 7) {
        out.clear();
        std::string buf(block, '\0');
        for (;;) {
            const auto n = r.Read(buf.data(), buf.size());
            if (n < 0) return false;
            if (n == 0) return true;
            out.append(buf.data(), static_cast<size_t>(n));
        }
    }

    std::filesystem::path dir_;
};

TEST_F(ZipReaderTest, StepsThroughEntriesInArchiveOrderWithTheirBytes) {
    const std::string big(5000, 'q');
    for (bool compress : {true, false}) {
        SCOPED_TRACE(compress ? "deflated" : "stored");
        ASSERT_EQ(MakeZip(Path("a.zip"),
                          {{"AssetBundle/x/y.bundle", "hello"},
                           {"AssetBundle/x/", "", true},
                           {"empty", ""},
                           {"big", big}},
                          compress),
                  "");
        ZipReader r;
        ASSERT_TRUE(r.Open(Path("a.zip"))) << r.error();
        r.SetPassword("");
        std::vector<std::pair<std::string, std::string>> seen;
        while (r.NextEntry()) {
            std::string bytes;
            ASSERT_TRUE(ReadAll(r, bytes)) << r.error();
            seen.emplace_back(r.EntryName(), bytes);
        }
        EXPECT_EQ(r.error(), "");
        ASSERT_EQ(seen.size(), 4u);
        EXPECT_EQ(seen[0], std::make_pair(std::string("AssetBundle/x/y.bundle"), std::string("hello")));
        EXPECT_EQ(seen[1].first, "AssetBundle/x/");
        EXPECT_EQ(seen[2], std::make_pair(std::string("empty"), std::string()));
        EXPECT_EQ(seen[3].second, big);
        EXPECT_FALSE(r.NextEntry()); // stays at the end
    }
}

TEST_F(ZipReaderTest, RefusesMissingAndForeignFilesAndReportsDamagedData) {
    ZipReader r;
    EXPECT_FALSE(r.Open(Path("missing.zip")));
    EXPECT_NE(r.error().find("missing.zip"), std::string::npos) << r.error();
    EXPECT_FALSE(r.isOpen());

    std::ofstream(Path("text.zip")) << "not an archive at all";
    EXPECT_FALSE(r.Open(Path("text.zip")));
    EXPECT_FALSE(r.error().empty());

    const std::string payload = "payload-that-will-be-damaged";
    ASSERT_EQ(MakeZip(Path("bad.zip"), {{"ok", "fine"}, {"bad", payload}}, false), "");
    ASSERT_TRUE(kalvora::test::DamageStoredContent(Path("bad.zip"), payload));
    ASSERT_TRUE(r.Open(Path("bad.zip"))) << r.error();
    std::string bytes;
    ASSERT_TRUE(r.NextEntry());
    EXPECT_TRUE(ReadAll(r, bytes));
    EXPECT_EQ(bytes, "fine");
    ASSERT_TRUE(r.NextEntry());
    EXPECT_FALSE(ReadAll(r, bytes));
    EXPECT_NE(r.error().find("bad"), std::string::npos) << r.error();
}

} // namespace
