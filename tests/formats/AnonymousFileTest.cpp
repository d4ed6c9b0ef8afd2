// The unnamed temporary files of a command: where TMPDIR says, readable by their owner
// only, never seen in their folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "EnvironmentVariable.h"
#include "TempFolder.h"
#include "formats/AnonymousFile.h"

namespace ftpd {
namespace {

namespace fs = std::filesystem;

TEST(AnonymousFile, TheFolderIsTmpdirOrTmp) {
    {
        const test::EnvironmentVariable set("TMPDIR", "/var/spool/sorting");
        EXPECT_EQ(TemporaryFolder(), fs::path("/var/spool/sorting"));
    }
    {
        const test::EnvironmentVariable empty("TMPDIR", "");
        EXPECT_EQ(TemporaryFolder(), fs::path("/tmp"));
    }
    const test::EnvironmentVariable none("TMPDIR", std::nullopt);
    EXPECT_EQ(TemporaryFolder(), fs::path("/tmp"));
}

TEST(AnonymousFile, IsTheOwnersOnlyAndNeverInItsFolder) {
    test::TempFolder folder;
    const ::mode_t old = ::umask(0);  // the mode is the file's own, not the umask's
    const Descriptor fd = MakeAnonymousFile(folder.path());
    ::umask(old);
    ASSERT_GE(fd.get(), 0) << std::strerror(errno);
    struct stat st {};
    ASSERT_EQ(::fstat(fd.get(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_nlink, 0u);
    EXPECT_TRUE(fs::is_empty(folder.path()));
    ASSERT_EQ(::write(fd.get(), "line\n", 5), 5);
    char back[5] = {};
    ASSERT_EQ(::pread(fd.get(), back, 5, 0), 5);
    EXPECT_EQ(std::string(back, 5), "line\n");
}

TEST(AnonymousFile, AMissingFolderSaysWhy) {
    test::TempFolder folder;
    errno = 0;
    const Descriptor fd = MakeAnonymousFile(folder.path() / "missing");
    EXPECT_LT(fd.get(), 0);
    EXPECT_EQ(errno, ENOENT);
}

}  // namespace
}  // namespace ftpd
