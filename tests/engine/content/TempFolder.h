/*
 * Gives a test its own directory on disk and ties its lifetime to a C++ object, so tests can write
 * files by relative name without meeting each other's data.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace testing_content {

class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kalvora-content-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer and path_
        // is set only after it succeeds.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, which matters inside a
        // destructor.
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the same folder a second time, possibly while the other object still
    // uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

    // Writes raw bytes, creating folders on the way.
    void Put(std::string_view name, std::string_view bytes) const {
        const std::filesystem::path p = *this / name;
        std::filesystem::create_directories(p.parent_path());
        // The temporary stream closes at the end of this statement, so the bytes can be read back
        // right after Put returns.
        std::ofstream(p, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    // Lists direct entries only, in whatever order the file system gives; sort before comparing
    // several names.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_))
            names.push_back(e.path().filename().string());
        return names;
    }

  private:
    std::string path_;
};

} // namespace testing_content
