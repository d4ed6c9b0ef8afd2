#pragma once
#include <optional>
#include <string>

namespace ftpd {

// The questions the users and groups dialogs put to the administrator: file choosers and
// the "cannot find" messages. The views answer with the real choosers and message boxes,
// tests with scripted answers.
class UserManagerPrompts {
public:
    enum class FileKind { Users, Allow };

    virtual ~UserManagerPrompts() = default;

    // An open chooser (filter "*.user" or "*.allow", the name of a file that does not exist
    // yet accepted, the suffix added to a name typed without one). nullopt: cancelled.
    virtual std::optional<std::string> ChooseFileToOpen(FileKind kind) = 0;
    // A save chooser that asks before replacing a file. nullopt: cancelled.
    virtual std::optional<std::string> ChooseFileToSave(FileKind kind) = 0;
    // Message 140 (users) or 141 (allow): no single file of the kind in the current folder.
    virtual void ShowNotFound(FileKind kind) = 0;
};

}  // namespace ftpd
