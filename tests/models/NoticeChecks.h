#pragma once
#include <optional>
#include <ostream>
#include <vector>

#include "models/ModelOutcome.h"

namespace ftpd::test {

// The first notice of kind T of a command's outcome (held in a variable); nullptr when it
// has none.
template <class T, class Result>
const T* NoticeOf(const ModelOutcome<Result>& outcome) {
    return outcome.template Find<T>();
}

// True when the first of the outcome's own messages of its kind is `message`.
template <class Message, class Result>
bool Says(const ModelOutcome<Result>& outcome, Message message) {
    const Message* said = outcome.template Find<Message>();
    return said != nullptr && *said == message;
}

// The first notice of kind T of a command's outcome, as a value; nullopt when it has none.
template <class T, class Outcome>
std::optional<T> FirstOf(const Outcome& outcome) {
    const T* found = outcome.template Find<T>();
    return found ? std::optional<T>(*found) : std::nullopt;
}

// The model's own messages of a list of notices, in order; nullopt for the other kinds.
template <class Message>
std::vector<std::optional<Message>> MessagesOf(const std::vector<ModelNotice>& notices) {
    std::vector<std::optional<Message>> messages;
    for (const ModelNotice& notice : notices) {
        const Message* message = notice.As<Message>();
        messages.push_back(message ? std::optional<Message>(*message) : std::nullopt);
    }
    return messages;
}

}  // namespace ftpd::test

namespace ftpd {

// What a failed expectation prints of a notice.
inline void PrintTo(const ModelNotice& notice, std::ostream* out) {
    *out << (notice.warning() ? "warning " : "error ");
    if (const auto* m = notice.As<VfsMessage>()) *out << "VfsMessage " << static_cast<int>(*m);
    if (const auto* m = notice.As<UserManagerMessage>())
        *out << "UserManagerMessage " << static_cast<int>(*m);
    if (const auto* m = notice.As<WizardMessage>())
        *out << "WizardMessage " << static_cast<int>(*m);
    if (const auto* p = notice.As<FieldProblem>())
        *out << "FieldProblem control " << p->controlId << " kind " << static_cast<int>(p->kind);
    if (const auto* w = notice.As<PassiveRangeWarning>())
        *out << "PassiveRangeWarning " << w->from << '-' << w->to << " listen " << w->listen;
    if (const auto* p = notice.As<FormatProblem>())
        *out << "FormatProblem kind " << static_cast<int>(p->kind) << " field "
             << static_cast<int>(p->field);
    if (const auto* e = notice.As<FileError>()) *out << "FileError " << e->what();
    if (const auto* l = notice.As<LongLine>())
        *out << "LongLine " << l->file << ':' << l->lineNumber << ' ' << l->bytes << " bytes";
    if (const auto* p = notice.As<PathTooLong>()) *out << "PathTooLong " << p->path;
    if (const auto* p = notice.As<DesignSourceProblem>())
        *out << "DesignSourceProblem kind " << static_cast<int>(p->kind) << ' ' << p->file;
}

}  // namespace ftpd
