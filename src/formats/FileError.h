#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

namespace ftpd {

// A file that could not be read or written. what() names the file and gives the
// system's reason in words, e.g. "Cannot write “/srv/a.user”: No space left on device".
class FileError : public std::runtime_error {
public:
    enum class Operation { Read, Write };
    // A reason that names one thing (a user, a process): `text` holds "%1" where
    // `argument` goes, so that the texts layer can translate `text` and put it back.
    struct Pattern {
        std::string text;
        std::string argument;
    };
    FileError(Operation op, std::filesystem::path path, int errorNumber);
    FileError(Operation op, std::filesystem::path path, std::string reason);
    // A reason clearer than the system's text for `errorNumber`, which is kept.
    FileError(Operation op, std::filesystem::path path, int errorNumber, std::string reason);
    FileError(Operation op, std::filesystem::path path, Pattern reason);

    Operation operation() const { return op_; }
    const std::filesystem::path& path() const { return path_; }
    const std::string& reason() const { return reason_; }  // with the argument in place
    const Pattern& pattern() const { return pattern_; }     // empty text for a plain reason
    int errorNumber() const { return errno_; }  // 0 when the reason is not an errno

private:
    Operation op_;
    std::filesystem::path path_;
    std::string reason_;
    Pattern pattern_;
    int errno_ = 0;
};

}  // namespace ftpd
