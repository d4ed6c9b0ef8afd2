// Several ftpdconf processes at once on one file: every change kept, and a command that
// cannot have the file in time says so and changes nothing.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "CliRunner.h"

namespace ftpd::test {
namespace {

using ::testing::HasSubstr;

// Runs the commands all at once, each in its own process, and returns their results.
std::vector<CliResult> RunAtOnce(const std::vector<CliRun>& runs) {
    // Sized before any thread starts: each thread writes only its own element and the vector never
    // reallocates, so no lock is needed.
    std::vector<CliResult> results(runs.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < runs.size(); ++i)
        threads.emplace_back([&, i] { results[i] = RunFtpdconf(runs[i]); });
    // The threads hold references to `runs` and `results`, so all must end before this function
    // returns.
    for (auto& thread : threads) thread.join();
    return results;
}

// Counts occurrences of needle that do not overlap, not lines as such: the caller puts the
// delimiters into needle so that it fits one line only. The needle must not be empty, or the
// search would never advance.
std::size_t CountLines(const std::string& text, const std::string& needle) {
    std::size_t count = 0;
    for (std::size_t at = 0; (at = text.find(needle, at)) != std::string::npos; at += needle.size())
        ++count;
    return count;
}

struct Kind {
    const char* name;
    std::function<void(const CliFolder&)> prepare;
    // The command of writer i, and the text writer i leaves in `file`.
    std::function<std::vector<std::string>(int)> command;
    const char* file;
    std::function<std::string(int)> expected;
};

// googletest finds this by its name and prints the kind's name for the parameter instead of the
// raw bytes of the struct.
void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

class ConcurrentWriters : public testing::TestWithParam<Kind> {};

TEST_P(ConcurrentWriters, FiftyAtOnceLoseNothing) {
    constexpr int kWriters = 50;
    const Kind& kind = GetParam();
    CliFolder folder;
    kind.prepare(folder);
    std::vector<CliRun> runs;
    for (int i = 0; i < kWriters; ++i) runs.push_back({kind.command(i), folder.path(), {}, {}});
    const std::vector<CliResult> results = RunAtOnce(runs);
    for (std::size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(results[i].status, 0) << i << ": " << results[i].err;

    const std::string written = folder.Read(kind.file);
    // A count of 0 means a change was lost to another writer, 2 that it was written twice.
    for (int i = 0; i < kWriters; ++i)
        EXPECT_EQ(CountLines(written, kind.expected(i)), 1u)
            << "change " << i << " of " << kind.name;
    // An entry whose name begins with a dot would be a working file that a writer did not remove.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_NE(entry.path().filename().string()[0], '.') << "left behind: " << entry.path();
}

std::string N(int i) { return std::to_string(i); }

INSTANTIATE_TEST_SUITE_P(
    EveryFileKind, ConcurrentWriters,
    testing::Values(
        Kind{
            "users",
            [](const CliFolder& f) { f.Write("s.user", "first:4:::1:0:0:0:0:0:0:0::default\r\n"); },
            [](int i) {
                // The newline before the name and the colon after it make the expected text exact:
                // "\nu1:" fits neither u10 nor u11. The prepared first user ensures that a newline
                // precedes every added one.
                return std::vector<std::string>{"user",          "add",          "u" + N(i),
                                                "--no-password", "--users-file", "s.user"};
            },
            "s.user", [](int i) { return "\nu" + N(i) + ":"; }},
        Kind{"allow",
             [](const CliFolder& f) {
                 f.Write("s.user",
                         "first:4:::1:0:0:0:0:0:0:0::default\r\n"
                         "alice:2::staff:1:0:0:0:0:0:0:0::default\r\n");
             },
             [](int i) {
                 return std::vector<std::string>{"allow",          "add",          "alice",
                                                 "10.0.0." + N(i), "--users-file", "s.user",
                                                 "--allow-file",   "s.allow"};
             },
             "s.allow", [](int i) { return "alice@10.0.0." + N(i) + "\r\n"; }},
        Kind{"vfs",
             [](const CliFolder& f) {
                 f.Dir("root");
                 f.Write("s.vfs", (f / "root").string() + "|/|default|default|754|r\r\n");
             },
             [](int i) {
                 return std::vector<std::string>{
                     "vfs",     "add",     "root",       "/v" + N(i), "--owner",        "default",
                     "--group", "default", "--vfs-file", "s.vfs",     "--no-users-file"};
             },
             "s.vfs", [](int i) { return "|/v" + N(i) + "|"; }},
        // The definition file and the start-up list: each design adds its own entry.
        Kind{"startup", [](const CliFolder& f) { f.Dir("root"); },
             [](int i) {
                 // The start-up list does not exist beforehand either. Writer 1 must leave
                 // "ftpdstart s1.ftpd" in it, once, beside the entries of the other 49.
                 return std::vector<std::string>{"design", "--server-name", "s" + N(i),
                                                 "--root-directory", "root"};
             },
             "ftpharbor.startup", [](int i) { return "ftpdstart s" + N(i) + ".ftpd\r\n"; }}),
    [](const testing::TestParamInfo<Kind>& kind) { return std::string(kind.param.name); });

// Another program holds the folder's lock (here the test itself, as `flock` would).
class HeldByAnother {
public:
    explicit HeldByAnother(const std::filesystem::path& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        // LOCK_NB makes a lock held elsewhere show up as locked() being false instead of blocking
        // the test; a folder that cannot be opened gives the same answer.
        locked_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~HeldByAnother() {
        // Closing the descriptor also releases the lock. A child that inherited it would keep the
        // lock alive, hence O_CLOEXEC above.
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor twice.
    HeldByAnother(const HeldByAnother&) = delete;
    HeldByAnother& operator=(const HeldByAnother&) = delete;
    bool locked() const { return locked_; }

private:
    int fd_;
    bool locked_ = false;
};

TEST(BusyFile, TheCommandGivesUpNamingTheFileAndChangesNothing) {
    CliFolder folder;
    folder.Write("s.user", "alice:2::staff:1:0:0:0:0:0:0:0::default\r\n");
    const std::string path = (folder / "s.user").string();
    HeldByAnother other(folder.path());
    ASSERT_TRUE(other.locked());
    const std::vector<std::string> add = {"user",          "add",          "bob",
                                          "--no-password", "--users-file", path};
    // Run together, the two writers spend their waiting time side by side, and the reader runs
    // while the lock is held throughout.
    const std::vector<CliResult> results =
        RunAtOnce({{add, folder.path(), {}, {}},
                   {add, folder.path(), {}, {{"LANG", "zh_TW.UTF-8"}}},
                   // Readers never wait.
                   {{"user", "list", "--users-file", path}, folder.path(), {}, {}}});
    EXPECT_EQ(results[0].status, 1);
    // The holder is this test's process, which /proc/locks names.
    std::string holder = ReadBytes("/proc/self/comm");
    // The kernel ends comm with a newline, which the message does not contain. The text expected
    // below has the form "4321, name".
    if (!holder.empty() && holder.back() == '\n') holder.pop_back();
    holder = std::to_string(::getpid()) + ", " + holder;
    EXPECT_EQ(results[0].err, "ftpdconf: ERROR: Cannot write \u201C" + path +
                                  "\u201D: another program (process " + holder +
                                  ") is changing it\n");
    EXPECT_EQ(results[1].status, 1);
    EXPECT_THAT(results[1].err, HasSubstr(path));
    EXPECT_THAT(results[1].err, HasSubstr("另一個程式（程序 " + holder + "）正在變更此檔案"));
    EXPECT_EQ(results[2].status, 0) << results[2].err;
    EXPECT_THAT(results[2].out, HasSubstr("alice"));
    // Both refused commands must leave the file byte for byte as it was.
    EXPECT_EQ(folder.Read("s.user"), "alice:2::staff:1:0:0:0:0:0:0:0::default\r\n");
}

}  // namespace
}  // namespace ftpd::test
