#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/ChildProcess.h"

namespace ftpd {

// Programs started one after another without waiting for each one's exec: a start is
// begun (its process made) at once, and its outcome, the running program or why it could
// not start, is taken later, oldest first. Up to `depth` starts are in flight.
class StartPipeline {
public:
    explicit StartPipeline(std::size_t depth);
    // Waits for each start still in flight and kills and reaps its program, which nobody
    // holds: nothing is left behind, neither a zombie nor a running program.
    ~StartPipeline();
    StartPipeline(const StartPipeline&) = delete;
    StartPipeline& operator=(const StartPipeline&) = delete;

    // Makes the program's process and opens its pidfd; returns the pidfd's number. The
    // environment and the descriptors `request` names stay the caller's: they must stay
    // as they are until the start is finished. Throws std::system_error when this process
    // cannot make or hold the child (clone, pidfd_open), and std::logic_error when full().
    int Begin(const SpawnRequest& request);
    // Waits for the exec (or the end) of the oldest start in flight. Returns its program,
    // or throws std::system_error as ChildProcess::Spawn does when it could not start (a
    // missing program or working directory, a refused limit, ...), the child reaped.
    ChildProcess FinishOldest();

    bool full() const { return inFlight_ == depth_; }
    bool empty() const { return inFlight_ == 0; }

private:
    struct Slot;
    void Settle(Slot& slot);

    std::size_t depth_;
    // Each slot stays at its address while its child reads it; reused once finished.
    std::vector<std::unique_ptr<Slot>> slots_;
    std::size_t oldest_ = 0;
    std::size_t inFlight_ = 0;
};

}  // namespace ftpd
