#pragma once
#include "models/FilePrompts.h"

class QWidget;

namespace ftpd {

// The users dialogs' choosers and "cannot find" messages, through the wizard's Prompts.
class UserFilePrompts final : public FilePrompts {
public:
    explicit UserFilePrompts(QWidget* parent) : parent_(parent) {}

    std::optional<std::string> ChooseFileToOpen(DataFileKind kind,
                                                const std::string& startAt) override;
    std::optional<std::string> ChooseFileToSave(DataFileKind kind,
                                                const std::string& startAt) override;
    void ShowNotFound(DataFileKind kind) override;

private:
    QWidget* parent_;
};

}  // namespace ftpd
