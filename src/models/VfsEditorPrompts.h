#pragma once
#include <optional>
#include <string>

namespace ftpd {

// The file choosers the virtual file system editor asks for. The view answers with the
// real choosers, tests with scripted answers.
class VfsEditorPrompts {
public:
    enum class FileKind { Vfs, Users };
    enum class ChangedFileAnswer { Overwrite, Reload, Cancel };

    virtual ~VfsEditorPrompts() = default;

    // An open chooser (filter string 104 or 102; the name of a file that does not exist yet
    // accepted; ".vfs" or ".user" added to a name typed without an extension).
    // nullopt: cancelled.
    virtual std::optional<std::string> ChooseFileToOpen(FileKind kind) = 0;
    // A save chooser for a virtual file system file that asks before replacing one,
    // starting at `proposed`. nullopt: cancelled.
    virtual std::optional<std::string> ChooseFileToSave(const std::string& proposed) = 0;
    // The file at `path` is no longer the one the editor read: another program has
    // written it since. Overwrite it with the editor's list, reload it (the editor's
    // changes are dropped), or write nothing.
    virtual ChangedFileAnswer AskFileChanged(const std::string& path) = 0;
};

}  // namespace ftpd
