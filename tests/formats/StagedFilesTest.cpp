// A staged command's writes: kept aside and seen by readers until CommitStage() writes
// them, all or none.
#include "formats/StagedFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "TempFolder.h"
#include "formats/ChangeRecord.h"
#include "formats/FileError.h"

namespace ftpd {
namespace {

namespace fs = std::filesystem;

ino_t Inode(const fs::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(StagedFiles, ReadersSeeStagedBytesAndOnlyTheCommitWritesThem) {
    test::TempFolder folder;
    folder.Write("a.user", "old\r\n");
    const fs::path a = folder / "a.user";
    const fs::path b = folder / "b.allow";
    const ino_t before = Inode(a);
    SetChangeRules({false, true});
    OpenStage();
    WriteFileAtomically(a, "new\r\n", NewFileMode::OwnerOnly);
    WriteFileAtomically(b, "x@1.2.3.4\r\n");
    EXPECT_EQ(test::ReadBytes(a), "old\r\n");
    EXPECT_FALSE(fs::exists(b));
    EXPECT_EQ(ReadWholeFile(a), "new\r\n");
    EXPECT_TRUE(ExistsOrStaged(b));
    // A later step that gives the old bytes back leaves the file unchanged.
    WriteFileAtomically(b, "x@1.2.3.4\r\ny@5.6.7.8\r\n");
    EXPECT_EQ(CommitStage(), std::nullopt);
    EXPECT_FALSE(StageIsOpen());
    EXPECT_EQ(test::ReadBytes(a), "new\r\n");
    EXPECT_EQ(test::ReadBytes(b), "x@1.2.3.4\r\ny@5.6.7.8\r\n");
    EXPECT_NE(Inode(a), before);
    const auto changes = RecordedChanges();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_TRUE(changes[0].changed && changes[1].changed && !changes[1].existed);

    // Staged again with the bytes it holds: nothing is written.
    const ino_t now = Inode(a);
    OpenStage();
    WriteFileAtomically(a, "new\r\n", NewFileMode::OwnerOnly);
    EXPECT_EQ(CommitStage(), std::nullopt);
    EXPECT_EQ(Inode(a), now);
}

TEST(StagedFiles, AWriteThatFailsPutsBackTheFilesWrittenBeforeIt) {
    test::TempFolder folder;
    folder.Write("a.user", "old\r\n");
    folder.Dir("data");
    const fs::path a = folder / "a.user";
    const fs::path made = folder / "made.vfs";
    const fs::path late = folder / "data" / "late.allow";
    SetChangeRules({false, true});
    OpenStage();
    WriteFileAtomically(a, "new\r\n");
    WriteFileAtomically(made, "/srv|/|default|default|754|r\r\n");
    WriteFileAtomically(late, "x@1.2.3.4\r\n");
    // The last file's folder goes away between the preparation and the writing.
    fs::remove_all(folder / "data");
    const auto failure = CommitStage();
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->error.path(), late);
    EXPECT_TRUE(failure->notPutBack.empty());
    EXPECT_EQ(test::ReadBytes(a), "old\r\n");
    EXPECT_FALSE(fs::exists(made));
    DiscardStage();
}

}  // namespace
}  // namespace ftpd
