#pragma once
#include <sys/resource.h>

#include <vector>

namespace ftpd::test {

// This process under a low soft limit on open files, with every descriptor it may still
// open taken when asked; both given back when it goes.
class DescriptorsUsedUp {
public:
    explicit DescriptorsUsedUp(rlim_t softLimit);
    ~DescriptorsUsedUp();
    DescriptorsUsedUp(const DescriptorsUsedUp&) = delete;
    DescriptorsUsedUp& operator=(const DescriptorsUsedUp&) = delete;

    bool lowered() const { return lowered_; }
    // Opens descriptors until none is left.
    void TakeAll();
    // Closes them again (the limit stays low).
    void GiveBack();

private:
    rlimit saved_{};
    bool lowered_ = false;
    std::vector<int> taken_;
};

}  // namespace ftpd::test
