#pragma once
#include "models/UserManagerPrompts.h"

class QWidget;

namespace ftpd {

// The users dialogs' choosers and "cannot find" messages, through the wizard's Prompts.
class UserFilePrompts final : public UserManagerPrompts {
public:
    explicit UserFilePrompts(QWidget* parent) : parent_(parent) {}

    std::optional<std::string> ChooseFileToOpen(FileKind kind) override;
    std::optional<std::string> ChooseFileToSave(FileKind kind) override;
    void ShowNotFound(FileKind kind) override;

private:
    QWidget* parent_;
};

}  // namespace ftpd
