/*
 * Runs the real service program against a temporary root and lets a test watch it from outside:
 * through its notification datagrams, its exit status, /proc and the files that probe programs
 * leave in a folder. The constructor builds the folders and binds the socket, a test then writes
 * the registry and list files, and Start spawns the service. Start fills service_, which the
 * sender check, Stop, WaitForExit, Descriptors and Zombies use without looking, so it has to come
 * before them. Waiting is done by poll for the socket and the service, and by rereading every 10
 * ms for probe files and PIDs.
 */
#include "ServiceHarness.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace ftpd::test {

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// A file that cannot be opened gives an empty string, not an exception. ChildrenOf relies on this
// for processes that end between the listing and the read.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string RegistryWithIniPath(const std::string& value) {
    return "Windows Registry Editor Version 5.00\r\n\r\n"
           "[HKEY_LOCAL_MACHINE\\Software\\TaskKeeper]\r\n"
           "\"INIPath\"=\"" +
           value + "\"\r\n\r\n";
}

// Signal 0 sends nothing and only checks. EPERM still means that a process is there, so only ESRCH
// counts as absence; a zombie counts as existing.
bool ProcessExists(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

ServiceHarness::ServiceHarness() {
    // Programs the service host leaves behind come to this process, where a test sees them.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    fs::create_directories(root() / "etc" / "taskkeeper");
    fs::create_directories(root() / "probes");
    fs::create_directories(bin());
    for (const char* name : {"ftpharbor", "quick", "stubborn", "failing", "forker"})
        fs::create_symlink(kProbeProgram, bin() / name);

    // A datagram socket keeps each notification a message of its own, so one recvmsg gives exactly
    // one.
    notify_.reset(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string socketPath = (root() / "notify").string();
    // The address was zeroed and the last byte is left alone, so the path stays terminated. A path
    // that does not fit would be cut, hence the short folder name.
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    if (::bind(notify_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("cannot bind the notification socket");
    }
    // The kernel attaches the sender's PID only while this is set, and ReceiveAny compares that
    // PID. It is set before Start, so no message of the service arrives without it.
    int on = 1;
    ::setsockopt(notify_.get(), SOL_SOCKET, SO_PASSCRED, &on, sizeof on);
}

ServiceHarness::~ServiceHarness() {
    // The service has to be dead before the listing below: its children move to this process only
    // then, and ChildrenOf sees direct children only. service_ is empty if the test never called
    // Start.
    if (service_ && !service_->reaped()) {
        service_->Signal(SIGKILL);
        service_->Reap();
    }
    // Nothing a test started may outlive it: what the service host left came to us.
    for (pid_t orphan : ChildrenOf(::getpid())) {
        ::kill(orphan, SIGKILL);
        ::waitpid(orphan, nullptr, 0);
    }
}

void ServiceHarness::WriteRegistry(const std::string& text) { WriteFile(registryPath(), text); }

// This replaces the registry file too, so a test that wants its own registry text must call
// WriteRegistry afterwards.
void ServiceHarness::WriteList(const std::string& bytes) {
    WriteFile(listPath(), bytes);
    WriteRegistry(RegistryWithIniPath(listPath().string()));
}

// Call this once per harness: both environment vectors are appended to and never cleared, and the
// pointer list ends at its first null.
void ServiceHarness::Start(bool notify, const std::string& fileLimit) {
    for (char** variable = environ; *variable != nullptr; ++variable) {
        std::string text = *variable;
        std::string name = text.substr(0, text.find('='));
        // Inherited values are dropped so that `notify` = false really means no socket, and so
        // that no name appears twice.
        if (name == "NOTIFY_SOCKET" || name == "TASKKEEPER_ROOT" || name == "PROBE_DIR") continue;
        environment_.push_back(text);
    }
    if (notify) environment_.push_back("NOTIFY_SOCKET=" + (root() / "notify").string());
    environment_.push_back("TASKKEEPER_ROOT=" + root().string());
    environment_.push_back("PROBE_DIR=" + (root() / "probes").string());
    // Pointers are taken only after the last push_back, because growth of the vector may move the
    // strings.
    for (std::string& variable : environment_) environmentPointers_.push_back(variable.data());
    environmentPointers_.push_back(nullptr);

    output_.reset(
        ::open((root() / "service.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    SpawnRequest request;
    request.arguments = {kServiceProgram.string()};
    // With "1024:4096" the command becomes /usr/bin/prlimit --nofile=1024:4096 -- and then the
    // service; "--" ends prlimit's own options.
    if (!fileLimit.empty()) {
        // prlimit runs the service host in its own process, so pid() stays the host's.
        request.arguments.insert(request.arguments.begin(),
                                 {"/usr/bin/prlimit", "--nofile=" + fileLimit, "--"});
    }
    request.environment = environmentPointers_.data();
    request.outputFd = output_.get();
    service_ = ChildProcess::Spawn(request);
}

// Each progress report restarts the full timeout: with 10 s and a report after 6 s, the call may
// last 16 s. A report from another process is not set aside, since its text then starts with the
// marker from ReceiveAny.
std::optional<std::string> ServiceHarness::Receive(std::chrono::milliseconds timeout) {
    for (;;) {
        std::optional<std::string> message = ReceiveAny(timeout);
        if (!message || message->rfind("EXTEND_TIMEOUT_USEC=", 0) != 0) return message;
        progress_.push_back(*message);
    }
}

std::optional<std::string> ServiceHarness::ReceiveAny(std::chrono::milliseconds timeout) {
    pollfd waiting{notify_.get(), POLLIN, 0};
    // A timeout and a failed or interrupted poll both read as "no message".
    if (::poll(&waiting, 1, static_cast<int>(timeout.count())) <= 0) return std::nullopt;
    char buffer[4096];
    // The CMSG macros treat this buffer as cmsghdr records, so it needs their alignment.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    iovec part{buffer, sizeof buffer};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t n = ::recvmsg(notify_.get(), &message, 0);
    if (n < 0) return std::nullopt;
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr;
         header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_type != SCM_CREDENTIALS) continue;
        ucred sender{};
        std::memcpy(&sender, CMSG_DATA(header), sizeof sender);
        // A foreign message is marked, not dropped, so a test comparing the text fails and shows
        // what arrived.
        if (sender.pid != service_->pid())
            return "(from another process) " + std::string(buffer, static_cast<std::size_t>(n));
    }
    return std::string(buffer, static_cast<std::size_t>(n));
}

std::optional<ExitStatus> ServiceHarness::WaitForExit(std::chrono::milliseconds timeout) {
    // A pidfd turns readable when the process ends. On a timeout nothing is reaped, so the caller
    // can wait again, and the destructor still kills the service.
    pollfd waiting{service_->pidfd(), POLLIN, 0};
    if (::poll(&waiting, 1, static_cast<int>(timeout.count())) <= 0) return std::nullopt;
    return service_->Reap();
}

std::optional<ExitStatus> ServiceHarness::Stop(std::chrono::milliseconds timeout) {
    service_->Signal(SIGTERM);
    return WaitForExit(timeout);
}

std::string ServiceHarness::Output() const { return ReadFile(root() / "service.out"); }

std::vector<ProbeReport> ServiceHarness::Probes() const {
    std::vector<ProbeReport> reports;
    std::error_code error;
    // With the error code, a folder that cannot be listed gives an empty result instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(root() / "probes", error)) {
        if (entry.path().extension() != ".start") continue;
        ProbeReport report;
        // The file name carries the PID: 4711.start describes process 4711, and 4711.term beside
        // it marks that one as terminated.
        report.pid = static_cast<pid_t>(std::stol(entry.path().stem().string()));
        std::istringstream lines(ReadFile(entry.path()));
        std::string line;
        while (std::getline(lines, line)) {
            // Each line is a keyword, a blank and the value: "fd 12" gives 12, and "cwd /tmp"
            // gives /tmp.
            if (line.rfind("cwd ", 0) == 0) report.cwd = line.substr(4);
            if (line.rfind("fd ", 0) == 0) report.fds.push_back(std::stoi(line.substr(3)));
            if (line.rfind("arg ", 0) == 0) report.arguments.push_back(line.substr(4));
        }
        std::sort(report.fds.begin(), report.fds.end());
        report.terminated = fs::exists(root() / "probes" / (std::to_string(report.pid) + ".term"));
        reports.push_back(report);
    }
    std::sort(reports.begin(), reports.end(),
              [](const auto& a, const auto& b) { return a.pid < b.pid; });
    return reports;
}

std::vector<pid_t> ServiceHarness::BackgroundProbes() const {
    std::vector<pid_t> pids;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(root() / "probes", error)) {
        if (entry.path().extension() == ".bg")
            pids.push_back(static_cast<pid_t>(std::stol(entry.path().stem().string())));
    }
    return pids;
}

// On a timeout this returns what there is, and it may also return more than `count`, so the caller
// must check the size.
std::vector<ProbeReport> ServiceHarness::WaitForProbes(std::size_t count,
                                                       std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    std::vector<ProbeReport> reports = Probes();
    while (reports.size() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
        reports = Probes();
    }
    return reports;
}

DescriptorCount ServiceHarness::Descriptors() const {
    DescriptorCount count;
    fs::path folder = "/proc/" + std::to_string(pid()) + "/fd";
    // Without an error code this throws if the process is gone. The listing's own descriptor
    // belongs to the test process and is not counted.
    for (const auto& entry : fs::directory_iterator(folder)) {
        ++count.total;
        std::error_code error;
        // A descriptor closed since the listing gives an empty link text; it stays in the total
        // but is no pidfd.
        if (fs::read_symlink(entry.path(), error).string() == "anon_inode:[pidfd]") ++count.pidfds;
    }
    return count;
}

std::vector<pid_t> ChildrenOf(pid_t parentPid, bool zombiesOnly) {
    std::vector<pid_t> children;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string stat = ReadFile(entry.path() / "stat");
        // The program name stands in parentheses and may itself hold blanks or parentheses, so
        // fields are counted from the last one: "4711 (a) b) Z 4700" gives state Z and parent
        // 4700.
        std::size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(stat.substr(close + 2));
        char state = 0;
        pid_t parent = 0;
        fields >> state >> parent;
        if (parent == parentPid && (!zombiesOnly || state == 'Z'))
            children.push_back(std::stoi(name));
    }
    return children;
}

std::vector<pid_t> ServiceHarness::Zombies() const { return ChildrenOf(pid(), true); }

// The waitpid in each round matters because a zombie still exists for ProcessExists; for a process
// that is not our child it just fails. Even a zero timeout checks once.
bool WaitUntilGone(pid_t pid, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        ::waitpid(pid, nullptr, WNOHANG);
        if (!ProcessExists(pid)) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
}

}  // namespace ftpd::test
