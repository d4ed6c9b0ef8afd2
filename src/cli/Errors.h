#pragma once
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ftpd::cli {

// Exit statuses: 0 done (or, for check, clean), 1 failed or findings, 2 usage error,
// 3 the user or definition to be made exists already.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitExists = 3;

// Why a command did not go through: the one way a command fails. RunProgram prints what it
// carries on standard error and ends with its status; a command neither prints its own
// failure nor returns a status. The texts are already translated.
class CommandError : public std::runtime_error {
public:
    // A line said before the message, printed as Console prints it: a model's notices, the
    // words of a clean-up after the failure.
    struct Line {
        enum Kind { Error, Warning, Notice };
        Kind kind;
        std::string text;
    };

    // what() is the message; empty when the lines, or what the command printed on standard
    // output (the findings of a check), say it all.
    CommandError(int status, std::string message, std::vector<Line> lines = {})
        : std::runtime_error(std::move(message)), status_(status), lines_(std::move(lines)) {}

    int status() const noexcept { return status_; }
    const std::vector<Line>& lines() const noexcept { return lines_; }
    void Tell(Line line) { lines_.push_back(std::move(line)); }

private:
    int status_;
    std::vector<Line> lines_;
};

// The command line asks for something that cannot be done as asked (exit status 2): the
// message and the hint to --help.
inline CommandError UsageError(std::string text) { return {kExitUsage, std::move(text)}; }
// The command was refused or failed (exit status 1).
inline CommandError CommandFailed(std::string text) { return {kExitFailure, std::move(text)}; }
// What a command would make exists already and was not to be replaced (exit status 3), so
// that a script can tell it from a failure.
inline CommandError AlreadyExists(std::string text) { return {kExitExists, std::move(text)}; }

}  // namespace ftpd::cli
