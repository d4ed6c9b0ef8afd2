#include "platform/Journal.h"

#include <syslog.h>
#include <unistd.h>

#include <cerrno>
#include <string>

extern char* program_invocation_short_name;

namespace ftpd {

namespace {

void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void Write(std::string_view prefix, std::string_view text) {
    std::string entry;
    for (;;) {
        std::size_t end = text.find('\n');
        entry.append(prefix).append(text.substr(0, end)).append("\n");
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    // One write, so entries from one call stay together.
    WriteAll(STDERR_FILENO, entry);
}

}  // namespace

void JournalError(std::string_view text) { Write("<3>", text); }
void JournalWarning(std::string_view text) { Write("<4>", text); }
void JournalInfo(std::string_view text) { Write("<6>", text); }

void SystemLogError(std::string_view text) {
    ::openlog(program_invocation_short_name, LOG_PID | LOG_PERROR, LOG_DAEMON);
    std::string message(text);
    ::syslog(LOG_ERR, "%s", message.c_str());
    ::closelog();
}

}  // namespace ftpd
