#pragma once
#include <string>
#include <string_view>

namespace ftpd {

// Entries for the journal, written to standard error with the sd-daemon priority prefix
// ("<3>" error, "<4>" warning, "<6>" information); the unit's SyslogIdentifier files them
// under the service's name. Each call is exactly one entry: control characters in `text`
// (a line feed from a list line, say) are escaped, so no text can start an entry of its own.
void JournalError(std::string_view text);
void JournalWarning(std::string_view text);
void JournalInfo(std::string_view text);

// `text` with control characters written as C escapes ("\n", "\t", "\x1a") and the
// backslash doubled, so that it stays on one line and reads back unambiguously.
std::string EscapeControls(std::string_view text);

// An error entry in the system log under the program's own name, for when the program was
// not started by systemd; also shown on standard error.
void SystemLogError(std::string_view text);

}  // namespace ftpd
