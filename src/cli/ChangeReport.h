#pragma once
// What a changing command says about the files it changed: the options every changing
// command takes (--check, --diff, --show-passwords, --json), and the report after it:
// "nothing to change in FILE" for each file left as it was, the files a check would
// change, a unified diff, a JSON summary, and one line in the system log for the files
// really changed.
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
}

namespace ftpd::cli {

struct ChangeReportOptions {
    bool check = false;
    bool diff = false;
    bool showPasswords = false;
    bool json = false;
};

// On the program, so that they may stand after any command; sets the writers' rules.
void AddChangeOptions(CLI::App& app, ChangeReportOptions& options);

// A changing command's words of success, said when it changed (or, with --check, would
// change) a file, or wrote none; with --json they go into the summary instead.
void PrintDone(std::string_view text);

// `apply` runs many commands and words them once at its end: while held, PrintDone keeps
// the words without printing them.
void HoldDoneText();
// What the command has said so far.
const std::string& DoneSoFar();
// Replaces what the command has said so far.
void ReplaceDoneText(std::string_view text);

// After a command that went through. `command` is the command line, for the system log.
void ReportChanges(const ChangeReportOptions& options, const std::vector<std::string>& command);

// A unified diff of two texts as the files hold them (CR LF ends are not changes), with the
// password field of each line hidden when `secret`. Empty when they are equal.
std::string UnifiedDiff(const std::string& name, const std::string* before,
                        const std::string& after, bool secret);

}  // namespace ftpd::cli
