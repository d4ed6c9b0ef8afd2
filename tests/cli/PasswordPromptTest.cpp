// On a terminal ftpdconf asks for a password twice, with echo off, and puts the terminal
// back as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "CliRunner.h"

extern char** environ;

namespace ftpd::test {
namespace {

// The terminal's side of a pseudo-terminal whose other side is ftpdconf's standard input.
class PseudoTerminal {
public:
    PseudoTerminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
            throw std::runtime_error("no pseudo-terminal");
        slaveName_ = ptsname(master_);
    }
    ~PseudoTerminal() {
        if (master_ >= 0) close(master_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    int master() const { return master_; }
    const std::string& slaveName() const { return slaveName_; }

    // What the program wrote to the terminal until `marker` appeared (or it went quiet).
    std::string ReadUntil(const std::string& marker) {
        std::string seen;
        while (seen.find(marker) == std::string::npos) {
            pollfd fd{master_, POLLIN, 0};
            if (poll(&fd, 1, 10000) <= 0) break;
            char buffer[256];
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) break;
            seen.append(buffer, static_cast<std::size_t>(n));
        }
        return seen;
    }
    void Type(const std::string& text) {
        ASSERT_EQ(write(master_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }

private:
    int master_ = -1;
    std::string slaveName_;
};

TEST(PasswordPrompt, AskedTwiceWithoutEcho) {
    CliFolder folder;
    PseudoTerminal terminal;
    const int slave = open(terminal.slaveName().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(slave, 0);
    termios before{};
    ASSERT_EQ(tcgetattr(slave, &before), 0);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, slave, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, slave, STDERR_FILENO);
    posix_spawn_file_actions_addchdir_np(&actions, folder.path().c_str());
    std::string program = FTPDCONF;
    std::string user = "user", add = "add", name = "alice", option = "--users-file",
                file = "s.user";
    char* argv[] = {program.data(), user.data(), add.data(), name.data(),
                    option.data(),  file.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, FTPDCONF, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    const std::string first = terminal.ReadUntil("Password for alice: ");
    EXPECT_NE(first.find("Password for alice: "), std::string::npos) << first;
    terminal.Type("se:cret\n");
    const std::string second = terminal.ReadUntil("The same password again: ");
    EXPECT_NE(second.find("The same password again: "), std::string::npos) << second;
    terminal.Type("se:cret\n");
    const std::string rest = terminal.ReadUntil("\n");

    // A program still waiting for input would hang the test: give it ten seconds.
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 1000 && done == 0; ++i) {
        done = waitpid(pid, &status, WNOHANG);
        if (done == 0) usleep(10000);
    }
    if (done == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "ftpdconf did not finish";
    }
    // The password contains ":", so it is refused, without being shown anywhere.
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ((first + second + rest).find("se:cret"), std::string::npos)
        << first << second << rest;
    termios after{};
    ASSERT_EQ(tcgetattr(slave, &after), 0);
    EXPECT_EQ(after.c_lflag & ECHO, before.c_lflag & ECHO);
    close(slave);
    EXPECT_FALSE(folder.Exists("s.user"));
}

}  // namespace
}  // namespace ftpd::test
