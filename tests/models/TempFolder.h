/*
 * Gives a test a scratch folder on the real file system for as long as the object lives, with
 * helpers that write and read whole files as raw bytes. The names passed in are taken relative to
 * that folder.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <stdlib.h>

namespace ftpd::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ftpd-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable string and not a
        // literal.
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ignored;
        // A test may have taken rights away from the folder; without them its entries could not be
        // deleted. The error codes keep this destructor from throwing.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    void Write(const std::string& name, const std::string& bytes) const {
        // The temporary stream closes at the end of this statement, so the file is complete when
        // Write returns. Binary mode leaves CR LF as given.
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }
    void Touch(const std::string& name) const { Write(name, ""); }
    std::string Read(const std::string& name) const {
        // A file that cannot be opened reads as an empty string; use Exists to tell the two apart.
        std::ifstream in(path_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

private:
    std::filesystem::path path_;
};

}  // namespace ftpd::test
