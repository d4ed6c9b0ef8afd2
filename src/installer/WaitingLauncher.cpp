/*
 * Runs a program with the display variables removed and returns only once it has ended, despite
 * the method's name. The returned text tells only whether the start worked; how the program ended
 * is kept for status(), so a caller needs both.
 */
#include "installer/WaitingLauncher.h"

#include <cstring>
#include <string_view>
#include <system_error>

extern char** environ;

namespace ftpd {

namespace {

// This program's environment without a display: the service host then answers on the
// console, never in a window nobody may be looking at.
class EnvironmentWithoutDisplay {
public:
    EnvironmentWithoutDisplay() {
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string_view variable(*entry);
            // The "=" is part of the match, so a variable such as DISPLAY_MODE is kept.
            if (variable.starts_with("DISPLAY=") || variable.starts_with("WAYLAND_DISPLAY="))
                continue;
            entries_.emplace_back(variable);
        }
        // Pointers are taken only after the last string is in: a growing vector moves its strings,
        // and earlier pointers could dangle.
        for (std::string& entry : entries_) pointers_.push_back(entry.data());
        // The null pointer marks the end of the array, as exec-style calls expect.
        pointers_.push_back(nullptr);
    }
    char* const* get() { return pointers_.data(); }

private:
    std::vector<std::string> entries_;
    std::vector<char*> pointers_;
};

}  // namespace

std::string WaitingLauncher::StartDetached(const std::filesystem::path& program,
                                           const std::vector<std::string>& arguments,
                                           const std::filesystem::path& workingDirectory) {
    // Owns the strings the request points to, so it must outlive Spawn.
    EnvironmentWithoutDisplay environment;
    SpawnRequest request;
    request.arguments.push_back(program.string());
    request.arguments.insert(request.arguments.end(), arguments.begin(), arguments.end());
    request.workingDirectory = workingDirectory;
    request.environment = environment.get();
    try {
        ChildProcess child = ChildProcess::Spawn(request);
        // Not reached when Spawn throws, which leaves status_ as it was.
        status_ = child.Reap();
    } catch (const std::system_error& error) {
        return std::strerror(error.code().value());
    }
    return {};
}

}  // namespace ftpd
