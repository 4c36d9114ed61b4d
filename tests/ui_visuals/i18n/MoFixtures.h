/*
 * Holds gettext sources with three plural forms, one form and no plural rule, and turns such text
 * into MO bytes by running msgfmt through the shell. Each compile works in its own temporary
 * folder and removes it before returning, so calls share only a counter. When msgfmt fails, the
 * test is marked failed and the caller gets an empty vector, not an exception.
 */
#pragma once
// Catalogues for the tests, compiled from .po text with gettext's msgfmt at test time, so no
// compiled catalogue is checked in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace kalvora::test {

// Entries that appear both plain and under an empty msgctxt are not duplicates, as gettext keys
// them differently.
inline const char* kRussianPo = R"(msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
"Plural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);\n"

msgid "Hello"
msgstr "Привет"

msgid "Hello {0}, you have {1}"
msgstr "Привет {0}, у вас {1}"

msgid "apple"
msgid_plural "apples"
msgstr[0] "яблоко"
msgstr[1] "яблока"
msgstr[2] "яблок"

msgid "{0} day"
msgid_plural "{0} days"
msgstr[0] "{0} день"
msgstr[1] "{0} дня"
msgstr[2] "{0} дней"

msgctxt "menu"
msgid "Open"
msgstr "Открыть"

msgctxt ""
msgid "Open"
msgstr "Открыть без контекста"

msgctxt "menu"
msgid "file"
msgid_plural "files"
msgstr[0] "файл"
msgstr[1] "файла"
msgstr[2] "файлов"

msgid "Broken {"
msgstr "Сломано {"

msgctxt ""
msgid "Hello"
msgstr "Привет"

msgctxt ""
msgid "Hello {0}, you have {1}"
msgstr "Привет {0}, у вас {1}"

msgctxt ""
msgid "apple"
msgid_plural "apples"
msgstr[0] "яблоко"
msgstr[1] "яблока"
msgstr[2] "яблок"
)";

inline const char* kChinesePo = R"(msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
"Plural-Forms: nplurals=1; plural=0;\n"

msgid "Hello"
msgstr "你好"

msgid "apple"
msgid_plural "apples"
msgstr[0] "苹果"
)";

// Without a Plural-Forms line the reader's default rule applies. The translation differs from its
// id, so a hit can be told from the fallback.
inline const char* kEnglishPo = R"(msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"

msgid "Hello"
msgstr "Hello!"
)";

// The catalogue of `po` in the given byte order.
inline std::vector<uint8_t> CompileMo(const std::string& po, bool bigEndian = false) {
    // The process id separates test processes running at the same time, the counter the calls
    // within one.
    static int counter = 0;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("kalvora-mo-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the file is complete before
    // msgfmt reads it.
    std::ofstream(dir / "in.po", std::ios::binary) << po;
    const std::string command = std::string("msgfmt --endianness=") + (bigEndian ? "big" : "little") +
                                " -o '" + (dir / "out.mo").string() + "' '" + (dir / "in.po").string() + "'";
    const int status = std::system(command.c_str());
    std::vector<uint8_t> bytes;
    if (status == 0) {
        std::ifstream in(dir / "out.mo", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::remove_all(dir);
    EXPECT_EQ(status, 0) << command;
    EXPECT_FALSE(bytes.empty()) << "msgfmt (Debian gettext) must be installed";
    return bytes;
}

} // namespace kalvora::test
