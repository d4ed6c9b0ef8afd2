#include "platform/DescriptorTable.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

#include "platform/FileLimit.h"

namespace ftpd {

void GrowDescriptorTable(std::size_t descriptors) {
    const rlim_t limit = CurrentOpenFileLimit();
    rlim_t wanted = static_cast<rlim_t>(descriptors);
    if (limit != RLIM_INFINITY) wanted = std::min(wanted, limit);
    if (wanted <= STDERR_FILENO + 1) return;
    const long highest = static_cast<long>(wanted - 1);
    // A copy of any open descriptor at the highest number makes the table that large.
    for (int open = STDIN_FILENO; open <= STDERR_FILENO; ++open) {
        int copy = ::fcntl(open, F_DUPFD_CLOEXEC, highest);
        if (copy >= 0) {
            ::close(copy);
            return;
        }
    }
}

}  // namespace ftpd
