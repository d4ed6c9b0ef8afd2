// ftpdconf reads each file a command needs once and writes each file it changes at most
// once; a file whose new content has the old size is read once more, to leave it alone
// when the bytes are the same. Counted from outside, under strace: an open of a data file counts as a read when
// the program reads from that descriptor (so an open only to take a lock does not count),
// and a rename onto the file or an open that truncates it counts as a write.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "CliRunner.h"

namespace ftpd::test {
namespace {

struct Counts {
    int reads = 0;
    int writes = 0;
};

bool StraceWorks(const CliFolder& folder) {
    CliRun probe;
    probe.args = {"--version"};
    probe.folder = folder.path();
    const CliResult result =
        RunFtpdconfUnder({"strace", "-f", "-qq", "-e", "trace=none", "-o", "/dev/null"}, probe);
    return result.status == 0;
}

// The quoted strings of a traced call, in order.
std::vector<std::string> Quoted(const std::string& call) {
    std::vector<std::string> strings;
    for (std::size_t open = call.find('"'); open != std::string::npos;) {
        const std::size_t close = call.find('"', open + 1);
        if (close == std::string::npos) break;
        strings.push_back(call.substr(open + 1, close - open - 1));
        open = call.find('"', close + 1);
    }
    return strings;
}

std::string BaseName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// The descriptor a call works on, and the path that strace -y shows for it:
// "read(3</tmp/x/s.user>, ..." gives "3" and "s.user".
std::pair<std::string, std::string> Descriptor(const std::string& call) {
    const std::size_t paren = call.find('(');
    const std::size_t open = call.find('<', paren);
    const std::size_t close = call.find('>', open);
    if (open == std::string::npos || close == std::string::npos) return {};
    return {call.substr(paren + 1, open - paren - 1),
            BaseName(call.substr(open + 1, close - open - 1))};
}

// Per file name: how often it was opened and read from, and how often it was replaced or
// truncated. An open counts as a read at its first read, so an open only to lock does not.
std::map<std::string, Counts> CountAccesses(const std::string& log) {
    std::map<std::string, Counts> counts;
    std::map<std::string, bool> readCounted;  // "pid fd" of an open data file
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        const std::string pid = line.substr(0, space);
        // strace pads a short pid with spaces.
        const std::size_t callStart = line.find_first_not_of(' ', space);
        if (callStart == std::string::npos) continue;
        const std::string call = line.substr(callStart);
        const auto starts = [&call](const char* name) { return call.rfind(name, 0) == 0; };
        if (starts("openat(") || starts("open(")) {
            const std::size_t result = call.rfind("= ");
            if (result == std::string::npos || call.compare(result + 2, 1, "-") == 0) continue;
            const std::string fd = call.substr(result + 2, call.find('<', result) - result - 2);
            const auto strings = Quoted(call.substr(0, result));
            if (strings.empty()) continue;
            if (call.find("O_TRUNC") != std::string::npos) ++counts[BaseName(strings[0])].writes;
            readCounted[pid + " " + fd] = false;
        } else if (starts("read(") || starts("pread64(")) {
            const auto [fd, name] = Descriptor(call);
            auto it = readCounted.find(pid + " " + fd);
            if (it != readCounted.end() && !it->second) {
                it->second = true;
                ++counts[name].reads;
            }
        } else if (starts("close(")) {
            readCounted.erase(pid + " " + Descriptor(call).first);
        } else if (starts("rename")) {
            const std::size_t result = call.rfind("= ");
            const auto strings = Quoted(call.substr(0, result));
            if (strings.size() >= 2 && call.compare(result + 2, 1, "0") == 0)
                ++counts[BaseName(strings.back())].writes;
        }
    }
    return counts;
}

constexpr const char* kUsers =
    "first:2:pw:staff:1:0:0:0:0:0:0:0::eng\r\n"
    "alice:2:pw:staff:1:50:0:3:2:0:1200:400:night shift:eng\r\n"
    "bob:3:pw:guests:1:0:0:0:0:0:0:0::default\r\n";
constexpr const char* kAllow = "alice@10.0.0.1\r\nbob@10.0.0.\r\n192.168.1.\r\n";
constexpr const char* kVfs =
    "/srv|/|default|default|755|r\r\n"
    "/srv|/pub|alice|staff|754|r\r\n";

struct Case {
    std::vector<std::string> args;
    std::string input;
    std::map<std::string, Counts> expected;  // every data file the command touches
};

TEST(FileAccess, EveryCommandReadsEachFileOnceAndWritesEachChangedFileOnce) {
    const std::string users = "--users-file=s.user";
    const std::string allow = "--allow-file=s.allow";
    const std::string vfs = "--vfs-file=s.vfs";
    const std::vector<Case> cases = {
        {{"user", "add", "carol", "--no-password", users}, {}, {{"s.user", {1, 1}}}},
        {{"user", "add", "alice", "--no-password", "--replace", users}, {}, {{"s.user", {1, 1}}}},
        {{"user", "update", "alice", "--note", "day", users}, {}, {{"s.user", {1, 1}}}},
        // Delete, rename and where also look at the allow and vfs files found alone here.
        {{"user", "delete", "bob", users},
         {},
         {{"s.user", {1, 1}}, {"s.allow", {1, 0}}, {"s.vfs", {1, 0}}}},
        {{"user", "delete", "alice", "--with-addresses", users},
         {},
         {{"s.user", {1, 1}}, {"s.allow", {1, 1}}, {"s.vfs", {1, 0}}}},
        // Names of one length: every file keeps its size and is compared.
        {{"user", "rename", "alice", "carol", users},
         {},
         {{"s.user", {2, 1}}, {"s.allow", {2, 1}}, {"s.vfs", {2, 1}}}},
        {{"user", "rename", "alice", "alicia", users},
         {},
         {{"s.user", {1, 1}}, {"s.allow", {1, 1}}, {"s.vfs", {1, 1}}}},
        {{"user", "where", "alice", users},
         {},
         {{"s.user", {1, 0}}, {"s.allow", {1, 0}}, {"s.vfs", {1, 0}}}},
        {{"user", "show", "alice", users, allow}, {}, {{"s.user", {1, 0}}, {"s.allow", {1, 0}}}},
        {{"user", "list", users}, {}, {{"s.user", {1, 0}}}},
        {{"user", "export", users}, {}, {{"s.user", {1, 0}}}},
        {{"user", "import", "in.csv", users}, {}, {{"s.user", {1, 1}}, {"in.csv", {1, 0}}}},
        {{"user", "import", "in.csv", "--dry-run", users},
         {},
         {{"s.user", {1, 0}}, {"in.csv", {1, 0}}}},
        {{"allow", "add", "alice", "10.0.0.2", users, allow},
         {},
         {{"s.user", {1, 0}}, {"s.allow", {1, 1}}}},
        {{"allow", "delete", "alice", "10.0.0.1", users, allow},
         {},
         {{"s.user", {1, 0}}, {"s.allow", {1, 1}}}},
        {{"allow", "list", "alice", users, allow}, {}, {{"s.user", {1, 0}}, {"s.allow", {1, 0}}}},
        {{"allow", "list", users, allow}, {}, {{"s.allow", {1, 0}}}},
        {{"vfs", "add", "/srv", "/new", "--owner", "alice", "--group", "staff", vfs, users},
         {},
         {{"s.vfs", {1, 1}}, {"s.user", {1, 0}}}},
        {{"vfs", "update", "/pub", "--permissions", "777", vfs, users}, {}, {{"s.vfs", {2, 1}}}},
        {{"vfs", "delete", "/pub", vfs, users}, {}, {{"s.vfs", {1, 1}}}},
        {{"vfs", "list", vfs, users}, {}, {{"s.vfs", {1, 0}}}},
        {{"vfs", "access", "alice", "/pub/a", vfs, users},
         {},
         {{"s.vfs", {1, 0}}, {"s.user", {1, 0}}}},
        {{"check", "s.ftpd"},
         {},
         {{"s.ftpd", {1, 0}}, {"s.user", {1, 0}}, {"s.allow", {1, 0}}, {"s.vfs", {1, 0}}}},
    };
    CliFolder probe;
    if (!StraceWorks(probe)) GTEST_SKIP() << "strace cannot trace here";

    for (const Case& c : cases) {
        CliFolder folder;
        folder.Write("s.user", kUsers);
        folder.Write("s.allow", kAllow);
        folder.Write("s.vfs", kVfs);
        folder.Write("in.csv",
                     "name,level,password,group,account_allowed,download_limit,upload_limit,"
                     "ratio,max_logins,ip_check_disabled,downloaded,uploaded,note,language\r\n"
                     "dave,2,pw,staff,1,0,0,0,0,0,0,0,,eng\r\n"
                     "alice,2,,staff,1,0,0,0,0,0,0,0,,eng\r\n");
        folder.MakeFolder("srv");
        folder.Write("s.ftpd", "[FTPD]\r\nVFSFILE=s.vfs\r\nUSRFILE=s.user\r\nIPFILE=s.allow\r\n");
        const std::filesystem::path log = folder / "trace.log";
        CliRun run;
        run.args = c.args;
        for (auto& arg : run.args)
            if (arg == "/srv") arg = (folder / "srv").string();
        run.folder = folder.path();
        run.input = c.input;
        const CliResult result =
            RunFtpdconfUnder({"strace", "-f", "-qq", "-y", "-o", log.string(), "-e",
                              "trace=open,openat,read,pread64,close,rename,renameat,renameat2"},
                             run);
        std::string shown;
        for (const auto& arg : c.args) shown += arg + " ";
        EXPECT_EQ(result.status == 0 || c.args[0] == "check", true) << shown << result.err;

        std::map<std::string, Counts> counts = CountAccesses(CliFolder::ReadFile(log));
        for (const char* file : {"s.user", "s.allow", "s.vfs", "s.ftpd", "in.csv"}) {
            const auto named = c.expected.find(file);
            const Counts expected = named == c.expected.end() ? Counts{} : named->second;
            EXPECT_EQ(counts[file].reads, expected.reads) << shown << "reads of " << file;
            EXPECT_EQ(counts[file].writes, expected.writes) << shown << "writes of " << file;
        }
    }
}

}  // namespace
}  // namespace ftpd::test
