#pragma once
// Reads a zip archive entry by entry (libzip): open a file, set a password, step to the next
// entry, read the entry's bytes into a caller's buffer. Failures come back as false or -1
// with the reason in error(); nothing here throws. Main thread or one thread at a time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct zip;
struct zip_file;

namespace engine {

class ZipReader {
  public:
    ZipReader() = default;
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    bool Open(const std::string& path);
    // Used for the entries opened after it; empty means none.
    void SetPassword(std::string_view password);
    // Steps to the next entry in archive order and opens it; false at the end (error() empty)
    // or when the entry cannot be opened (error() says why).
    bool NextEntry();
    const std::string& EntryName() const { return entryName_; }
    // The size the archive states for the entry; not trusted for allocation.
    uint64_t EntrySize() const { return entrySize_; }
    // Up to `size` bytes of the current entry: the count read, 0 at its end, -1 on damaged
    // data (a checksum or decompression error).
    int64_t Read(void* buffer, size_t size);
    void Close();

    bool isOpen() const { return archive_ != nullptr; }
    const std::string& error() const { return error_; }

  private:
    void CloseEntry();

    zip* archive_ = nullptr;
    zip_file* entry_ = nullptr;
    int64_t count_ = 0;
    int64_t next_ = 0;
    std::string entryName_;
    uint64_t entrySize_ = 0;
    std::string password_;
    std::string error_;
};

} // namespace engine
