/*
 * Sends messages to the journal over standard error, or to the system log. For the journal the
 * text is escaped first and then joined to its priority prefix and a line feed, so the one raw
 * line feed in an entry is the one that ends it. A failed write is dropped without a report to the
 * caller.
 */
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
        // A write may take only part of the bytes; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void Write(std::string_view prefix, std::string_view text) {
    std::string entry(prefix);
    entry += EscapeControls(text);
    entry += '\n';
    // One write, so that entries from several writers never interleave.
    WriteAll(STDERR_FILENO, entry);
}

}  // namespace

std::string EscapeControls(std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto b = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (b < 0x20 || b == 0x7F) {
            // Two digits always follow: byte 0x1A gives 1 and 10, hence \x1a. Bytes from 0x80 up
            // are not escaped, which keeps UTF-8 text readable.
            out += "\\x";
            out += kDigits[b >> 4];
            out += kDigits[b & 15];
        } else {
            out += c;
        }
    }
    return out;
}

void JournalError(std::string_view text) { Write("<3>", text); }
void JournalWarning(std::string_view text) { Write("<4>", text); }
void JournalInfo(std::string_view text) { Write("<6>", text); }

void SystemLogError(std::string_view text) {
    ::openlog(program_invocation_short_name, LOG_PID | LOG_PERROR, LOG_DAEMON);
    // syslog needs a NUL-terminated string, which a string_view does not promise.
    std::string message(text);
    ::syslog(LOG_ERR, "%s", message.c_str());
    ::closelog();
}

}  // namespace ftpd
