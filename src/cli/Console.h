#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace ftpd::cli {

// Messages of the program on standard error, prefixed with its name.
// A warning is held until the command shows that it goes on (it prints anything else but an
// error, or ends without one); an error drops the warnings held, so a command that fails
// says only why it failed.
void PrintError(std::string_view text);    // "ftpdconf: ERROR: ..."
void PrintWarning(std::string_view text);  // "ftpdconf: WARNING: ..."
void PrintNotice(std::string_view text);   // "ftpdconf: ..."
// Prints the warnings still held; called when the command has ended without an error.
void PrintHeldWarnings();
// Forgets the warnings held: the command was refused.
void DropHeldWarnings();

// Normal output on standard output.
// Writes `text` as is to standard output; throws CommandFailed when it cannot be written.
void PrintOut(std::string_view text);
// Flushes what was printed through std::cout; false when it could not all be written.
bool FlushOutput();
// "cannot write to standard output: REASON", for the last failure.
std::string OutputFailedText();

bool StdinIsTerminal();

// One line from standard input, without its line end. Throws CommandFailed when standard
// input is at its end before any byte.
std::string ReadLineFromStdin();

// While it lives, ReadLineFromStdin() gives `line` instead of reading standard input: a
// step of `apply` hands a password to `user add` as a script would, on no command line.
class StdinLine {
public:
    explicit StdinLine(std::optional<std::string> line);
    ~StdinLine();
    StdinLine(const StdinLine&) = delete;
    StdinLine& operator=(const StdinLine&) = delete;
};

// Asks on the terminal with echo switched off; the terminal is restored also when the
// program is interrupted while asking. Throws CommandFailed when there is no terminal.
std::string AskSecret(std::string_view prompt);

}  // namespace ftpd::cli
