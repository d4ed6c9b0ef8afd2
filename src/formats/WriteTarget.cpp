/*
 * Walks a path name by name with *at() calls on an open folder and returns that folder with the
 * final name in it. Names still to visit wait in a queue; a link's text is put at its front, so
 * links anywhere on the way, the last name included, are resolved by the same loop. The folder
 * descriptor and the printable path `at` move together. System errors come back in the result,
 * while a refused link throws FileError.
 */
#include "WriteTarget.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <vector>

#include "FileError.h"

namespace ftpd {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxLinks = 40;  // the kernel gives up at the same depth

std::string OwnerName(uid_t uid) {
    std::vector<char> room(1024);
    struct passwd entry {};
    struct passwd* found = nullptr;
    // ERANGE means the entry did not fit the buffer, so it is doubled and asked again. An owner
    // without an entry is shown by number.
    while (::getpwuid_r(uid, &entry, room.data(), room.size(), &found) == ERANGE)
        room.resize(room.size() * 2);
    return found != nullptr ? std::string(found->pw_name) : std::to_string(uid);
}

// The names of `path` in order; "." and empty names (from "//") change nothing.
std::deque<std::string> NamesOf(const std::string& path) {
    std::deque<std::string> names;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string name = path.substr(start, end - start);
        if (!name.empty() && name != ".") names.push_back(std::move(name));
        start = end + 1;
    }
    return names;
}

// The link's text, however long; false with errno set when it cannot be read.
bool ReadLinkAt(int folder, const std::string& name, off_t size, std::string& text) {
    // One byte more than the reported size: readlinkat cuts long text silently, so only a result
    // shorter than the buffer is known to be whole. A 10-byte link read into 11 bytes is done in
    // one call.
    text.assign(static_cast<std::size_t>(size > 0 ? size : 255) + 1, '\0');
    for (;;) {
        const ssize_t n = ::readlinkat(folder, name.c_str(), text.data(), text.size());
        if (n < 0) return false;
        if (static_cast<std::size_t>(n) < text.size()) {
            text.resize(static_cast<std::size_t>(n));
            return true;
        }
        text.resize(text.size() * 2);  // the link changed or reports no size
    }
}

// Under root, a link of user 1000 is refused in a sticky world-writable folder, but accepted in a
// 0755 folder that user 1000 owns. In that same folder a link of user 1001 is refused by the
// second test.
void CheckLink(int folder, const struct stat& link, const fs::path& shown) {
    struct stat holder {};
    if (::fstat(folder, &holder) != 0) throw FileError(FileError::Operation::Write, shown, errno);
    // The open folder first: it is what lets a stranger plant the link at all.
    if (OthersCanChange(holder, link.st_uid)) {
        throw FileError(FileError::Operation::Write, shown,
                        FileError::Pattern{kLinkInOpenFolderReason, OwnerName(link.st_uid)});
    }
    if (link.st_uid != 0 && link.st_uid != holder.st_uid) {
        throw FileError(FileError::Operation::Write, shown,
                        FileError::Pattern{kLinkOfStrangerReason, OwnerName(link.st_uid)});
    }
}

fs::path StartOfRelative() {
    std::error_code error;
    fs::path here = fs::current_path(error);
    return error ? fs::path(".") : here;
}

}  // namespace

bool OthersCanChange(const struct stat& folder, uid_t entryOwner) {
    if ((folder.st_mode & (S_IWGRP | S_IWOTH)) == 0) return false;
    // The sticky bit protects an entry from other users only through its owner, so an entry not
    // owned by the caller still counts as changeable.
    return (folder.st_mode & S_ISVTX) == 0 || entryOwner != ::geteuid();
}

WriteTarget FindWriteTarget(const fs::path& named) {
    WriteTarget result;
    const bool checkLinks = ::geteuid() == 0;
    // Resetting the folder to -1 is what tells the caller of failure; errno is passed in before
    // later calls can change it.
    const auto fail = [&](int error) {
        result.folder = Descriptor(-1);
        result.error = error;
        return std::move(result);
    };

    std::deque<std::string> rest = NamesOf(named.string());
    fs::path at = named.is_absolute() ? fs::path("/") : StartOfRelative();
    // O_PATH gives a descriptor that serves as a base for *at() calls without needing read
    // permission on the folder.
    Descriptor folder(::open(named.is_absolute() ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) return fail(errno);
    std::string name = ".";  // a path of no names is the folder itself
    int links = 0;
    while (!rest.empty()) {
        std::string next = std::move(rest.front());
        rest.pop_front();
        if (next == "..") {
            // Asked of the kernel from the open folder, so after a link has been followed ".."
            // means the parent of the real folder, not of the link.
            Descriptor up(::openat(folder.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (up.get() < 0) return fail(errno);
            folder = std::move(up);
            at = at.parent_path();
            continue;
        }
        struct stat st {};
        const bool exists = ::fstatat(folder.get(), next.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        // A missing name is not yet an error: as the last one it is a file still to be created.
        if (!exists && errno != ENOENT) return fail(errno);
        if (exists && S_ISLNK(st.st_mode)) {
            // Also ends loops: a link to itself is expanded 40 times, then reported as ELOOP.
            if (++links > kMaxLinks) return fail(ELOOP);
            // Checked before the link's text is read, so a refused link has no effect on the walk.
            if (checkLinks) CheckLink(folder.get(), st, at / next);
            std::string text;
            if (!ReadLinkAt(folder.get(), next, st.st_size, text)) return fail(errno);
            std::deque<std::string> expanded = NamesOf(text);
            // With "l" linking to "../b", the path "a/l/f" has "f" left at this point, and the
            // queue becomes "..", "b", "f". The walk goes on from the folder holding the link, as
            // relative links require.
            rest.insert(rest.begin(), expanded.begin(), expanded.end());
            // An absolute link restarts the walk at the root; its names are already queued.
            if (!text.empty() && text.front() == '/') {
                folder = Descriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                if (folder.get() < 0) return fail(errno);
                at = "/";
            }
            continue;
        }
        if (rest.empty()) {
            name = std::move(next);
            break;
        }
        if (!exists) return fail(ENOENT);
        // O_NOFOLLOW makes the open fail if the folder was swapped for a link since the look
        // above, which would otherwise slip past CheckLink.
        Descriptor down(
            ::openat(folder.get(), next.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (down.get() < 0) return fail(errno);
        folder = std::move(down);
        at /= next;
    }
    // Taken from the open descriptor, so the status belongs to the very folder that is returned.
    if (::fstat(folder.get(), &result.folderStat) != 0) return fail(errno);
    result.shown = name == "." ? at : at / name;
    result.name = std::move(name);
    result.folder = std::move(folder);
    return result;
}

}  // namespace ftpd
