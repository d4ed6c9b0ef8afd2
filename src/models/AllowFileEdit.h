#pragma once
// One change of an IP allowing file run from a script (ftpdconf allow add, delete): the
// users file is looked up for the user, and the allow file read once and written once,
// streamed (LineListRewrite.h), with the bytes and by the rules of the user management
// dialog's Add and Delete address. The caller holds both files' locks throughout.
#include <optional>
#include <string>

#include "formats/LineListRewrite.h"
#include "models/ModelNotice.h"
#include "models/ModelOutcome.h"
#include "models/UserManagerModel.h"

namespace ftpd {

class AllowFileEdit {
public:
    AllowFileEdit(std::string usersFile, std::string allowFile, std::string userName,
                  std::string address);

    // Reads the users file and, when it has the user, the allow file. A file error stops
    // the command; an over-long line is a warning, and a change of that file is refused.
    ModelOutcome<> Open();

    bool HasUser() const { return hasUser_; }
    // Whether the allow file holds the user's entry for the address, or the bare address.
    bool HoldsEntry() const;
    bool HoldsBareAddress() const;

    UserManagerOutcome AddAddress();
    UserManagerOutcome DeleteAddress();
    // Writes the change, once.
    UserManagerOutcome WriteChanges();

private:
    std::optional<UserManagerOutcome> RefusedForFile() const;

    std::string usersFile_;
    std::string allowFile_;
    std::string userName_;
    std::string address_;
    std::string entry_;  // user@address
    bool hasUser_ = false;
    std::optional<LineListRewrite> allow_;
    std::optional<LineListRewrite::Change> change_;
};

}  // namespace ftpd
