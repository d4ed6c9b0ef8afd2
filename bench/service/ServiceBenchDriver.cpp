// Plays systemd for the service host: starts it on a list of COUNT programs, waits for
// READY=1, sends SIGTERM and waits for it to end, RUNS times; prints the median times, then
// the host's largest number of open descriptors and its peak resident memory (kB), both
// read at READY=1, when it holds every program.
//   service_bench_driver SERVICE "PROGRAM LINE" COUNT RUNS
//   service_bench_driver --anchor PROGRAM RUNS      (median milliseconds of PROGRAM alone)
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ChildProcess.h"
#include "platform/UniqueFd.h"

// POSIX leaves this declaration to the program. The anchor run hands it on unchanged, while the
// service gets an environment of its own.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// One run's figures. ready is the milliseconds from just before the spawn until READY=1 has been
// received, stop those from that moment until the process has been reaped, so their sum is the
// whole life of the host.
struct Times {
    double ready = 0, stop = 0;
    long descriptors = 0, peakKilobytes = 0;
};

// Counts the entries of /proc/PID/fd, one per open descriptor. The error_code overloads keep a
// process that has gone or a folder that cannot be read from throwing: the loop ends and what was
// counted so far, possibly 0, is returned.
long OpenDescriptors(pid_t pid) {
    std::error_code error;
    long count = 0;
    for (auto it = fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error);
         !error && it != fs::directory_iterator(); it.increment(error)) {
        ++count;
    }
    return count;
}

long PeakKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // Skips the six characters of "VmHWM:"; atol then passes over the blanks and stops at the
        // unit, so "VmHWM:   5120 kB" gives 5120. Without such a line the result is 0.
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
}

// Reads datagrams until one contains the wanted text; other messages are dropped. The 60000 ms
// limit applies to each wait, not to the whole call, so a host that keeps sending other states
// keeps it going. A timeout or a failed receive returns false.
bool WaitFor(int fd, const char* state) {
    char buffer[4096];
    for (;;) {
        pollfd waiting{fd, POLLIN, 0};
        if (::poll(&waiting, 1, 60000) <= 0) return false;
        // One byte is held back for the terminator that strstr needs: at most 4095 bytes arrive,
        // so buffer[n] stays inside the array.
        ssize_t n = ::recv(fd, buffer, sizeof buffer - 1, 0);
        if (n < 0) return false;
        buffer[n] = '\0';
        if (std::strstr(buffer, state) != nullptr) return true;
    }
}

// Builds a fresh root folder with the list and the registry file that points to it, starts the
// host on it, measures it and removes the folder. A failure ends the whole driver with its own
// code: 2 when the socket cannot be bound, 3 when READY=1 does not come, 4 when the host does not
// end successfully.
Times RunOnce(const std::string& service, const std::string& line, int count) {
    char pattern[] = "/tmp/tkbXXXXXX";
    fs::path root = ::mkdtemp(pattern);
    fs::create_directories(root / "etc" / "taskkeeper");
    {
        // The inner block closes the streams, so the files are fully written before the host is
        // started.
        std::ofstream list(root / "etc" / "ftpharborservice.ini", std::ios::binary);
        for (int i = 0; i < count; ++i) list << line << "\r\n";
        std::ofstream(root / "etc" / "taskkeeper" / "registry.reg", std::ios::binary)
            << "Windows Registry Editor Version "
               "5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\TaskKeeper]\r\n"
            << "\"INIPath\"=\"" << (root / "etc" / "ftpharborservice.ini").string() << "\"\r\n";
    }
    // Bound before the spawn, so that the host finds a receiver at NOTIFY_SOCKET however soon it
    // reports.
    ftpd::UniqueFd socket(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string socketPath = (root / "notify").string();
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    if (::bind(socket.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        std::exit(2);

    std::vector<std::string> variables = {"NOTIFY_SOCKET=" + socketPath,
                                          "TASKKEEPER_ROOT=" + root.string(), "PATH=/usr/bin:/bin"};
    // These point into the strings of variables, which must therefore stay alive and unchanged
    // until the spawn. The null pointer marks the end of the environment.
    std::vector<char*> pointers;
    for (std::string& v : variables) pointers.push_back(v.data());
    pointers.push_back(nullptr);
    ftpd::SpawnRequest request;
    request.arguments = {service};
    request.environment = pointers.data();

    Times times;
    auto start = Clock::now();
    ftpd::ChildProcess host = ftpd::ChildProcess::Spawn(request);
    if (!WaitFor(socket.get(), "READY=1")) std::exit(3);
    auto ready = Clock::now();
    // Both readings need the living process, so they come before SIGTERM.
    times.descriptors = OpenDescriptors(host.pid());
    times.peakKilobytes = PeakKilobytes(host.pid());
    host.Signal(SIGTERM);
    ftpd::ExitStatus status = host.Reap();
    auto end = Clock::now();
    if (!status.Success()) std::exit(4);
    times.ready = Milliseconds(ready - start);
    times.stop = Milliseconds(end - ready);
    fs::remove_all(root);
    return times;
}

// The anchor of the host's own start: a program spawned the same way, until it has ended.
double RunAnchorOnce(const std::string& program) {
    ftpd::SpawnRequest request;
    request.arguments = {program};
    request.environment = environ;
    auto start = Clock::now();
    ftpd::ChildProcess child = ftpd::ChildProcess::Spawn(request);
    child.Reap();
    return Milliseconds(Clock::now() - start);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--anchor") {
        // service_bench_driver --anchor PROGRAM RUNS: the median milliseconds of PROGRAM.
        std::vector<double> times;
        for (int i = 0; i < std::atoi(argv[3]); ++i) times.push_back(RunAnchorOnce(argv[2]));
        std::sort(times.begin(), times.end());
        // With an even number of runs this is the upper of the two middle values: of 4 sorted
        // times, index 2, the third.
        std::printf("%.2f\n", times.empty() ? 0.0 : times[times.size() / 2]);
        return 0;
    }
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s SERVICE \"PROGRAM LINE\" COUNT RUNS\n", argv[0]);
        return 1;
    }
    int count = std::atoi(argv[3]);
    int runs = std::atoi(argv[4]);
    std::vector<double> ready, stop, total;
    long descriptors = 0, peakKilobytes = 0;
    for (int i = 0; i < runs; ++i) {
        Times t = RunOnce(argv[1], argv[2], count);
        ready.push_back(t.ready);
        stop.push_back(t.stop);
        // The total is kept per run because its median need not be the sum of the other two: ready
        // 1, 2, 3 with stop 3, 1, 1 has medians 2 and 1, but totals 4, 3, 4 with median 4.
        total.push_back(t.ready + t.stop);
        descriptors = std::max(descriptors, t.descriptors);
        peakKilobytes = std::max(peakKilobytes, t.peakKilobytes);
    }
    // Takes its vector by value, so sorting leaves the caller's in run order.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("%.1f %.1f %.1f %ld %ld\n", median(ready), median(stop), median(total), descriptors,
                peakKilobytes);
    return 0;
}
