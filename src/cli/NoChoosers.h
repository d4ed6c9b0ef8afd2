#pragma once
#include <optional>
#include <string>

#include "models/FilePrompts.h"

namespace ftpd::cli {

// The command line names every file, so a model never has to ask for one: its choosers
// are cancelled. `changedFile` answers the question about a file changed since it was read.
class NoChoosers final : public FilePrompts {
public:
    explicit NoChoosers(ChangedFileAnswer changedFile = ChangedFileAnswer::Cancel)
        : changedFile_(changedFile) {}

    std::optional<std::string> ChooseFileToOpen(DataFileKind, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> ChooseFileToSave(DataFileKind, const std::string&) override {
        return std::nullopt;
    }
    ChangedFileAnswer AskFileChanged(const std::string&) override { return changedFile_; }

private:
    ChangedFileAnswer changedFile_;
};

}  // namespace ftpd::cli
