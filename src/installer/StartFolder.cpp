/*
 * Settles which folder a run works on, whether it may install, and the command line that would
 * start it again as root. FindPkexec's result is meant for RootCommand, which falls back to sudo
 * on nullopt.
 */
#include "installer/StartFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <system_error>

#include "platform/CommandLine.h"
#include "platform/SystemPaths.h"

namespace ftpd {
namespace fs = std::filesystem;

std::optional<fs::path> ServerFolderFromStart(const std::vector<std::string>& arguments,
                                              const fs::path& installerFolder) {
    // An empty first argument counts as none given.
    if (!arguments.empty() && !arguments.front().empty()) {
        std::error_code error;
        // Made absolute without resolving links: "../srv/./ftp" given in /opt/a becomes
        // /opt/srv/ftp. If that fails, the argument is used as typed.
        const fs::path absolute = fs::absolute(arguments.front(), error);
        return error ? fs::path(arguments.front()) : absolute.lexically_normal();
    }
    std::error_code error;
    if (fs::is_regular_file(installerFolder / "ftpharbor", error)) return installerFolder;
    return std::nullopt;
}

bool MayInstall() { return ::geteuid() == 0 || SystemRootRelocated(); }

std::string RootCommand(const fs::path& installer, const fs::path& serverFolder,
                        const std::optional<fs::path>& pkexec) {
    // Trailing slashes go, but a lone "/" stays: "/srv/ftp//" becomes "/srv/ftp".
    std::string folder = serverFolder.string();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const std::string arguments = QuoteArgument(installer.string()) + " " + QuoteArgument(folder);
    // pkexec clears the environment: the window needs the display passed on.
    if (pkexec) return "pkexec env DISPLAY=$DISPLAY XAUTHORITY=$XAUTHORITY " + arguments;
    return "sudo " + arguments;
}

std::optional<fs::path> FindPkexec() {
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "/usr/bin:/bin";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        // With "/a:/b" the first round tries /a and leaves "/b"; the next finds no colon, tries /b
        // and leaves nothing, which ends the loop.
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (folder.empty()) continue;
        const fs::path candidate = fs::path(folder) / "pkexec";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

}  // namespace ftpd
