/*
 * Lifts the soft limit on open files and reports limits through getrlimit and setrlimit.
 */
#include "platform/FileLimit.h"

namespace ftpd {

std::optional<rlimit> RaiseOpenFileLimit() {
    rlimit before{};
    if (::getrlimit(RLIMIT_NOFILE, &before) != 0 || before.rlim_cur == before.rlim_max)
        return std::nullopt;
    rlimit raised = before;
    // rlim_max stays as it was; raising the soft limit up to it needs no privilege.
    raised.rlim_cur = before.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &raised) != 0) return std::nullopt;
    return before;
}

rlim_t CurrentOpenFileLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return RLIM_INFINITY;
    return limit.rlim_cur;
}

}  // namespace ftpd
