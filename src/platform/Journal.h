#pragma once
#include <string_view>

namespace ftpd {

// Entries for the journal, written to standard error with the sd-daemon priority prefix
// ("<3>" error, "<4>" warning, "<6>" information); the unit's SyslogIdentifier files them
// under the service's name. Each line of `text` becomes its own entry.
void JournalError(std::string_view text);
void JournalWarning(std::string_view text);
void JournalInfo(std::string_view text);

// An error entry in the system log under the program's own name, for when the program was
// not started by systemd; also shown on standard error.
void SystemLogError(std::string_view text);

}  // namespace ftpd
