#pragma once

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

}  // namespace ftpd
