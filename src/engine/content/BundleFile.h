#pragma once
// The bundle container: named, typed payloads in one checksummed file (layout in
// docs/bundle-format.md). The reader validates the whole file when it opens it and refuses
// a truncated, corrupt or foreign file with an error text; it never hands out part of a bad
// file. Payloads are plain bytes: turning them into engine objects is the asset side's job.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct BundleEntry {
    std::string path;     // lower-case full asset path, e.g. "assets/game/ui/login.prefab"
    std::string typeName; // e.g. "TextAsset", "GameObject", "Texture2D", "Scene"
    uint64_t offset = 0;  // from the start of the file
    uint64_t size = 0;
};

namespace bundle_format {
inline constexpr char kMagic[8] = {'K', 'V', 'B', 'U', 'N', 'D', 'L', 'E'};
inline constexpr uint32_t kVersion = 1;
inline constexpr size_t kHeaderSize = 40;
inline constexpr size_t kTrailerSize = 4;
inline constexpr size_t kPayloadAlignment = 16;
inline constexpr size_t kMaxTextLength = 0xFFFF;
} // namespace bundle_format

class BundleWriter {
  public:
    // The path is stored in lower case ('\\' read as '/'). Refused (false, error text): an
    // empty path or type, a path or type longer than 65535 bytes, a path already added.
    bool Add(std::string_view path, std::string_view typeName, std::span<const uint8_t> payload,
             std::string* error = nullptr);
    bool Add(std::string_view path, std::string_view typeName, std::string_view payload,
             std::string* error = nullptr) {
        return Add(path, typeName, {reinterpret_cast<const uint8_t*>(payload.data()), payload.size()}, error);
    }
    size_t EntryCount() const { return entries_.size(); }
    void Clear();

    // Writes the bundle atomically (temporary file, then rename).
    bool WriteToFile(const std::string& path, std::string* error = nullptr) const;
    std::vector<uint8_t> WriteToBytes() const;

  private:
    struct Pending {
        std::string path;
        std::string typeName;
        std::vector<uint8_t> payload;
    };
    template <class Sink> void Emit(Sink&& sink) const;

    std::vector<Pending> entries_;
    std::unordered_map<std::string, size_t> index_;
};

class BundleReader {
  public:
    // Reads and validates the whole file. On failure: null, and *error holds a text such as
    // "Bundle file '{path}' is truncated"; *refused tells a file whose bytes were read and
    // refused as not a bundle from one that could not be read at all.
    static std::unique_ptr<BundleReader> Open(const std::string& path, std::string* error = nullptr,
                                              bool* refused = nullptr);
    // Validates bytes already in memory; name is used in error texts.
    static std::unique_ptr<BundleReader> FromBytes(std::vector<uint8_t> bytes, const std::string& name,
                                                   std::string* error = nullptr);
    // The checks of FromBytes over bytes it neither copies nor keeps.
    static bool Validate(std::span<const uint8_t> bytes, const std::string& name,
                         std::string* error = nullptr);
    // As Open, with the error written to the engine console: the engine's load from file.
    static std::unique_ptr<BundleReader> LoadFromFile(const std::string& path);

    const std::string& FilePath() const { return path_; }
    const std::vector<BundleEntry>& Entries() const { return entries_; }
    // Full lower-case paths in file order.
    std::vector<std::string> GetAllAssetNames() const;

    // By full path, or else by file name with extension; either matched without regard to
    // ASCII case. With several entries of one file name the first in file order wins.
    const BundleEntry* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    std::span<const uint8_t> Payload(const BundleEntry& entry) const {
        return {data_ + entry.offset, static_cast<size_t>(entry.size)};
    }
    // Empty span when there is no such entry (use Find to tell an empty payload apart).
    std::span<const uint8_t> Payload(std::string_view name) const;
    size_t FileSize() const { return size_; }

  private:
    BundleReader() = default;
    bool Parse(std::string* error);

    std::string path_;
    // The whole file: read straight into raw_ by Open (no zero fill), or handed over.
    std::unique_ptr<uint8_t[]> raw_;
    std::vector<uint8_t> owned_;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    std::vector<BundleEntry> entries_;
    std::unordered_map<std::string, size_t> byPath_;
    std::unordered_map<std::string, size_t> byFileName_;
};

} // namespace engine
