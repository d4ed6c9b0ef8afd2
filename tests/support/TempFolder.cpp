/*
 * Gives a test its own folder on disk and the file helpers to fill and inspect it. The constructor
 * creates the folder, the members resolve names below it and pass reading and writing on to the
 * free functions, and the destructor deletes the tree. Failures to create or write throw, while
 * the clean-up ignores errors, because a destructor must not throw.
 */
#include "TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace ftpd::test {

TempFolder::TempFolder(std::string_view prefix) {
    std::string pattern = (fs::temp_directory_path() / prefix).string() + "-XXXXXX";
    // mkdtemp replaces the six X in the buffer itself, so the folder's real name can be taken from
    // the pattern only after the call.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // A test may have made a folder unreadable or unwritable to see a command fail.
    for (auto it = fs::recursive_directory_iterator(
             path_, fs::directory_options::skip_permission_denied, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        // The iterator enters a folder when it is advanced, so rights added here come in time for
        // it. Links are passed over, because changing permissions through one would reach a folder
        // outside the tree.
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

void TempFolder::Write(std::string_view name, std::string_view bytes) const {
    const fs::path file = path_ / name;
    fs::create_directories(file.parent_path());
    WriteBytes(file, bytes);
}

std::string TempFolder::Read(std::string_view name) const { return ReadBytes(path_ / name); }

bool TempFolder::Exists(std::string_view name) const {
    std::error_code ignored;
    return fs::exists(path_ / name, ignored);
}

fs::path TempFolder::Dir(std::string_view name) const {
    fs::create_directories(path_ / name);
    return path_ / name;
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened leaves the stream failed, so the first iterator already equals
    // the end and the result is empty.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> HiddenNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        // The directory iterator leaves out "." and "..", so they cannot appear here.
        if (name[0] == '.') names.push_back(std::move(name));
    }
    return names;
}

std::string Crlf(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

}  // namespace ftpd::test
