#pragma once
// Writes small zip archives for tests with libzip: entries by name and content, stored or
// deflated, folder entries, and a way to damage one entry's data after the fact.
#include <zip.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace kalvora::test {

struct ZipEntrySpec {
    std::string name;
    std::string content;
    bool folder = false;
};

// Returns the empty text on success, else libzip's reason.
inline std::string MakeZip(const std::string& path, const std::vector<ZipEntrySpec>& entries,
                           bool compress = true) {
    int code = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z) return "zip_open failed";
    for (const auto& e : entries) {
        zip_int64_t index = -1;
        if (e.folder) {
            index = zip_dir_add(z, e.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // libzip reads the buffer at close; the caller's entries outlive that.
            zip_source_t* src = zip_source_buffer(z, e.content.data(), e.content.size(), 0);
            index = zip_file_add(z, e.name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
            if (index < 0) zip_source_free(src);
        }
        if (index < 0) {
            std::string why = zip_strerror(z);
            zip_discard(z);
            return why;
        }
        if (!e.folder) zip_set_file_compression(z, index, compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    if (zip_close(z) != 0) {
        std::string why = zip_strerror(z);
        zip_discard(z);
        return why;
    }
    return {};
}

// Flips bytes of a stored entry's data (found by its content), so that reading it fails its
// checksum while the archive's directory stays intact.
inline bool DamageStoredContent(const std::string& path, const std::string& content) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const auto at = bytes.find(content);
    if (at == std::string::npos || content.empty()) return false;
    for (size_t i = 0; i < content.size(); ++i)
        bytes[at + i] = static_cast<char>(bytes[at + i] ^ 0x5A);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bool(out);
}

} // namespace kalvora::test
