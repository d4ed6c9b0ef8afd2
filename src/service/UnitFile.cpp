/*
 * Builds the text of the systemd unit and decides which program paths may stand in it.
 * UnitFileText puts the path in through QuoteForExecStart, which does not check it, so a path has
 * to pass SystemdCanRun first; that check walks the path one UTF-8 sequence at a time.
 */
#include "service/UnitFile.h"

namespace ftpd {

namespace {

// The length of the valid UTF-8 sequence at `i`, or 0.
std::size_t Utf8Length(const std::string& text, std::size_t i) {
    auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) return 1;
    // The high bits of the lead byte give the length: 0xE2 >> 4 is 14, so three bytes; a stray
    // continuation byte such as 0x80 gives 0.
    std::size_t length = (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    }
    return length;
}

}  // namespace

bool SystemdCanRun(const std::string& path) {
    for (std::size_t i = 0; i < path.size();) {
        auto b = static_cast<unsigned char>(path[i]);
        if (b < 0x20 || b == 0x7F || b == '"' || b == '\'' || b == '\\') return false;
        std::size_t length = Utf8Length(path, i);
        if (length == 0) return false;
        i += length;
    }
    return !path.empty();
}

std::string QuoteForExecStart(const std::string& path) {
    std::string out = "\"";
    for (char c : path) {
        if (c == '%') out += '%';
        out += c;
    }
    out += '"';
    return out;
}

std::string UnitFileText(const std::filesystem::path& servicePath) {
    // TimeoutStopSec comes to 5 * 6 = 30 seconds, which leaves room beyond the grace between
    // SIGTERM and SIGKILL.
    return "[Unit]\n"
           "Description=TaskKeeper\n"
           "Documentation=man:ftpd-tools-service(8)\n"
           "After=network-online.target\n"
           "Wants=network-online.target\n"
           "\n"
           "[Service]\n"
           "Type=notify\n"
           "ExecStart=" +
           QuoteForExecStart(servicePath.string()) +
           "\n"
           "SyslogIdentifier=TaskKeeper\n"
           "TimeoutStartSec=30\n"
           "KillMode=mixed\n"
           "TimeoutStopSec=" +
           std::to_string(kStopGraceSeconds * 6) +
           "\n"
           "Restart=no\n"
           "\n"
           "[Install]\n"
           "WantedBy=multi-user.target\n";
}

}  // namespace ftpd
