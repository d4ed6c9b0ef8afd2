#pragma once
#include <optional>
#include <string>

#include "models/DataFileKind.h"

namespace ftpd {

// The questions the dialogs' models put to the administrator about files: choosers, the
// "cannot find" messages and what to do with a file another program changed. The views
// answer with the real choosers and message boxes, ftpdconf and tests with set answers.
class FilePrompts {
public:
    enum class ChangedFileAnswer { Overwrite, Reload, Cancel };

    virtual ~FilePrompts() = default;

    // The choosers as the models ask them: the kind's extension is added to a name typed
    // without one, whoever answers.
    std::optional<std::string> AskToOpen(DataFileKind kind, const std::string& startAt);
    std::optional<std::string> AskToSave(DataFileKind kind, const std::string& startAt);

    // An open chooser for `kind` (its filter; the name of a file that does not exist yet
    // accepted), starting at `startAt` (empty: the current folder). nullopt: cancelled.
    virtual std::optional<std::string> ChooseFileToOpen(DataFileKind kind,
                                                        const std::string& startAt) = 0;
    // A save chooser that asks before replacing a file. nullopt: cancelled.
    virtual std::optional<std::string> ChooseFileToSave(DataFileKind kind,
                                                        const std::string& startAt) = 0;

    // Asked only by the dialogs that look for a file by its pattern (message 140 or 141):
    // no single file of the kind in the current folder. By default nothing is shown.
    virtual void ShowNotFound(DataFileKind) {}
    // Asked only before writing over a file of the editor's own: the file at `path` is no
    // longer the one read, another program has written it since. Overwrite it, reload it
    // (the changes made in the dialog are dropped), or write nothing (the default).
    virtual ChangedFileAnswer AskFileChanged(const std::string& /*path*/) {
        return ChangedFileAnswer::Cancel;
    }
};

}  // namespace ftpd
