#pragma once
// The process-wide script file reader. Running a file and `require` both read through the
// installed reader; the bytes (source or bytecode) go to the chunk loader unchanged.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Kalvora {

class LuaFileReader {
  public:
    virtual ~LuaFileReader(); // a reader being destroyed uninstalls itself
    // The file's bytes, or nothing when it cannot be read. Running a file passes its name as
    // given; `require` passes the module name with each "." turned into "/" and no suffix.
    virtual std::optional<std::vector<uint8_t>> ReadFile(const std::string& name) = 0;

    // Makes `reader` the installed reader (the caller keeps ownership); null goes back to
    // the layer's default plain reader. Main thread.
    static void Install(LuaFileReader* reader);
    static void Uninstall(LuaFileReader* reader); // only if it is the installed one
    static LuaFileReader& Current();
};

// Reads files from a list of search folders, in order. A name without ".lua" that is not
// found as given is tried again with ".lua" appended, so module names resolve to source
// files. Names that are absolute or climb out of a folder ("..") are refused.
class LuaPlainFileReader : public LuaFileReader {
  public:
    LuaPlainFileReader() = default;
    explicit LuaPlainFileReader(std::vector<std::string> searchPaths);

    std::optional<std::vector<uint8_t>> ReadFile(const std::string& name) override;

    void AddSearchPath(const std::string& path); // appended once
    bool RemoveSearchPath(const std::string& path);
    const std::vector<std::string>& SearchPaths() const { return searchPaths_; }

    // The reader in use while none other is installed.
    static LuaPlainFileReader& Default();

  private:
    std::vector<std::string> searchPaths_;
};

} // namespace Kalvora
