/*
 * Walks an archive with libzip, holding at most one open archive and one open entry. Open resets
 * the walk, NextEntry closes the previous entry and opens the following one, and Read draws bytes
 * from it until it returns 0.
 */
#include "engine/platform/ZipReader.h"

#include <zip.h>

namespace engine {

ZipReader::~ZipReader() {
    Close();
}

bool ZipReader::Open(const std::string& path) {
    Close();
    error_.clear();
    int code = 0;
    archive_ = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive_) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        error_ = "Could not open the archive " + path + ": " + zip_error_strerror(&e);
        zip_error_fini(&e);
        return false;
    }
    count_ = zip_get_num_entries(archive_, 0);
    next_ = 0;
    return true;
}

void ZipReader::SetPassword(std::string_view password) {
    // Stays in place across Close and Open until it is set again.
    password_ = std::string(password);
}

bool ZipReader::NextEntry() {
    CloseEntry();
    if (!archive_ || next_ >= count_) return false;
    // Advances before anything can fail, so after an unreadable entry the next call moves on to
    // the one behind it.
    const auto index = static_cast<zip_uint64_t>(next_++);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive_, index, 0, &st) != 0) {
        error_ = zip_strerror(archive_);
        return false;
    }
    entryName_ = st.name ? st.name : "";
    // 0 can mean that the archive states no size as well as an empty entry.
    entrySize_ = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    entry_ = password_.empty() ? zip_fopen_index(archive_, index, 0)
                               : zip_fopen_index_encrypted(archive_, index, 0, password_.c_str());
    if (!entry_) {
        error_ = "Could not open the entry " + entryName_ + ": " + zip_strerror(archive_);
        return false;
    }
    return true;
}

int64_t ZipReader::Read(void* buffer, size_t size) {
    if (!entry_) return 0;
    const zip_int64_t n = zip_fread(entry_, buffer, size);
    if (n < 0) {
        error_ = "Could not read the entry " + entryName_ + ": " + zip_file_strerror(entry_);
        return -1;
    }
    return n;
}

void ZipReader::CloseEntry() {
    if (entry_) zip_fclose(entry_);
    entry_ = nullptr;
    entryName_.clear();
    entrySize_ = 0;
}

void ZipReader::Close() {
    CloseEntry();
    // The archive was opened read-only, so discard just frees it and writes nothing back.
    if (archive_) zip_discard(archive_);
    archive_ = nullptr;
    count_ = next_ = 0;
}

} // namespace engine
