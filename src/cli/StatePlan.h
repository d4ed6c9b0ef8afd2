#pragma once
// The commands that bring a server's files to a state file's description: the same
// `design`, `user`, `allow` and `vfs` commands an administrator would type, each with the
// line of the state file it comes from. Only what differs from the files becomes a
// command, so that a state already reached costs one reading of each file.
#include <optional>
#include <string>
#include <vector>

#include "cli/ServerState.h"

namespace ftpd::cli {

struct PlannedCommand {
    int line = 0;                         // of the state file
    std::vector<std::string> arguments;   // as typed after "ftpdconf"
    std::optional<std::string> password;  // handed over as standard input
    // The options that carry a key of the state file, with its line: a refusal that
    // names the option is told with the key's name and line.
    struct Origin {
        std::string option;
        std::string key;
        int line = 0;
    };
    std::vector<Origin> origins;
};

// The design step: `design --from` for an existing definition (only when settings are
// given), `design` for a new one. nullopt when the definition stays as it is.
std::optional<PlannedCommand> PlanDesign(const ServerState& state);

// The data files of an existing definition that a `design --from` step reads and writes
// back without being asked to change them: apply takes those writes back (a read and
// write of a line list reorders its lines), and the user, allow and vfs commands make the
// changes the state asks for.
std::vector<std::string> DataFilesDesignKeeps(const ServerState& state);

// The files the definition names, as it names them (after the design step).
struct ServerFiles {
    std::string users;
    std::string allow;
    std::string vfs;
};
ServerFiles FilesOfDefinition(const ServerState& state);

// Users, their addresses and the mount points, compared with the files as they are now
// (staged writes included).
std::vector<PlannedCommand> PlanData(const ServerState& state, const ServerFiles& files);

// The files a plan may write, for locking them all before the first read.
std::vector<std::string> FilesToLock(const ServerState& state);

}  // namespace ftpd::cli
