// The outside sort gives the editor's order, each line once, in runs and merges of any
// size; it keeps few runs open; a run it cannot make or write stops the change, naming the
// file, which is left as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "formats/FileError.h"
#include "formats/FileIO.h"
#include "models/OutsideSort.h"
#include "lists/SortedList.h"
#include "models/UserManagerFiles.h"
#include "models/VfsFileEdit.h"

namespace ftpd {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;
using ::testing::HasSubstr;

// Lines in random order with repeats and names that differ in letter case only, with
// CR LF, LF and empty lines.
std::string Shuffled(int count) {
    std::mt19937 random(7);
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        const int n = static_cast<int>(random() % static_cast<unsigned>(count / 2 + 1));
        std::string line = "/srv/" + std::string(random() % 2 ? "D" : "d") + std::to_string(n) +
                           "|/p" + std::to_string(n) + "|u|g|754|r";
        bytes += line + (i % 5 == 0 ? "\n" : "\r\n");
        if (i % 97 == 0) bytes += "\r\n";
    }
    return bytes;
}

std::vector<std::string> Sorted(const std::string& file, OutsideSortSpace space,
                                std::size_t* count = nullptr) {
    OutsideSort sort(file, std::move(space));
    const Descriptor fd(OpenRegularForReading(file));
    const std::size_t read = sort.ReadRuns(fd.get());
    if (count) *count = read;
    std::vector<std::string> lines;
    sort.Descending([&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

TEST(OutsideSort, GivesTheListsOrderEachLineOnceFromTheGreatestDown) {
    TempFolder folder;
    const std::string file = folder.File("f.vfs");
    const std::string many = Shuffled(5000);
    for (const std::string& bytes : {Shuffled(0), Shuffled(1), Shuffled(2), many,
                                     many.substr(0, many.size() - 2), std::string("/srv/x|/x")}) {
        WriteBytes(file, bytes);
        PackedEntries entries;
        ReadPackedEntries(file, entries);
        const std::size_t lines = entries.size();
        SortedList list(SortedList::Repeats::Drop);
        list.Assign(std::move(entries));
        std::vector<std::string> expected(list.entries().begin(), list.entries().end());
        std::reverse(expected.begin(), expected.end());
        // One run; runs of a few lines merged by two over many levels; by three, with a last
        // merge of fewer than three.
        for (const std::size_t fanIn : {std::size_t{16}, std::size_t{2}, std::size_t{3}}) {
            SCOPED_TRACE(std::to_string(bytes.size()) + " bytes, merged by " +
                         std::to_string(fanIn));
            // A file of one block needs no run: its folder may be missing.
            const bool oneBlock = fanIn == 16;
            OutsideSort sort(file, {oneBlock ? OutsideSortSpace().memoryBytes : 2048, fanIn,
                                    oneBlock ? folder.path() / "missing" : folder.path()});
            const Descriptor fd(OpenRegularForReading(file));
            EXPECT_EQ(sort.ReadRuns(fd.get()), lines);
            const auto row = [&list](std::size_t i) {
                return i < list.size() ? std::optional<std::string_view>(list[i]) : std::nullopt;
            };
            EXPECT_EQ(sort.least(), row(0));
            EXPECT_EQ(sort.secondLeast(), row(1));
            std::vector<std::string> got;
            sort.Descending([&](std::string_view line) { got.emplace_back(line); });
            EXPECT_EQ(got, expected);
            // The runs are never seen in their folder.
            EXPECT_EQ(
                std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
        }
    }
}

// Sets a resource limit's soft value for one scope.
class Limit {
public:
    Limit(int resource, rlim_t soft) : resource_(resource) {
        ::getrlimit(resource_, &old_);
        rlimit lower = old_;
        lower.rlim_cur = soft;
        ::setrlimit(resource_, &lower);
    }
    ~Limit() { ::setrlimit(resource_, &old_); }

private:
    int resource_;
    rlimit old_{};
};

int OpenDescriptors() {
    return static_cast<int>(
        std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

TEST(OutsideSort, KeepsFewRunsOpenForAFileOfManyRuns) {
    TempFolder folder;
    const std::string file = folder.File("f.vfs");
    WriteBytes(file, Shuffled(40000));  // some 300 runs of 5 KiB
    const std::vector<std::string> expected = Sorted(file, {});
    // Four runs at each of four levels, four being merged and one being written.
    const Limit limit(RLIMIT_NOFILE, static_cast<rlim_t>(OpenDescriptors() + 3 * 4 + 4 + 4));
    std::size_t count = 0;
    EXPECT_EQ(Sorted(file, {2048, 4, folder.path()}, &count), expected);
    EXPECT_EQ(count, 40000u);
}

// A file in no sorted order, which the change sorts outside memory in runs of 64 KiB.
std::string ByHand() { return Shuffled(20000); }

// What a change of the file by hand says when its runs cannot be kept in `runs`, with the
// file's bytes afterwards.
struct Refusal {
    std::string reason;
    std::string bytes;
};

Refusal Change(const std::string& file, const fs::path& runs) {
    VfsFileEdit edit(file, {std::size_t{64} << 10, 16, runs});
    EXPECT_TRUE(edit.Survey("/new"));
    Refusal refusal;
    try {
        edit.Write(std::nullopt, "/srv/new|/new|u|g|754|r");
        ADD_FAILURE() << "written";
    } catch (const FileError& error) {
        EXPECT_EQ(error.path(), fs::path(file));
        EXPECT_EQ(error.operation(), FileError::Operation::Write);
        refusal.reason = error.what();
    }
    refusal.bytes = ReadBytes(file);
    return refusal;
}

TEST(OutsideSort, ARunThatCannotBeMadeOrWrittenStopsTheChange) {
    TempFolder folder;
    const std::string file = folder.File("f.vfs");
    WriteBytes(file, ByHand());

    const Refusal missing = Change(file, folder.path() / "missing");
    EXPECT_THAT(missing.reason,
                HasSubstr("no temporary file to sort its lines in could be made ("));
    EXPECT_THAT(missing.reason,
                HasSubstr((folder.path() / "missing").string() + ": No such file or directory)"));
    EXPECT_EQ(missing.bytes, ByHand());

    // A file size limit stops the first run, as a full disk would.
    Refusal tooBig;
    {
        const sighandler_t old = ::signal(SIGXFSZ, SIG_IGN);
        const Limit limit(RLIMIT_FSIZE, 64 << 10);
        tooBig = Change(file, folder.path());
        ::signal(SIGXFSZ, old);
    }
    EXPECT_THAT(tooBig.reason,
                HasSubstr("a temporary file to sort its lines in could not be written (" +
                          folder.path().string() + ": File too large)"));
    EXPECT_EQ(tooBig.bytes, ByHand());
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST(OutsideSort, AFullDiskStopsTheChange) {
    TempFolder folder;
    const fs::path small = folder.Dir("small");
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0)
        GTEST_SKIP() << "cannot mount tmpfs here: " << std::strerror(errno);
    const std::string file = folder.File("f.vfs");
    WriteBytes(file, ByHand());
    const Refusal full = Change(file, small);
    ::umount2(small.c_str(), MNT_DETACH);
    EXPECT_THAT(full.reason, HasSubstr("Cannot write “" + file +
                                       "”: a temporary file to sort "
                                       "its lines in could not be written (" +
                                       small.string() + ": No space left on device)"));
    EXPECT_EQ(full.bytes, ByHand());
}

}  // namespace
}  // namespace ftpd
