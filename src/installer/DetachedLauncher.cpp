/*
 * Spawns programs and reaps each from the Qt event loop, without blocking the caller. Every
 * started child is kept in children_ with a notifier on its pidfd, which becomes readable when the
 * process ends. The handler then reaps it, takes it off the list and emits finished, so a running
 * event loop is needed.
 */
#include "installer/DetachedLauncher.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cstring>
#include <system_error>

namespace ftpd {

// The notifier is declared last so that it is destroyed first, before the child whose pidfd it
// watches.
struct DetachedLauncher::Watched {
    ChildProcess child;
    std::unique_ptr<QSocketNotifier> notifier;
};

DetachedLauncher::DetachedLauncher(QObject* parent) : QObject(parent) {}

DetachedLauncher::~DetachedLauncher() = default;

// Returns an empty text on success, else the system's error text.
std::string DetachedLauncher::StartDetached(const std::filesystem::path& program,
                                            const std::vector<std::string>& arguments,
                                            const std::filesystem::path& workingDirectory) {
    SpawnRequest request;
    request.arguments = {program.string()};
    request.arguments.insert(request.arguments.end(), arguments.begin(), arguments.end());
    request.workingDirectory = workingDirectory;
    request.newSession = true;
    try {
        auto watched = std::make_unique<Watched>(Watched{ChildProcess::Spawn(request), nullptr});
        watched->notifier =
            std::make_unique<QSocketNotifier>(watched->child.pidfd(), QSocketNotifier::Read);
        // Stays valid as the vector grows, since the vector moves the unique_ptr and not the
        // Watched.
        Watched* raw = watched.get();
        connect(watched->notifier.get(), &QSocketNotifier::activated, this, [this, raw] {
            // The pidfd stays readable after the end, so the notifier would fire again before its
            // deferred deletion.
            raw->notifier->setEnabled(false);
            ExitStatus status = raw->child.Reap();
            auto found = std::find_if(children_.begin(), children_.end(),
                                      [raw](const auto& entry) { return entry.get() == raw; });
            std::unique_ptr<Watched> done = std::move(*found);
            children_.erase(found);
            done->notifier.release()->deleteLater();  // we are inside its signal
            // An end by signal is sent as a negative number: signal 9 gives -9, while an exit code
            // of 9 gives 9. The entry has left the list by now, so running() no longer counts it.
            emit finished(status.signaled ? -status.code : status.code);
        });
        children_.push_back(std::move(watched));
        return {};
    } catch (const std::system_error& error) {
        return std::strerror(error.code().value());
    }
}

}  // namespace ftpd
