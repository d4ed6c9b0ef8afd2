#pragma once
#include <sys/resource.h>

#include <optional>

namespace ftpd {

// Raises this process's soft limit on open files to its hard limit: the service host holds
// one descriptor per running program. Returns the limit it had before, for the programs it
// starts (a program written for select() must not see more than it would have had), or
// nullopt when the limit was not changed.
std::optional<rlimit> RaiseOpenFileLimit();

// The soft limit on open files now in force (RLIM_INFINITY when it cannot be read).
rlim_t CurrentOpenFileLimit();

}  // namespace ftpd
