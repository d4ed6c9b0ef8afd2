#include "cli/Console.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "cli/Catalogue.h"
#include "cli/Errors.h"
#include "texts/Bytes.h"
#include "texts/ModelTexts.h"

namespace ftpd::cli {
namespace {

void WriteErr(std::string_view prefix, std::string_view text) {
    std::cerr << "ftpdconf: " << prefix << text << '\n' << std::flush;
}

std::vector<std::string>& HeldWarnings() {
    static std::vector<std::string> held;
    return held;
}

// The settings to restore if a signal arrives while echo is off.
termios gSavedTerminal{};
volatile std::sig_atomic_t gEchoOff = 0;

extern "C" void RestoreTerminalAndReraise(int signal) {
    if (gEchoOff) tcsetattr(STDIN_FILENO, TCSADRAIN, &gSavedTerminal);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Echo off for the lifetime of the object.
class EchoOff {
public:
    EchoOff() {
        if (tcgetattr(STDIN_FILENO, &gSavedTerminal) != 0) return;
        termios quiet = gSavedTerminal;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;
        oldInt_ = std::signal(SIGINT, RestoreTerminalAndReraise);
        oldTerm_ = std::signal(SIGTERM, RestoreTerminalAndReraise);
        oldHup_ = std::signal(SIGHUP, RestoreTerminalAndReraise);
        // TCSADRAIN, not TCSAFLUSH: what was typed already must not be thrown away.
        if (tcsetattr(STDIN_FILENO, TCSADRAIN, &quiet) == 0) gEchoOff = 1;
        active_ = true;
    }
    ~EchoOff() {
        if (!active_) return;
        if (gEchoOff) tcsetattr(STDIN_FILENO, TCSADRAIN, &gSavedTerminal);
        gEchoOff = 0;
        std::signal(SIGINT, oldInt_);
        std::signal(SIGTERM, oldTerm_);
        std::signal(SIGHUP, oldHup_);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    bool active_ = false;
    void (*oldInt_)(int) = SIG_DFL;
    void (*oldTerm_)(int) = SIG_DFL;
    void (*oldHup_)(int) = SIG_DFL;
};

}  // namespace

void DropHeldWarnings() { HeldWarnings().clear(); }
void PrintError(std::string_view text) {
    DropHeldWarnings();
    WriteErr(Utf8(ErrorCaption()) + ": ", text);
}
void PrintWarning(std::string_view text) { HeldWarnings().emplace_back(text); }
void PrintHeldWarnings() {
    std::vector<std::string> held;
    held.swap(HeldWarnings());
    for (const std::string& text : held) WriteErr(Utf8(WarningCaption()) + ": ", text);
}
void PrintNotice(std::string_view text) {
    PrintHeldWarnings();
    WriteErr("", text);
}
void PrintOut(std::string_view text) {
    PrintHeldWarnings();
    // Straight to the descriptor, so that a full disk or a closed file is an error at once
    // and not a listing that silently stops: a script that saves the output must know.
    if (!FlushOutput()) throw CommandFailed(OutputFailedText());
    while (!text.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            throw CommandFailed(OutputFailedText());
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

bool FlushOutput() {
    if (!std::cout) return false;  // errno still tells why: the failed write was the last call
    errno = 0;
    std::cout.flush();
    return static_cast<bool>(std::cout);
}

std::string OutputFailedText() {
    const int error = errno != 0 ? errno : EIO;
    return Utf8(
        CliTr::tr("cannot write to standard output: %1").arg(FromBytes(std::strerror(error))));
}

bool StdinIsTerminal() { return isatty(STDIN_FILENO) == 1; }

namespace {
std::optional<std::string>& PresetLine() {
    static std::optional<std::string> line;
    return line;
}
}  // namespace

StdinLine::StdinLine(std::optional<std::string> line) { PresetLine() = std::move(line); }
StdinLine::~StdinLine() { PresetLine().reset(); }

std::string ReadLineFromStdin() {
    if (PresetLine()) return *PresetLine();
    std::string line;
    if (!std::getline(std::cin, line) && line.empty()) {
        throw CommandFailed(Utf8(CliTr::tr("standard input ended before a password was read")));
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

std::string AskSecret(std::string_view prompt) {
    if (!StdinIsTerminal())
        throw CommandFailed(Utf8(CliTr::tr("cannot ask for a password: no terminal")));
    PrintHeldWarnings();  // asking means the command goes on
    std::string line;
    {
        // Echo goes off before the prompt shows, so nothing typed after it is echoed.
        EchoOff quiet;
        std::cerr << prompt << std::flush;
        if (!std::getline(std::cin, line)) {
            std::cerr << '\n';
            throw CommandFailed(Utf8(CliTr::tr("no password was entered")));
        }
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace ftpd::cli
