#pragma once
#include <string>

namespace ftpd {

// The wizard's own messages, numbered as in its string table; the views hold the texts.
enum class WizardMessage {
    RootDirectoryEmpty = 128,
    RootDirectoryMissing = 129,
    NoUserFileFound = 140,
    NoAllowFileFound = 141,
    UserListEmpty = 142,
    AllowListEmpty = 143,
};

// A path, found in a folder or chosen, longer than the paths the server reads
// (kMaxPathBytes): the wizard does not store it.
struct PathTooLong {
    std::string path;
};

}  // namespace ftpd
