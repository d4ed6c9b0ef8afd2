// A write that would put back the bytes a file holds leaves the file alone; a dry run puts
// nothing in place; the record tells what changed, once per file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "TempFolder.h"
#include "formats/ChangeRecord.h"
#include "formats/FileIO.h"
#include "formats/ProfileFile.h"

namespace ftpd::test {
namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;

// Tells whether a file was written at all, even with equal bytes: a replacement by a new file
// changes the inode, a rewrite in place changes the modification time.
struct Identity {
    ino_t inode;
    timespec modified;
};

// Call this for a file that exists, as the result of stat is not checked.
Identity IdentityOf(const fs::path& file) {
    struct stat st {};
    ::stat(file.c_str(), &st);
    return {st.st_ino, st.st_mtim};
}

bool Same(const Identity& a, const Identity& b) {
    return a.inode == b.inode && a.modified.tv_sec == b.modified.tv_sec &&
           a.modified.tv_nsec == b.modified.tv_nsec;
}

class UnchangedWrite : public ::testing::Test {
protected:
    // The change rules outlive a single test; without this reset, a dry run set by one test would
    // carry over to the next.
    void TearDown() override { SetChangeRules({}); }
    TempFolder folder_;
};

TEST_F(UnchangedWrite, TheSameBytesLeaveTheFileAloneAndOthersOfTheSameSizeDoNot) {
    SetChangeRules({});
    const fs::path file = folder_ / "a.user";
    // WriteBytes goes straight to the file, so this setup does not appear in the change record.
    WriteBytes(file, "alice:2:pw\r\n");
    const Identity before = IdentityOf(file);

    WriteFileAtomically(file, "alice:2:pw\r\n");
    EXPECT_TRUE(Same(IdentityOf(file), before));
    WriteFileAtomically(file, "alice:3:pw\r\n");  // one byte other, the same size
    EXPECT_EQ(ReadBytes(file), "alice:3:pw\r\n");
    EXPECT_FALSE(Same(IdentityOf(file), before));

    const auto changes = RecordedChanges();
    // Two calls named this file, the first writing nothing and the second changing it; they share
    // one entry, and it counts as changed.
    ASSERT_EQ(changes.size(), 1u) << "one entry per file";
    EXPECT_TRUE(changes[0].changed);
    EXPECT_THAT(HiddenNames(folder_.path()), IsEmpty());
}

TEST_F(UnchangedWrite, AProfileRewriteOfTheSameKeysIsNoWrite) {
    SetChangeRules({});
    const fs::path definition = folder_ / "main.ftpd";
    // The definition does not exist yet, so this call creates it. The second call produces the
    // same text and must leave the file alone.
    WriteProfileStrings(definition, "FTPD", {{"LISTEN_PORT", "21"}});
    const Identity before = IdentityOf(definition);
    WriteProfileStrings(definition, "FTPD", {{"LISTEN_PORT", "21"}});
    EXPECT_TRUE(Same(IdentityOf(definition), before));
    const auto changes = RecordedChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_TRUE(changes[0].changed) << "made by the first write";
}

TEST_F(UnchangedWrite, ADryRunPutsNothingInPlaceAndKeepsBothContentsForADiff) {
    // The first flag makes the run dry: the writes below are recorded, but neither file is put in
    // place.
    SetChangeRules({true, true});
    const fs::path file = folder_ / "a.vfs";
    WriteBytes(file, "old\r\n");
    const Identity before = IdentityOf(file);
    WriteFileAtomically(file, "new\r\n");
    WriteFileAtomically(folder_ / "b.vfs", "made\r\n");
    EXPECT_EQ(ReadBytes(file), "old\r\n");
    EXPECT_TRUE(Same(IdentityOf(file), before));
    EXPECT_FALSE(fs::exists(folder_ / "b.vfs"));
    EXPECT_THAT(HiddenNames(folder_.path()), IsEmpty());

    const auto changes = RecordedChanges();
    // Entries follow the order of the writes: a.vfs is first, b.vfs second.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_TRUE(changes[0].changed);
    EXPECT_EQ(changes[0].before, "old\r\n");
    EXPECT_EQ(changes[0].after, "new\r\n");
    EXPECT_TRUE(changes[1].changed);
    EXPECT_FALSE(changes[1].existed);
    // nullopt and not an empty string, which keeps a file that was absent apart from one that was
    // empty.
    EXPECT_EQ(changes[1].before, std::nullopt);
}

TEST_F(UnchangedWrite, AChangeUndoneInTheSameCommandIsNoChange) {
    SetChangeRules({false, true});
    const fs::path file = folder_ / "a.allow";
    WriteBytes(file, "old\r\n");
    WriteFileAtomically(file, "new\r\n");
    WriteFileAtomically(file, "old\r\n");  // put back, as a failed rename puts files back
    const auto changes = RecordedChanges();
    ASSERT_EQ(changes.size(), 1u);
    // The record compares the bytes from before the first write with those after the last. Here
    // old, new, old ends where it began, so the entry stays but counts as unchanged.
    EXPECT_FALSE(changes[0].changed);
}

}  // namespace
}  // namespace ftpd::test
