#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ftpd::test {

// A fresh folder per test under the system's temporary folder, removed with everything in
// it afterwards, also when a test took away its permissions. The name is short, so that a
// socket path inside it fits.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "ftpd");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    // Writes the bytes as they are, making the folders on the way.
    void Write(std::string_view name, std::string_view bytes) const;
    void Touch(std::string_view name) const { Write(name, ""); }
    std::string Read(std::string_view name) const;  // "" when missing
    bool Exists(std::string_view name) const;
    // The path as text, as the dialog models take it.
    std::string File(std::string_view name) const { return (path_ / name).string(); }
    // A sub-folder that exists.
    std::filesystem::path Dir(std::string_view name) const;

private:
    std::filesystem::path path_;
};

void WriteBytes(const std::filesystem::path& path, std::string_view bytes);
std::string ReadBytes(const std::filesystem::path& path);  // "" when missing
// The names beginning with "." in `folder`: where a writer's temporary files would be left.
std::vector<std::string> HiddenNames(const std::filesystem::path& folder);
// Lines each ended by CR LF, as the line-list files hold them.
std::string Crlf(const std::vector<std::string>& lines);

}  // namespace ftpd::test
