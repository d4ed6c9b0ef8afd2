#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "formats/FileError.h"
#include "formats/FormatLimits.h"
#include "formats/LineList.h"

namespace ftpd {

// The editor's messages, numbered as in its string table; the views hold the texts.
enum class VfsMessage {
    PhysicalPathEmpty = 118,
    PhysicalPathMissing = 119,
    VirtualPathEmpty = 120,
    VirtualPathNotFull = 121,
    OwnerEmpty = 122,  // warning: the command goes on with "default"
    GroupEmpty = 123,  // warning: the command goes on with "default"
    VirtualPathExists = 136,
    RootNotDeletable = 137,
    RootNotMovable = 138,
};

inline bool IsWarning(VfsMessage message) {
    return message == VfsMessage::OwnerEmpty || message == VfsMessage::GroupEmpty;
}

// A file that could not be read or written: which, and why, in words.
struct VfsFileFailure {
    FileError::Operation operation = FileError::Operation::Write;
    std::string path;
    std::string reason;
};

// One message box a command asks the view to show, in the order they come.
struct VfsNotice {
    std::optional<VfsMessage> message;
    std::optional<FormatProblem> problem;  // what the file format cannot hold
    std::optional<VfsFileFailure> file;
    // A file holding a line too long to be written back whole: `longLineRefused` when a
    // write was refused for it (an error); otherwise read and shown in pieces (a warning).
    std::optional<LongLine> longLine;
    bool longLineRefused = false;

    bool isError() const {
        if (longLine) return longLineRefused;
        return !message || !IsWarning(*message);
    }
};

}  // namespace ftpd
