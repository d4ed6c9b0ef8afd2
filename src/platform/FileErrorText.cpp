/*
 * Groups system error numbers under a few short texts, so a caller that needs the exact cause must
 * keep the number.
 */
#include "platform/FileErrorText.h"

#include <cerrno>

namespace ftpd {

std::string FileErrorText(int errorNumber) {
    switch (errorNumber) {
    case ENOENT: return "File not found";
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL: return "Invalid filename";
    case EMFILE:
    case ENFILE: return "Too many open files";
    case EACCES:
    case EPERM:
    case EISDIR:  // a folder opened as a file
    case EROFS: return "File access denied";
    case ENOSPC:
    case EDQUOT: return "Disk full";
    // The number is the only clue left here, so it goes into the text.
    default: return "I/O error " + std::to_string(errorNumber);
    }
}

}  // namespace ftpd
