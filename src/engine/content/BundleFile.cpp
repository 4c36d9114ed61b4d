/*
 * Writes and reads a container file laid out as header, table of contents, aligned payloads and a
 * trailing checksum, with little-endian numbers. The writer collects entries in memory, and one
 * emitting routine lays them out for both the file and the byte-vector output. On the reading
 * side, opening a file, taking bytes and validating all set a data pointer and size and then run
 * the same parse, which checks everything before a reader is handed out. Both sides fold paths to
 * lower case with forward slashes, so lookups and duplicate checks ignore ASCII case and slash
 * direction.
 */
#include "engine/content/BundleFile.h"

#include "engine/content/Files.h"
#include "engine/support/Console.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

using namespace bundle_format;

namespace {

// Turns "Assets\UI\Icon.PNG" into "assets/ui/icon.png". Only ASCII letters change, so the result
// does not depend on the locale, bytes of UTF-8 sequences pass through and the length stays the
// same.
std::string LowerPath(std::string_view path) {
    std::string s(path);
    for (char& c : s) {
        if (c == '\\')
            c = '/';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

std::string FileNameOf(const std::string& lowerPath) {
    const size_t slash = lowerPath.rfind('/');
    return slash == std::string::npos ? lowerPath : lowerPath.substr(slash + 1);
}

// Continues a running checksum: start with 0 and pass each result into the next call, and the
// pieces sum as if they were one block.
uint32_t Crc(uint32_t crc, const uint8_t* data, size_t size) {
    // zlib reads a null buffer as "give the initial value", which would reset the sum.
    if (size == 0) return crc;
    return static_cast<uint32_t>(crc32_z(crc, data, size));
}

// Rounds up to the next multiple and leaves exact multiples alone: if the alignment were 16, 17
// would give 32 and 32 would stay 32.
constexpr uint64_t AlignUp(uint64_t v) {
    return (v + kPayloadAlignment - 1) / kPayloadAlignment * kPayloadAlignment;
}

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void PutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
void PutU64(uint8_t* p, uint64_t v) {
    for (int i = 0; i < 8; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
void PutU64(std::vector<uint8_t>& out, uint64_t v) {
    uint8_t b[8];
    PutU64(b, v);
    out.insert(out.end(), b, b + 8);
}
uint16_t GetU16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}
// Each byte is widened before the shift, since a promoted int would overflow when a byte of 0x80
// or more moves up by 24 bits.
uint32_t GetU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint64_t GetU64(const uint8_t* p) {
    return uint64_t(GetU32(p)) | uint64_t(GetU32(p + 4)) << 32;
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

} // namespace

// ---- writer ----

bool BundleWriter::Add(std::string_view path, std::string_view typeName, std::span<const uint8_t> payload,
                       std::string* error) {
    std::string stored = LowerPath(path);
    if (stored.empty() || typeName.empty()) {
        SetError(error, "A bundle entry needs a path and a type name");
        return false;
    }
    if (stored.size() > kMaxTextLength || typeName.size() > kMaxTextLength) {
        SetError(error, "Bundle entry path or type name is too long: " + stored.substr(0, 64));
        return false;
    }
    // The check uses the folded path, so "A.txt" and "a.txt" count as the same entry.
    if (index_.count(stored)) {
        SetError(error, "Bundle entry '" + stored + "' is added twice");
        return false;
    }
    // The index is filled first: the size is still the position the new entry will get, and the
    // path has not been moved away yet.
    index_.emplace(stored, entries_.size());
    entries_.push_back({std::move(stored), std::string(typeName), {payload.begin(), payload.end()}});
    return true;
}

// Both go together because the index holds positions in the entry list.
void BundleWriter::Clear() {
    entries_.clear();
    index_.clear();
}

// Passes the file to the sink piece by piece, in file order. All offsets are worked out beforehand
// because the table of contents precedes the payloads it points to.
template <class Sink> void BundleWriter::Emit(Sink&& sink) const {
    // Table of contents first, with offsets computed from its size.
    size_t tocSize = 0;
    // Each entry takes 20 fixed bytes, two 2-byte lengths plus an 8-byte offset and size, and its
    // texts. A 7-character path with a 9-character type name takes 36.
    for (const Pending& e : entries_)
        tocSize += 2 + e.path.size() + 2 + e.typeName.size() + 16;
    uint64_t offset = AlignUp(kHeaderSize + tocSize);
    std::vector<uint8_t> toc;
    toc.reserve(tocSize);
    std::vector<uint64_t> offsets;
    for (const Pending& e : entries_) {
        // The cast to 16 bits relies on the length limit enforced when the entry was added.
        PutU16(toc, uint16_t(e.path.size()));
        toc.insert(toc.end(), e.path.begin(), e.path.end());
        PutU16(toc, uint16_t(e.typeName.size()));
        toc.insert(toc.end(), e.typeName.begin(), e.typeName.end());
        PutU64(toc, offset);
        PutU64(toc, e.payload.size());
        offsets.push_back(offset);
        // If the alignment were 16, a 20-byte payload at 64 would end at 84 and the next would
        // start at 96.
        offset = AlignUp(offset + e.payload.size());
    }
    // The last payload is not padded: the trailer follows it directly.
    uint64_t end = kHeaderSize + tocSize;
    if (!entries_.empty()) end = offsets.back() + entries_.back().payload.size();
    const uint64_t fileSize = end + kTrailerSize;

    uint8_t header[kHeaderSize] = {};
    std::memcpy(header, kMagic, sizeof kMagic);
    PutU32(header + 8, kVersion);
    PutU32(header + 12, 0);
    PutU32(header + 16, uint32_t(entries_.size()));
    PutU32(header + 20, uint32_t(tocSize));
    PutU64(header + 24, fileSize);
    // Computed last, once the 32 bytes it covers are filled in. It lets a reader check the header
    // fields before using them.
    PutU32(header + 32, Crc(0, header, 32));

    uint32_t crc = 0;
    uint64_t written = 0;
    auto put = [&](const uint8_t* data, size_t size) {
        crc = Crc(crc, data, size);
        written += size;
        sink(data, size);
    };
    static const uint8_t kZeros[kPayloadAlignment] = {};
    put(header, sizeof header);
    put(toc.data(), toc.size());
    for (size_t i = 0; i < entries_.size(); ++i) {
        // The gap is always shorter than one alignment unit, because each offset is the previous
        // end rounded up, so the zero block is large enough.
        put(kZeros, size_t(offsets[i] - written));
        put(entries_[i].payload.data(), entries_[i].payload.size());
    }
    uint8_t trailer[kTrailerSize];
    PutU32(trailer, crc);
    // Goes straight to the sink, because the checksum covers everything before the trailer but not
    // itself.
    sink(trailer, sizeof trailer);
}

bool BundleWriter::WriteToFile(const std::string& path, std::string* error) const {
    AtomicFileWriter out;
    if (!out.Open(path, error)) return false;
    Emit([&](const uint8_t* data, size_t size) { out.Write(data, size); });
    return out.Commit(error);
}

std::vector<uint8_t> BundleWriter::WriteToBytes() const {
    std::vector<uint8_t> bytes;
    Emit([&](const uint8_t* data, size_t size) { bytes.insert(bytes.end(), data, data + size); });
    return bytes;
}

// ---- reader ----

std::unique_ptr<BundleReader> BundleReader::Open(const std::string& path, std::string* error, bool* refused) {
    if (refused) *refused = false;
    auto cannot = [&](const std::string& why) {
        SetError(error, "Bundle file '" + path + "' cannot be read: " + why);
        return nullptr;
    };
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return cannot(std::strerror(errno));
    std::unique_ptr<BundleReader> reader(new BundleReader());
    reader->path_ = path;
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    if (size < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        return cannot("cannot tell its size");
    }
    reader->raw_.reset(new uint8_t[size_t(size) + 1]);
    // One byte more than the size: a file that grew since is caught as too long.
    const size_t got = std::fread(reader->raw_.get(), 1, size_t(size) + 1, f);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return cannot("read error");
    reader->data_ = reader->raw_.get();
    // The count actually read is used, not the size asked for earlier, so a file that shrank in
    // between fails the length check in the parse.
    reader->size_ = got;
    if (!reader->Parse(error)) {
        if (refused) *refused = true;
        return nullptr;
    }
    return reader;
}

std::unique_ptr<BundleReader> BundleReader::FromBytes(std::vector<uint8_t> bytes, const std::string& name,
                                                      std::string* error) {
    std::unique_ptr<BundleReader> reader(new BundleReader());
    reader->path_ = name;
    reader->owned_ = std::move(bytes);
    // Taken after the move, so that the pointer refers to the vector the reader keeps.
    reader->data_ = reader->owned_.data();
    reader->size_ = reader->owned_.size();
    if (!reader->Parse(error)) return nullptr;
    return reader;
}

// Parses the caller's bytes in place without copying them; the temporary reader ends with the
// call.
bool BundleReader::Validate(std::span<const uint8_t> bytes, const std::string& name, std::string* error) {
    BundleReader reader;
    reader.path_ = name;
    reader.data_ = bytes.data();
    reader.size_ = bytes.size();
    return reader.Parse(error);
}

std::unique_ptr<BundleReader> BundleReader::LoadFromFile(const std::string& path) {
    std::string error;
    auto reader = Open(path, &error);
    if (!reader) Console::LogError(error);
    return reader;
}

// May leave entries half filled when it fails; the callers here then discard the reader.
bool BundleReader::Parse(std::string* error) {
    const std::string who = "Bundle file '" + path_ + "'";
    const uint8_t* b = data_;
    const size_t size = size_;
    auto fail = [&](std::string text) {
        SetError(error, std::move(text));
        return false;
    };
    if (size == 0) return fail(who + " is empty");
    // Compares only the bytes present, so a file cut off inside the magic is reported as truncated
    // and not as a foreign file.
    if (std::memcmp(b, kMagic, std::min(size, sizeof kMagic)) != 0)
        return fail("File '" + path_ + "' is not a bundle file");
    if (size < kHeaderSize) return fail(who + " is truncated");
    // Comes before the version, count and size fields are read, so a damaged header is not
    // misreported as an unknown version.
    if (Crc(0, b, 32) != GetU32(b + 32)) return fail(who + " is corrupt (header checksum mismatch)");
    const uint32_t version = GetU32(b + 8);
    if (version != kVersion)
        return fail(who + " has format version " + std::to_string(version) + "; this build reads version " +
                    std::to_string(kVersion));
    if (GetU32(b + 12) != 0) return fail(who + " uses flags this build does not know");
    const uint32_t count = GetU32(b + 16);
    const uint64_t tocSize = GetU32(b + 20);
    const uint64_t declared = GetU64(b + 24);
    if (size < declared) return fail(who + " is truncated");
    if (size > declared) return fail(who + " has unexpected bytes after its end");
    if (Crc(0, b, size - kTrailerSize) != GetU32(b + size - kTrailerSize))
        return fail(who + " is corrupt (checksum mismatch)");

    // From here the bytes are what the writer wrote; the checks below guard against a
    // crafted file that carries a matching checksum.
    auto corrupt = [&](const char* what) { return fail(who + " is corrupt (" + std::string(what) + ")"); };
    const uint64_t dataEnd = size - kTrailerSize;
    if (size < kHeaderSize + kTrailerSize || tocSize > dataEnd - kHeaderSize)
        return corrupt("table of contents out of range");
    // An entry needs at least 20 bytes, so a 36-byte table can hold one at most. This also bounds
    // the reservation below.
    if (count > tocSize / 20) return corrupt("entry count does not fit the table of contents");
    const uint8_t* p = b + kHeaderSize;
    const uint8_t* tocEnd = p + tocSize;
    uint64_t nextFree = kHeaderSize + tocSize;
    entries_.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        BundleEntry e;
        for (std::string* text : {&e.path, &e.typeName}) {
            if (tocEnd - p < 2) return corrupt("table of contents cut short");
            const uint16_t len = GetU16(p);
            p += 2;
            if (tocEnd - p < len) return corrupt("table of contents cut short");
            text->assign(reinterpret_cast<const char*>(p), len);
            p += len;
        }
        if (tocEnd - p < 16) return corrupt("table of contents cut short");
        e.offset = GetU64(p);
        e.size = GetU64(p + 8);
        p += 16;
        if (e.path.empty() || e.typeName.empty()) return corrupt("entry without a path or type");
        // Payloads must follow the table and each other in order without overlapping; gaps are
        // allowed for padding. Testing the offset first keeps the subtraction from wrapping, and
        // subtracting avoids an overflowing offset plus size. With data ending at 150, an entry at
        // 100 may hold 50 bytes.
        if (e.offset < nextFree || e.offset > dataEnd || e.size > dataEnd - e.offset)
            return corrupt("entry outside the payload area");
        nextFree = e.offset + e.size;
        e.path = LowerPath(e.path);
        // The size is the position this entry takes when it is pushed below.
        if (!byPath_.emplace(e.path, entries_.size()).second) return corrupt("duplicate entry path");
        // The result is not checked, since entries in different folders may share a file name.
        byFileName_.emplace(FileNameOf(e.path), entries_.size());
        entries_.push_back(std::move(e));
    }
    if (p != tocEnd) return corrupt("unused bytes in the table of contents");
    return true;
}

std::vector<std::string> BundleReader::GetAllAssetNames() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const BundleEntry& e : entries_)
        names.push_back(e.path);
    return names;
}

// A full path match wins over a bare file name. "Icon.png" finds "assets/ui/icon.png" unless an
// entry is stored as plain "icon.png". A name containing a slash can only match as a full path.
// The pointer refers into the reader's own entry list, so it must not outlive the reader.
const BundleEntry* BundleReader::Find(std::string_view name) const {
    const std::string key = LowerPath(name);
    if (auto it = byPath_.find(key); it != byPath_.end()) return &entries_[it->second];
    if (auto it = byFileName_.find(key); it != byFileName_.end()) return &entries_[it->second];
    return nullptr;
}

// A missing name gives an empty span; use Find to tell that from an entry with no bytes.
std::span<const uint8_t> BundleReader::Payload(std::string_view name) const {
    const BundleEntry* e = Find(name);
    return e ? Payload(*e) : std::span<const uint8_t>();
}

} // namespace engine
