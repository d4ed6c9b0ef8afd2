#include "DescriptorsUsedUp.h"

#include <fcntl.h>
#include <unistd.h>

#include <system_error>

namespace ftpd::test {

DescriptorsUsedUp::DescriptorsUsedUp(rlim_t softLimit) {
    if (::getrlimit(RLIMIT_NOFILE, &saved_) != 0) return;
    rlimit low = saved_;
    low.rlim_cur = softLimit;
    lowered_ = ::setrlimit(RLIMIT_NOFILE, &low) == 0;
}

DescriptorsUsedUp::~DescriptorsUsedUp() {
    GiveBack();
    if (lowered_) ::setrlimit(RLIMIT_NOFILE, &saved_);
}

void DescriptorsUsedUp::TakeAll() {
    // UndefinedBehaviorSanitizer checks an object's type through a pipe the first time it
    // meets that type: with no descriptor left, the exception the test awaits would be
    // taken for a broken object. So it meets one now.
    try {
        throw std::system_error(EMFILE, std::generic_category());
    } catch (const std::system_error& error) {
        (void)error.code();
        (void)error.what();
    }
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) taken_.push_back(fd);
}

void DescriptorsUsedUp::GiveBack() {
    for (int fd : taken_) ::close(fd);
    taken_.clear();
}

}  // namespace ftpd::test
