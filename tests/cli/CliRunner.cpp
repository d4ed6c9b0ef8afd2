/*
 * Starts ftpdconf as a child process with pipes as its three standard streams, feeds it the given
 * input and returns both outputs with the exit status. The CliFolder methods and RunFtpdconf all
 * lead to RunFtpdconfUnder, which spawns the child, closes the child's pipe ends, polls until both
 * outputs close or 30 seconds pass without an event, and then waits for the exit. Apart from
 * ignoring SIGPIPE, a run keeps its state in local variables, which lets tests start several from
 * different threads.
 */
#include "CliRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace ftpd::test {
namespace {

struct Pipe {
    int fd[2] = {-1, -1};
    Pipe() {
        // Close-on-exec keeps the child from inheriting the parent's ends: a child holding the
        // write end of its own input would never see it end. The dup2 copies made for the standard
        // streams lose the flag and stay open.
        if (pipe2(fd, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
    }
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    void CloseRead() {
        if (fd[0] >= 0) close(fd[0]);
        fd[0] = -1;
    }
    void CloseWrite() {
        if (fd[1] >= 0) close(fd[1]);
        fd[1] = -1;
    }
};

// The test's environment without any locale, plus the run's own variables.
std::vector<std::string> Environment(const std::map<std::string, std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        if (name == "LANG" || name == "LANGUAGE" || name.rfind("LC_", 0) == 0) continue;
        // The inherited entry is left out so that the name occurs once, with the run's value.
        if (extra.count(name)) continue;
        env.push_back(entry);
    }
    if (!extra.count("LANG")) env.push_back("LANG=C.UTF-8");
    for (const auto& [name, value] : extra) env.push_back(name + "=" + value);
    return env;
}

}  // namespace

CliResult RunFtpdconf(const CliRun& run) { return RunFtpdconfUnder({}, run); }

CliResult RunFtpdconfUnder(const std::vector<std::string>& wrapper, const CliRun& run) {
    // A program that exits before reading its input must not end the test with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    Pipe in;
    Pipe out;
    Pipe err;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.fd[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out.fd[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.fd[1], STDERR_FILENO);
    // Changes the folder of the child alone; the test's own current folder is shared by all its
    // threads.
    if (!run.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, run.folder.c_str());

    std::vector<std::string> args = wrapper;
    args.push_back(FTPDCONF);
    args.insert(args.end(), run.args.begin(), run.args.end());
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change from here until the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = Environment(run.env);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    const int spawned =
        wrapper.empty() ? posix_spawn(&pid, FTPDCONF, &actions, nullptr, argv.data(), envp.data())
                        : posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " FTPDCONF);
    // While the parent held a copy of an output's write end, reading would never reach the end of
    // that output.
    in.CloseRead();
    out.CloseWrite();
    err.CloseWrite();

    CliResult result;
    std::size_t written = 0;
    if (run.input.empty()) in.CloseWrite();
    // Feed standard input and drain both outputs together, so no pipe fills up.
    while (out.fd[0] >= 0 || err.fd[0] >= 0) {
        // A closed end is -1, an entry that poll skips and reports with no events.
        std::array<pollfd, 3> fds{
            {{out.fd[0], POLLIN, 0}, {err.fd[0], POLLIN, 0}, {in.fd[1], POLLOUT, 0}}};
        if (poll(fds.data(), fds.size(), 30000) <= 0) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[static_cast<std::size_t>(i)].revents == 0) continue;
            Pipe& p = i == 0 ? out : err;
            std::string& text = i == 0 ? result.out : result.err;
            char buffer[4096];
            const ssize_t n = read(p.fd[0], buffer, sizeof buffer);
            if (n > 0)
                text.append(buffer, static_cast<std::size_t>(n));
            else if (n == 0 || errno != EINTR)
                p.CloseRead();
        }
        if (in.fd[1] >= 0 && fds[2].revents != 0) {
            const ssize_t n =
                write(in.fd[1], run.input.data() + written, run.input.size() - written);
            if (n > 0) written += static_cast<std::size_t>(n);
            if (n < 0 || written == run.input.size()) in.CloseWrite();
        }
    }
    // The outputs may close before all input is sent; a child still reading must see its input
    // end, or waitpid would block.
    in.CloseWrite();
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // A child killed by signal 9 gives 128 + 9 = 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

CliResult CliFolder::Run(std::initializer_list<std::string> args, std::string input) const {
    return RunFtpdconf({args, path(), std::move(input), {}});
}

CliResult CliFolder::RunIn(const std::map<std::string, std::string>& env,
                           std::initializer_list<std::string> args) const {
    return RunFtpdconf({args, path(), {}, env});
}

}  // namespace ftpd::test
