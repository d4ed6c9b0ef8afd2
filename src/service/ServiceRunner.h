#pragma once

namespace ftpd {

class TTaskKeeper;

// Runs `keeper` as the service under systemd. Before anything starts: the limit on open
// files raised, systemd's notification socket, the stop signals and the event loop set up.
// Then ServiceStart, telling systemd how far it got (and extending its start time-out) as
// it goes and reaping programs that end meanwhile; READY=1 with a status line; then waits
// for a stop signal (SIGTERM, SIGINT, SIGQUIT; SIGHUP is ignored), reaping each program as
// it ends, with a journal entry and a new status line. At the stop: STOPPING=1 and
// ServiceStop, unless the system is shutting down (the programs are then left to it).
// Returns the exit status: 0 after a stop, 1 after a failed start or a failure of the wait
// (which still stops the programs). A stop signal that arrives during the start is handled
// right after it.
int RunAsService(TTaskKeeper& keeper);

}  // namespace ftpd
