#pragma once
#include <QObject>

#include <memory>
#include <vector>

#include "installer/InstallerModel.h"
#include "platform/ChildProcess.h"

class QSocketNotifier;

namespace ftpd {

// Starts a program in a session of its own and does not wait for it; it is reaped from the
// event loop when it ends, so it never lingers as a zombie.
class DetachedLauncher : public QObject, public ServiceLauncher {
    Q_OBJECT
public:
    explicit DetachedLauncher(QObject* parent = nullptr);
    ~DetachedLauncher() override;

    std::string StartDetached(const std::filesystem::path& program,
                              const std::vector<std::string>& arguments,
                              const std::filesystem::path& workingDirectory) override;

    // Programs started and not yet ended.
    std::size_t running() const { return children_.size(); }

signals:
    void finished(int exitCode);

private:
    struct Watched;
    std::vector<std::unique_ptr<Watched>> children_;
};

}  // namespace ftpd
