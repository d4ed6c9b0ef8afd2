#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "formats/FileError.h"
#include "formats/FormatLimits.h"
#include "models/FilePrompts.h"
#include "models/ModelNotice.h"
#include "models/ModelOutcome.h"
#include "lists/SortedList.h"
#include "models/UserManagerFiles.h"

namespace ftpd {

struct WizardState;
struct UserRecord;

// Ids of the controls a command may hand the focus to.
enum class UserManagerControl : int {
    None = 0,
    Uploaded = 1002,
    Password = 1003,
    Note = 1004,
    Downloaded = 1005,
    DownloadLimit = 1019,
    UploadLimit = 1020,
    Ratio = 1021,
    MaxLogins = 1022,
    UserBox = 1031,
    GroupBox = 1032,
    AddressBox = 1039,
};

// The four limits, each a check box with its number box.
enum class UserLimit { Download, Upload, Ratio, MaxLogins };

// The level box's fixed entries in their order; the index is the level number.
inline constexpr std::array<const char*, 4> kLevelNames = {"root", "super", "normal", "guest"};

// The language box's fixed entries in their order, and the code each one stores.
struct LanguageChoice {
    const char* shown;
    const char* code;
};
inline constexpr std::array<LanguageChoice, 4> kLanguageChoices = {{
    {"default", "default"},
    {"eng-english", "eng"},
    {"cht-chinese", "cht"},
    {"jpn-japanese", "jpn"},
}};
// The language box's entry that stores `code`; nullopt for a code the box lacks.
inline std::optional<int> LanguageChoiceIndex(std::string_view code) {
    for (std::size_t i = 0; i < kLanguageChoices.size(); ++i)
        if (code == kLanguageChoices[i].code) return static_cast<int>(i);
    return std::nullopt;
}

// What the controls hold when a command takes the values: every text as it stands.
struct UserManagerForm {
    std::string userName;  // the user box's text
    std::string password;
    std::string note;
    std::string group;    // the group box's text
    std::string address;  // the address box's text
    int level = -1;       // selected entry of the level box, -1: none
    int language = -1;    // selected entry of the language box, -1: none
    bool accountAllowed = false;
    bool downloadLimitOn = false;
    bool uploadLimitOn = false;
    bool ratioOn = false;
    bool maxLoginsOn = false;
    bool ipCheckingDisabled = false;
    std::string downloadLimit = "0";
    std::string uploadLimit = "0";
    std::string ratio = "0";
    std::string maxLogins = "0";
    std::string uploaded = "0";
    std::string downloaded = "0";

    bool operator==(const UserManagerForm&) const = default;
};

// The dialog's values, as it shows them.
struct UserManagerValues {
    std::string userName;
    std::string password;
    std::string note;
    std::string group;
    std::string address;
    bool accountAllowed = false;
    bool downloadLimitOn = false;
    bool uploadLimitOn = false;
    bool ratioOn = false;
    bool maxLoginsOn = false;
    bool ipCheckingDisabled = false;
    std::uint32_t downloadLimit = 0;
    std::uint32_t uploadLimit = 0;
    std::uint32_t ratio = 0;
    std::uint32_t maxLogins = 0;
    std::uint32_t uploaded = 0;
    std::uint32_t downloaded = 0;
};

// What a command asks the view to do besides its notices (at most one: the dialog shows one
// message box a command).
struct UserManagerResult {
    // The control to focus after the box: the one holding a value that cannot be written.
    UserManagerControl focus = UserManagerControl::None;
    // Copy the model's values and boxes into the controls. False when the command stopped
    // before taking the values, so what the administrator typed stays in the controls.
    bool showValues = true;
    bool accepted = false;  // OK: the dialog ends
};
using UserManagerOutcome = ModelOutcome<UserManagerResult>;

// The user management dialog: one user of the users file at a time, with the addresses of
// the IP allowing file from which that user may connect. Every change is written to its
// file at once; the users file is created readable by its owner only.
class UserManagerModel {
public:
    explicit UserManagerModel(WizardState& state);
    ~UserManagerModel();

    UserManagerOutcome Initialise();
    UserManagerOutcome ShowSelectedUser(long userIndex);
    UserManagerOutcome SelectGroup(long groupIndex);
    UserManagerOutcome AddUser(const UserManagerForm& form);
    UserManagerOutcome UpdateUser(const UserManagerForm& form);
    UserManagerOutcome DeleteUser(const UserManagerForm& form);
    UserManagerOutcome AddAddress(const UserManagerForm& form);
    UserManagerOutcome DeleteAddress(const UserManagerForm& form);
    UserManagerOutcome SetLimit(UserLimit limit, const UserManagerForm& form);
    UserManagerOutcome Open(FilePrompts& prompts);
    UserManagerOutcome New();
    UserManagerOutcome Save();
    UserManagerOutcome SaveAs(FilePrompts& prompts);
    UserManagerOutcome Ok(const UserManagerForm& form);

    // The way in for a command run from a script that only shows `userName`: the user box
    // holds that user alone, when the file has it, and the address box the user's addresses.
    // The users file is looked up, not held: a file of a million users costs one block.
    UserManagerOutcome OpenToShow(std::string_view userName);

    const UserManagerValues& values() const { return values_; }
    // The form as the dialog's controls would show the model's values: what a command
    // sends back when nothing was typed.
    UserManagerForm CurrentForm() const;
    const SortedList& users() const { return users_; }
    const SortedList& groups() const { return groups_; }
    const SortedList& addresses() const { return addresses_; }
    int level() const { return level_; }        // -1: no level chosen
    int language() const { return language_; }  // -1: no language chosen
    bool NumberBoxEnabled(UserLimit limit) const;
    // UserFilePath; empty when no file is named.
    const std::string& windowTitle() const { return title_; }

private:
    std::optional<UserManagerOutcome> TakeValues(const UserManagerForm& form);
    UserManagerOutcome StoreUserRecord(const std::string& name, std::string_view record);
    UserManagerOutcome RefreshUserLists();
    UserManagerOutcome ShowUser(long userIndex, bool userLinesFresh);
    void ShowRecord(std::string_view line);
    void ResetValues();
    void FillUserAndGroupBoxes();
    // The over-long line of a file just read, which the dialog shows in pieces.
    std::optional<ModelNotice> KeptLongLine() const;
    UserRecord BuildRecord(const std::string& name) const;
    // A typed name meets every rule of a new name; a name selected from the file (Update
    // user) only what the file can hold, so that a user the file has can still be changed.
    enum class NameSource { Typed, Selected };
    // `line`: the record formatted.
    std::optional<UserManagerOutcome> CheckRecord(const UserRecord& record, std::string_view line,
                                                  NameSource nameSource) const;

    WizardState& state_;
    UserManagerValues values_;
    SortedList users_{SortedList::Repeats::Drop};
    SortedList groups_{SortedList::Repeats::Drop};
    SortedList addresses_{SortedList::Repeats::Drop};
    int level_ = -1;
    int language_ = -1;
    std::string title_;
    // Set while UserLines or AllowLines came from a file holding an over-long line.
    std::optional<LongLine> userLinesLongLine_;
    std::optional<LongLine> allowLinesLongLine_;
};

}  // namespace ftpd
