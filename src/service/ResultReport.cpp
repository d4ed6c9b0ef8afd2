/*
 * Tells the user how an install or uninstall went, trying the message box first and then the
 * console.
 */
#include "service/ResultReport.h"

#include <cstdio>
#include <cstdlib>

namespace ftpd {

namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

bool DisplayAvailable() { return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY"); }

void ReportResult(bool succeeded, const std::string& text, bool silent) {
    if (succeeded && silent) return;
    // A display that is set may still not open: ShowResultBox then returns false and control falls
    // through to the console.
    if (DisplayAvailable() && ShowResultBox(succeeded, text)) return;
    std::FILE* stream = succeeded ? stdout : stderr;
    std::fprintf(stream, "%s\n", text.c_str());
    std::fflush(stream);
}

}  // namespace ftpd
