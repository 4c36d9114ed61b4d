/*
 * Reads, writes, lists and deletes files through std::filesystem and C stdio, using error codes
 * and error texts rather than exceptions. Text reading is layered: ReadAllLines calls ReadAllText,
 * which decodes the bytes from ReadAllBytes by their byte-order mark. Writing is layered the same
 * way down to AtomicFileWriter, which must be used in the order Open, Write, Commit. A failed
 * Write is remembered in the writer, so the outcome of the whole sequence is known from Commit
 * alone.
 */
#include "engine/content/Files.h"

#include <chrono>

#include "engine/content/Paths.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace engine {

namespace {

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

// Appends one code point as one to four UTF-8 bytes, e.g. U+20AC becomes E2 82 AC. It does not
// check its input: DecodeUtf16 must replace lone surrogates before calling, or they would be
// encoded as invalid UTF-8.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string DecodeUtf16(std::span<const uint8_t> b, bool bigEndian) {
    std::string out;
    // Only a first guess: a two-byte unit from U+0800 up takes three bytes in UTF-8, so the string
    // may still grow.
    out.reserve(b.size());
    const size_t units = b.size() / 2;
    auto unit = [&](size_t i) -> uint32_t {
        return bigEndian ? (uint32_t(b[2 * i]) << 8 | b[2 * i + 1])
                         : (uint32_t(b[2 * i + 1]) << 8 | b[2 * i]);
    };
    constexpr uint32_t kReplacement = 0xFFFD;
    for (size_t i = 0; i < units; ++i) {
        const uint32_t u = unit(i);
        if (u >= 0xD800 && u < 0xDC00) {
            if (i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) < 0xE000) {
                // Each half of a pair carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) +
                // 0x200 = U+1F600. The extra increment below skips the low half, which would
                // otherwise be read again as a lone surrogate.
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
                ++i;
            } else {
                AppendUtf8(out, kReplacement);
            }
        } else if (u >= 0xDC00 && u < 0xE000) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, u);
        }
    }
    if (b.size() % 2 != 0) AppendUtf8(out, kReplacement); // a dangling half unit
    return out;
}

// Keeps temporary names distinct between writers of one process, even on several threads; the
// process id in the name separates processes.
std::atomic<unsigned> gTempCounter{0};

} // namespace

bool Files::FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool Files::DirectoryExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool Files::CreateDirectory(const std::string& path, std::string* error) {
    std::error_code ec;
    fs::create_directories(path, ec);
    std::error_code existsError;
    // The state afterwards decides, not ec, so a folder that already existed or was made meanwhile
    // by someone else counts as success. ec only supplies the error text.
    if (fs::is_directory(path, existsError)) return true;
    SetError(error,
             "Cannot create folder " + Quoted(path) + ": " + (ec ? ec.message() : "a file is in the way"));
    return false;
}

bool Files::DeleteFile(const std::string& path, std::string* error) {
    std::error_code ec;
    // fs::remove would also delete an empty folder, so folders are turned away first. is_directory
    // follows links, so a link to a folder is refused too.
    if (fs::is_directory(path, ec)) {
        SetError(error, "Cannot delete file " + Quoted(path) + ": it is a folder");
        return false;
    }
    fs::remove(path, ec);
    if (ec) {
        SetError(error, "Cannot delete file " + Quoted(path) + ": " + ec.message());
        return false;
    }
    return true;
}

bool Files::DeleteDirectory(const std::string& path, std::string* error) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return true;
    // symlink_status looks at the link itself, so a link to a folder is refused here and its
    // target's contents stay untouched.
    if (!fs::is_directory(fs::symlink_status(path, ec))) {
        SetError(error, "Cannot delete folder " + Quoted(path) + ": it is not a folder");
        return false;
    }
    fs::remove_all(path, ec);
    if (ec) {
        SetError(error, "Cannot delete folder " + Quoted(path) + ": " + ec.message());
        return false;
    }
    return true;
}

bool Files::MatchesPattern(std::string_view name, std::string_view pattern) {
    // Iterative wildcard match with one back-track point (linear for '*' runs).
    size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // Mismatch after a star: let the star take one more character and retry what follows
            // it. With "aab" against "*ab", 'b' fails at the second 'a'; the star then takes the
            // first 'a' and "ab" matches the rest.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars, which may match nothing, can remain: "ab" matches "ab*"
    // but not "ab?".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::vector<std::string> Files::ListFiles(const std::string& folder, std::string_view pattern) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    // A folder that cannot be opened gives an empty list; an error part-way ends the loop and
    // keeps the names found so far.
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        std::string name = it->path().filename().string();
        if (MatchesPattern(name, pattern)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    for (std::string& name : names)
        name = Path::Combine(folder, name);
    return names;
}

std::optional<std::vector<uint8_t>> Files::ReadAllBytes(const std::string& path, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        SetError(error, "Cannot open " + Quoted(path) + ": " + std::strerror(errno));
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    std::error_code ec;
    const auto expected = fs::file_size(path, ec);
    // Straight into the result; a file that is longer than its size said is read on.
    size_t used = 0;
    // The spare byte lets a file of the expected size end in one pass: 100 bytes read into 101 is
    // a short read, which means end of file. It also keeps the buffer non-empty, so doubling works
    // for a reported size of 0.
    bytes.resize(ec ? size_t(64 * 1024) : static_cast<size_t>(expected) + 1);
    for (;;) {
        used += std::fread(bytes.data() + used, 1, bytes.size() - used, f);
        if (used < bytes.size() || std::ferror(f)) break;
        bytes.resize(bytes.size() * 2);
    }
    bytes.resize(used);
    // Must be taken before fclose, after which the stream may not be touched.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        SetError(error, "Cannot read " + Quoted(path));
        return std::nullopt;
    }
    return bytes;
}

