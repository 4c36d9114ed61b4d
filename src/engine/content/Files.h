#pragma once
// File and folder operations. Failures come back as false / nullopt with an error text in
// *error (when given); nothing here throws. Writes that replace a file go to a temporary
// file in the same folder, are flushed to disk and then renamed over the target, so a crash
// leaves either the old or the new file, never a half-written one. Temporary names begin
// with '.' so that a prefix listing ("{name}-*") never picks one up.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Files {
  public:
    static bool FileExists(const std::string& path);
    static bool DirectoryExists(const std::string& path);
    // Creates the folder and any missing parents; true when it exists afterwards.
    static bool CreateDirectory(const std::string& path, std::string* error = nullptr);
    // True when the file is gone afterwards (a missing file is not an error).
    static bool DeleteFile(const std::string& path, std::string* error = nullptr);
    // Deletes the folder with everything in it; true when it is gone afterwards.
    static bool DeleteDirectory(const std::string& path, std::string* error = nullptr);
    // Full paths of the regular files directly inside folder whose names match pattern
    // ('*' any run of characters, '?' one character), sorted by name. A missing folder
    // gives an empty list.
    static std::vector<std::string> ListFiles(const std::string& folder, std::string_view pattern);
    static bool MatchesPattern(std::string_view name, std::string_view pattern);

    static std::optional<std::vector<uint8_t>> ReadAllBytes(const std::string& path,
                                                            std::string* error = nullptr);
    // Byte-order mark honoured: UTF-8 BOM dropped, UTF-16 LE/BE decoded to UTF-8; bytes
    // without a BOM are taken as UTF-8 unchanged.
    static std::optional<std::string> ReadAllText(const std::string& path, std::string* error = nullptr);
    // ReadAllText split into lines; CR, LF and CRLF each end a line, and a line end at the
    // very end does not start another line.
    static std::optional<std::vector<std::string>> ReadAllLines(const std::string& path,
                                                                std::string* error = nullptr);

    static bool WriteAllBytes(const std::string& path, std::span<const uint8_t> bytes,
                              std::string* error = nullptr);
    // UTF-8, no byte-order mark, no line end added.
    static bool WriteAllText(const std::string& path, std::string_view text, std::string* error = nullptr);

    // The file's last write time as 100-ns ticks since 1601-01-01 UTC (the form development
    // tools on desktop hosts compare); nullopt when it cannot be read.
    static std::optional<int64_t> LastWriteTimeTicks(const std::string& path, std::string* error = nullptr);

    static std::string DecodeText(std::span<const uint8_t> bytes);
    static std::vector<std::string> SplitLines(std::string_view text);
};

// Streams a file into place: bytes go to a temporary file beside the target; Commit flushes
// it to disk and renames it over the target. Destroyed without Commit, the temporary file is
// removed and the target is untouched.
class AtomicFileWriter {
  public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool Open(const std::string& path, std::string* error = nullptr);
    // Not durable: Commit renames without waiting for the disk (fsync). For files that are
    // checked again whenever they are read and can be fetched again, like the bundle cache.
    void SetDurable(bool durable) { durable_ = durable; }
    bool Write(const void* data, size_t size);
    bool Commit(std::string* error = nullptr);
    void Abandon();
    const std::string& TempPath() const { return tempPath_; }

  private:
    std::FILE* file_ = nullptr;
    std::string path_;
    std::string tempPath_;
    bool failed_ = false;
    bool durable_ = true;
};

} // namespace engine
