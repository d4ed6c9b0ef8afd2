#include "models/UserRecordRules.h"

#include "formats/FormatLimits.h"

namespace ftpd {
namespace {

using Control = UserManagerControl;

constexpr int kRecordFields = 14;

int FixedBoxIndex(int index, std::size_t size) {
    return (index >= 0 && static_cast<std::size_t>(index) < size) ? index : -1;
}

}  // namespace

UserManagerOutcome StoppedCommand(std::optional<ModelNotice> notice, UserManagerControl focus) {
    UserManagerOutcome outcome;
    if (notice) outcome.Tell(std::move(*notice));
    outcome.showValues = false;
    outcome.focus = focus;
    return outcome;
}

UserManagerOutcome BadValue(FormatProblem problem, UserManagerControl focus) {
    return StoppedCommand(ModelNotice::Of(std::move(problem)), focus);
}

std::optional<UserManagerOutcome> TakeFormValues(const UserManagerForm& form,
                                                 UserRecordValues& into) {
    struct Number {
        Field field;
        const std::string& text;
        Control control;
        std::uint32_t value = 0;
    };
    // In the order the dialog shows them, so the first bad box is the one focused.
    Number numbers[] = {
        {Field::DownloadLimit, form.downloadLimit, Control::DownloadLimit},
        {Field::UploadLimit, form.uploadLimit, Control::UploadLimit},
        {Field::MaxLogins, form.maxLogins, Control::MaxLogins},
        {Field::Ratio, form.ratio, Control::Ratio},
        {Field::Downloaded, form.downloaded, Control::Downloaded},
        {Field::Uploaded, form.uploaded, Control::Uploaded},
    };
    for (Number& number : numbers) {
        if (auto problem = ParseUnsigned32(number.field, number.text, number.value))
            return BadValue(std::move(*problem), number.control);
    }
    UserManagerValues& v = into.values;
    v.userName = form.userName;
    v.password = form.password;
    v.note = form.note;
    v.group = form.group;
    v.address = form.address;
    v.accountAllowed = form.accountAllowed;
    v.downloadLimitOn = form.downloadLimitOn;
    v.uploadLimitOn = form.uploadLimitOn;
    v.ratioOn = form.ratioOn;
    v.maxLoginsOn = form.maxLoginsOn;
    v.ipCheckingDisabled = form.ipCheckingDisabled;
    v.downloadLimit = numbers[0].value;
    v.uploadLimit = numbers[1].value;
    v.maxLogins = numbers[2].value;
    v.ratio = numbers[3].value;
    v.downloaded = numbers[4].value;
    v.uploaded = numbers[5].value;
    into.level = FixedBoxIndex(form.level, kLevelNames.size());
    into.language = FixedBoxIndex(form.language, kLanguageChoices.size());
    return std::nullopt;
}

UserManagerForm FormOfValues(const UserRecordValues& shown) {
    const UserManagerValues& v = shown.values;
    UserManagerForm form;
    form.userName = v.userName;
    form.password = v.password;
    form.note = v.note;
    form.group = v.group;
    form.address = v.address;
    form.level = shown.level;
    form.language = shown.language;
    form.accountAllowed = v.accountAllowed;
    form.downloadLimitOn = v.downloadLimitOn;
    form.uploadLimitOn = v.uploadLimitOn;
    form.ratioOn = v.ratioOn;
    form.maxLoginsOn = v.maxLoginsOn;
    form.ipCheckingDisabled = v.ipCheckingDisabled;
    form.downloadLimit = std::to_string(v.downloadLimit);
    form.uploadLimit = std::to_string(v.uploadLimit);
    form.ratio = std::to_string(v.ratio);
    form.maxLogins = std::to_string(v.maxLogins);
    form.uploaded = std::to_string(v.uploaded);
    form.downloaded = std::to_string(v.downloaded);
    return form;
}

UserRecord RecordOfValues(const std::string& name, const UserRecordValues& shown) {
    const UserManagerValues& v = shown.values;
    UserRecord record;
    record.name = name;
    record.level = shown.level >= 0 ? shown.level : kNoLevel;
    record.password = v.password;
    record.group = v.group;
    record.accountAllowed = v.accountAllowed;
    record.downloadLimitOn = v.downloadLimitOn;
    record.downloadLimit = v.downloadLimitOn ? v.downloadLimit : 0;
    record.uploadLimitOn = v.uploadLimitOn;
    record.uploadLimit = v.uploadLimitOn ? v.uploadLimit : 0;
    record.ratioOn = v.ratioOn;
    record.ratio = v.ratioOn ? v.ratio : 0;
    record.maxLoginsOn = v.maxLoginsOn;
    record.maxLogins = v.maxLoginsOn ? v.maxLogins : 0;
    record.ipCheckingDisabled = v.ipCheckingDisabled;
    record.downloaded = v.downloaded;
    record.uploaded = v.uploaded;
    record.note = v.note;
    record.language =
        shown.language >= 0 ? kLanguageChoices[static_cast<std::size_t>(shown.language)].code : "";
    return record;
}

std::optional<UserManagerOutcome> CheckRecordValues(
    const UserRecord& record, std::string_view line, RecordNameSource nameSource,
    const std::function<bool(const std::string&)>& fileHasGroup) {
    std::optional<UserManagerOutcome> refused;
    auto check = [&refused](std::optional<FormatProblem> problem, Control focus) {
        if (refused || !problem) return;
        // A password is never quoted back, not even in a message about itself.
        if (problem->field == Field::Password) problem->value.clear();
        refused = BadValue(std::move(*problem), focus);
    };
    check(nameSource == RecordNameSource::Typed ? CheckUserName(record.name)
                                                : CheckStoredUserName(record.name),
          Control::UserBox);
    check(CheckNoSeparator(Field::Password, record.password, ':'), Control::Password);
    check(CheckNoLineBreak(Field::Password, record.password), Control::Password);
    // A group the file holds is picked from the box, not typed: a user can still join it,
    // or be changed, while it keeps the blank or control byte `check` reports. The
    // character rules come last, so every other rule has passed then.
    auto group = CheckGroupName(record.group);
    const bool characters = group && (group->kind == FormatProblem::Kind::ControlCharacter ||
                                      group->kind == FormatProblem::Kind::BlankAtEnd);
    if (characters && fileHasGroup(record.group)) group.reset();
    check(std::move(group), Control::GroupBox);
    check(CheckNoSeparator(Field::Note, record.note, ':'), Control::Note);
    check(CheckNoLineBreak(Field::Note, record.note), Control::Note);
    // The language comes from the box's fixed entries; what is left is the line's length,
    // which the longest free text most likely made too long.
    check(CheckLine(Field::UserRecord, line), Control::Note);
    return refused;
}

std::optional<UserManagerOutcome> CheckNewAllowEntry(const std::string& name,
                                                     const std::string& address) {
    if (address.empty()) return StoppedCommand();
    // An entry without a user is listed under nobody; refuse it rather than write it.
    if (name.empty()) return StoppedCommand(ModelNotice::Of(UserManagerMessage::UserNameEmpty));
    // The user is one of the file's, selected: only what the file itself cannot hold.
    if (auto problem = CheckStoredUserName(name))
        return BadValue(std::move(*problem), Control::UserBox);
    if (auto problem = CheckAddress(address))
        return BadValue(std::move(*problem), Control::AddressBox);
    return std::nullopt;
}

UserRecord ParseRecordForShow(std::string_view line) {
    int fields = 1;
    for (char c : line)
        if (c == ':' && fields < kRecordFields) ++fields;
    if (fields >= kRecordFields) return ParseUserRecord(line);
    const std::string defaults = FormatUserRecord(UserRecord{});
    std::size_t at = 0;
    for (int i = 0; i < fields; ++i) at = defaults.find(':', at) + 1;
    std::string padded(line);
    padded += ':';
    padded.append(defaults, at, std::string::npos);
    return ParseUserRecord(padded);
}

void ShowRecordValues(std::string_view line,
                      const std::function<std::string(const std::string&)>& shownGroup,
                      UserRecordValues& shown) {
    const UserRecord record = ParseRecordForShow(line);
    UserManagerValues& v = shown.values;
    v.password = record.password;
    v.group = shownGroup(record.group);
    shown.level = record.level >= 0 && record.level < kNoLevel ? record.level : -1;
    v.accountAllowed = record.accountAllowed;
    v.downloadLimitOn = record.downloadLimitOn;
    v.downloadLimit = record.downloadLimitOn ? record.downloadLimit : 0;
    v.uploadLimitOn = record.uploadLimitOn;
    v.uploadLimit = record.uploadLimitOn ? record.uploadLimit : 0;
    v.ratioOn = record.ratioOn;
    v.ratio = record.ratioOn ? record.ratio : 0;
    v.maxLoginsOn = record.maxLoginsOn;
    v.maxLogins = record.maxLoginsOn ? record.maxLogins : 0;
    v.ipCheckingDisabled = record.ipCheckingDisabled;
    v.downloaded = record.downloaded;
    v.uploaded = record.uploaded;
    v.note = record.note;
    shown.language = LanguageChoiceIndex(record.language).value_or(-1);
}

}  // namespace ftpd
