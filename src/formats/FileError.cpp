/*
 * Turns an operation, a path and a reason into the text of what(); every constructor ends in the
 * one taking a plain reason, and the others add their error number or pattern afterwards.
 */
#include "FileError.h"

#include <cstring>
#include <utility>

namespace ftpd {
namespace {

// Only the first "%1" is replaced: "busy: %1" with "42, cp" gives "busy: 42, cp". A text without
// the mark leaves the argument out.
std::string Fill(const FileError::Pattern& pattern) {
    std::string text = pattern.text;
    if (const auto at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, pattern.argument);
    return text;
}

std::string Describe(FileError::Operation op, const std::filesystem::path& path,
                     const std::string& reason) {
    const char* verb = op == FileError::Operation::Read ? "Cannot read" : "Cannot write";
    return std::string(verb) + " \u201C" + path.string() + "\u201D: " + reason;
}

}  // namespace

FileError::FileError(Operation op, std::filesystem::path path, int errorNumber)
    : FileError(op, std::move(path), std::string(std::strerror(errorNumber))) {
    errno_ = errorNumber;
}

// The base is initialised first, so Describe reads path and reason before they are moved into the
// members.
FileError::FileError(Operation op, std::filesystem::path path, std::string reason)
    : std::runtime_error(Describe(op, path, reason)),
      op_(op),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

FileError::FileError(Operation op, std::filesystem::path path, int errorNumber, std::string reason)
    : FileError(op, std::move(path), std::move(reason)) {
    errno_ = errorNumber;
}

FileError::FileError(Operation op, std::filesystem::path path, Pattern reason)
    : FileError(op, std::move(path), Fill(reason)) {
    pattern_ = std::move(reason);
}

}  // namespace ftpd
