#pragma once
#include <string>

namespace ftpd {

// Whether a graphical session may be reached (DISPLAY or WAYLAND_DISPLAY set).
bool DisplayAvailable();

// Shows the result of an install or uninstall: in a message box when a display is available
// and can be opened, otherwise on standard output (success) or standard error (failure).
// `silent` suppresses only the success message.
void ReportResult(bool succeeded, const std::string& text, bool silent);

// The message box itself (Qt); false when no display could be opened.
bool ShowResultBox(bool succeeded, const std::string& text);

}  // namespace ftpd
