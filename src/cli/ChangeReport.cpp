#include "cli/ChangeReport.h"

#include <CLI/CLI.hpp>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "cli/Catalogue.h"
#include "cli/Console.h"
#include "cli/Json.h"
#include "cli/LineDiff.h"
#include "formats/ChangeRecord.h"
#include "formats/Descriptor.h"
#include "formats/GetField.h"
#include "platform/Journal.h"
#include "platform/SystemPaths.h"

namespace ftpd::cli {
namespace {

constexpr std::size_t kContext = 3;
constexpr int kPasswordField = 2;
constexpr std::size_t kUserRecordSeparators = 13;

std::string& DoneText() {
    static std::string text;
    return text;
}

bool& DoneHeld() {
    static bool held = false;
    return held;
}

bool& JsonWanted() {
    static bool wanted = false;
    return wanted;
}

// The lines of a file as it holds them; a CR before the LF is part of the line end.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// A users file record with its password field as "***"; any other line of a secret file
// (an export with passwords) is hidden whole.
std::string Shown(std::string_view line, bool secret) {
    if (!secret) return std::string(line);
    if (static_cast<std::size_t>(std::count(line.begin(), line.end(), ':')) <
        kUserRecordSeparators)
        return "***";
    std::string_view password;
    GetField(kPasswordField, line, password, ':');  // there: the separators were counted
    if (password.empty()) return std::string(line);  // an empty password shows as it is
    const auto start = static_cast<std::size_t>(password.data() - line.data());
    return std::string(line.substr(0, start)) + "***" +
           std::string(line.substr(start + password.size()));
}

std::string Range(std::size_t start, std::size_t count) {
    // Unified diff: a range of no lines names the line before it.
    return std::to_string(count == 0 ? start : start + 1) + "," + std::to_string(count);
}

// Who ran the command, as `useradd` tells it: the user, and who became root with sudo.
std::string Invoker() {
    std::string who = std::to_string(::getuid());
    if (const struct passwd* entry = ::getpwuid(::getuid()); entry != nullptr) who = entry->pw_name;
    if (const char* sudo = std::getenv("SUDO_USER"); sudo != nullptr && *sudo != '\0')
        who += " (sudo from " + std::string(sudo) + ")";
    return who;
}

// One entry in the system log under the name ftpdconf, facility authpriv: the socket
// syslog(3) writes to, under the system root that tests relocate.
void LogToSystem(const std::string& text) {
    const std::string socketPath = (SystemRoot() / "dev/log").string();
    sockaddr_un address{};
    if (socketPath.size() >= sizeof address.sun_path) return;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    Descriptor fd(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (fd.get() < 0) return;
    constexpr int kAuthprivInfo = (10 << 3) | 6;
    const std::string entry = "<" + std::to_string(kAuthprivInfo) + ">ftpdconf[" +
                              std::to_string(::getpid()) + "]: " + EscapeControls(text);
    // The log is a record, not a condition of the change: a missing logger stops nothing.
    (void)::sendto(fd.get(), entry.data(), entry.size(), MSG_DONTWAIT,
                   reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

}  // namespace

std::string UnifiedDiff(const std::string& name, const std::string* before,
                        const std::string& after, bool secret) {
    const std::vector<std::string_view> old = before ? Lines(*before) : std::vector<std::string_view>{};
    const std::vector<std::string_view> now = Lines(after);
    if (before && old == now) return {};
    const std::vector<EditLine> script = EditScript(old, now);
    std::string text = "--- " + name + "\n+++ " + name + "\n";
    if (script.empty()) text += "@@ -0,0 +0,0 @@\n";  // an empty file made
    for (const Hunk& hunk : Hunks(script, kContext)) {
        std::size_t oldCount = 0;
        std::size_t newCount = 0;
        for (std::size_t i = hunk.from; i < hunk.to; ++i) {
            oldCount += script[i].edit != LineEdit::Add;
            newCount += script[i].edit != LineEdit::Remove;
        }
        const EditLine& first = script[hunk.from];
        text += "@@ -" + Range(first.oldIndex, oldCount) + " +" + Range(first.newIndex, newCount) +
                " @@\n";
        for (std::size_t i = hunk.from; i < hunk.to; ++i) {
            const EditLine& line = script[i];
            if (line.edit == LineEdit::Add)
                text += "+" + Shown(now[line.newIndex], secret) + "\n";
            else
                text += (line.edit == LineEdit::Keep ? " " : "-") +
                        Shown(old[line.oldIndex], secret) + "\n";
        }
    }
    return text;
}

void AddChangeOptions(CLI::App& app, ChangeReportOptions& options) {
    const auto apply = [&options] {
        SetChangeRules({options.check, options.diff});
        JsonWanted() = options.json;
    };
    app.add_flag_callback(
        "--check", [&options, apply] { options.check = true, apply(); },
        Utf8(CliTr::tr("Changing commands: check every rule and say which files would change, "
                       "writing nothing")));
    app.add_flag_callback(
        "--diff", [&options, apply] { options.diff = true, apply(); },
        Utf8(CliTr::tr("Changing commands: show what changes (or would change) in each file "
                       "as a unified diff, passwords as ***")));
    app.add_flag("--show-passwords", options.showPasswords,
                 Utf8(CliTr::tr("With --diff: show the passwords of the users file")));
    app.add_flag_callback(
        "--json", [&options, apply] { options.json = true, apply(); },
        Utf8(CliTr::tr("Changing commands: print a JSON summary of the files changed")));
}

void PrintDone(std::string_view text) {
    DoneText() += text;
    // A command that wrote nothing at all words that itself ("already"); one whose writes
    // all kept the old bytes is told by the report.
    if (!JsonWanted() && !DoneHeld() && (AnyFileChanged() || !AnyFileWritten())) PrintOut(text);
}

void HoldDoneText() { DoneHeld() = true; }
const std::string& DoneSoFar() { return DoneText(); }
void ReplaceDoneText(std::string_view text) { DoneText() = text; }

void ReportChanges(const ChangeReportOptions& options, const std::vector<std::string>& command) {
    const std::vector<FileChange> changes = RecordedChanges();
    // A command that neither wrote nor said it had nothing to write only read.
    if (changes.empty() && (DoneText().empty() || !options.json)) return;
    std::string words;
    std::string diff;
    std::vector<std::string> changed;
    for (const FileChange& change : changes) {
        const std::string file = change.file.string();
        if (!change.changed) {
            words += Fill(Utf8(CliTr::tr("nothing to change in %1\n")), {file});
            continue;
        }
        changed.push_back(file);
        if (options.check) words += Fill(Utf8(CliTr::tr("%1 would change\n")), {file});
        if (options.diff)
            diff += UnifiedDiff(file, change.before ? &*change.before : nullptr, change.after,
                                change.secret && !options.showPasswords);
    }
    if (options.json) {
        Json out = Json::MakeObject();
        out.Set("changed", !changed.empty());
        out.Set("check", options.check);
        Json& files = out.Set("files", Json::MakeArray());
        for (const FileChange& change : changes) {
            Json file = Json::MakeObject();
            file.Set("file", change.file.string());
            file.Set("changed", change.changed);
            file.Set("existed", change.existed);
            files.Push(std::move(file));
        }
        out.Set("message", DoneText());
        if (options.diff) out.Set("diff", diff);
        PrintOut(out.Dump());
    } else {
        PrintOut(diff + words);
    }
    if (changed.empty() || options.check) return;
    std::string entry = "by " + Invoker() + ":";
    for (const std::string& word : command) entry += " " + word;
    entry += "; changed";
    for (const std::string& file : changed) entry += " " + file;
    LogToSystem(entry);
}

}  // namespace ftpd::cli