std::string Files::DecodeText(std::span<const uint8_t> b) {
    if (b.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        return std::string(reinterpret_cast<const char*>(b.data()) + 3, b.size() - 3);
    if (b.size() >= 2 && b[0] == 0xFF && b[1] == 0xFE) return DecodeUtf16(b.subspan(2), false);
    if (b.size() >= 2 && b[0] == 0xFE && b[1] == 0xFF) return DecodeUtf16(b.subspan(2), true);
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

std::optional<std::string> Files::ReadAllText(const std::string& path, std::string* error) {
    auto bytes = ReadAllBytes(path, error);
    if (!bytes) return std::nullopt;
    return DecodeText(*bytes);
}

std::vector<std::string> Files::SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        // CRLF is one line end, so its LF is skipped; "a\r\n\nb" gives "a", "" and "b".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

std::optional<std::vector<std::string>> Files::ReadAllLines(const std::string& path, std::string* error) {
    auto text = ReadAllText(path, error);
    if (!text) return std::nullopt;
    return SplitLines(*text);
}

std::optional<int64_t> Files::LastWriteTimeTicks(const std::string& path, std::string* error) {
    std::error_code ec;
    const auto written = fs::last_write_time(path, ec);
    if (ec) {
        SetError(error, "Cannot read the write time of " + Quoted(path) + ": " + ec.message());
        return std::nullopt;
    }
    // 11644473600 s lie between 1601-01-01 and 1970-01-01.
    constexpr int64_t kTicksTo1970 = 116444736000000000LL;
    const auto sinceUnix = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::file_clock::to_sys(written).time_since_epoch());
    // One tick is 100 ns, so one second after the start of 1970 gives 116444736010000000.
    return kTicksTo1970 + sinceUnix.count() / 100;
}

bool Files::WriteAllBytes(const std::string& path, std::span<const uint8_t> bytes, std::string* error) {
    AtomicFileWriter writer;
    if (!writer.Open(path, error)) return false;
    // The result can be ignored because a failure stays in failed_ and makes Commit fail.
    writer.Write(bytes.data(), bytes.size());
    return writer.Commit(error);
}

bool Files::WriteAllText(const std::string& path, std::string_view text, std::string* error) {
    return WriteAllBytes(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, error);
}

AtomicFileWriter::~AtomicFileWriter() {
    Abandon();
}

bool AtomicFileWriter::Open(const std::string& path, std::string* error) {
    // Reusing a writer drops an uncommitted earlier file, along with its temporary.
    Abandon();
    path_ = path;
    failed_ = false;
    if (Files::DirectoryExists(path)) {
        SetError(error, "Cannot write " + Quoted(path) + ": it is a folder");
        return false;
    }
    const std::string folder = Path::GetDirectoryName(path);
    std::string tempName(1, '.');
    tempName += Path::GetFileName(path);
    tempName += ".tmp-";
    tempName += std::to_string(::getpid());
    tempName += '-';
    tempName += std::to_string(gTempCounter.fetch_add(1));
    // The temporary sits beside the target because rename cannot cross file systems.
    tempPath_ = Path::Combine(folder, tempName);
    file_ = std::fopen(tempPath_.c_str(), "wb");
    if (!file_) {
        SetError(error, "Cannot write " + Quoted(path) + ": " + std::strerror(errno));
        // Nothing was created, so Abandon must not find a name to remove.
        tempPath_.clear();
        return false;
    }
    return true;
}

bool AtomicFileWriter::Write(const void* data, size_t size) {
    if (!file_ || failed_) return false;
    if (size > 0 && std::fwrite(data, 1, size, file_) != size) failed_ = true;
    return !failed_;
}

bool AtomicFileWriter::Commit(std::string* error) {
    if (!file_) {
        SetError(error, "Cannot write " + Quoted(path_) + ": not open");
        return false;
    }
    // fflush must come before fsync: it hands stdio's buffer to the system, and fsync can only
    // push to disk what the system already holds.
    bool ok = !failed_ && std::fflush(file_) == 0 && (!durable_ || ::fsync(::fileno(file_)) == 0);
    std::string reason = ok ? std::string() : std::string(std::strerror(errno ? errno : EIO));
    // fclose stands first so that it runs even when ok is already false; its own failure also
    // prevents the rename.
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (ok && std::rename(tempPath_.c_str(), path_.c_str()) != 0) {
        ok = false;
        reason = std::strerror(errno);
    }
    if (!ok) {
        std::remove(tempPath_.c_str());
        SetError(error, "Cannot write " + Quoted(path_) + ": " + (reason.empty() ? "write failed" : reason));
    }
    // With file_ null and the name empty, the destructor's Abandon does nothing, and a second
    // Commit reports "not open".
    tempPath_.clear();
    return ok;
}

// Closes before removing, and resets both members so that repeated calls are harmless.
void AtomicFileWriter::Abandon() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!tempPath_.empty()) {
        std::remove(tempPath_.c_str());
        tempPath_.clear();
    }
}

} // namespace engine
