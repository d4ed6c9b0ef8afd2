/*
 * Checks reading a file whole, with or without the demand that only root can change it. The second
 * argument of ReadProtectedFile turns that demand on, and it covers the file, its folder and the
 * folder a symbolic link leads to. Each test starts from a fresh folder holding one small file.
 * The tests that change owners are skipped unless run as root, since only root can give files
 * away.
 */
#include "platform/ProtectedFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include "TempFolder.h"

#include <cerrno>
#include <fstream>

#include "formats/FileError.h"

namespace ftpd {
namespace {

namespace fs = std::filesystem;

class ProtectedFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = temp_.path();
        file_ = folder_ / "list.ini";
        std::ofstream(file_, std::ios::binary) << "a\r\nb";
        ::chmod(file_.c_str(), 0644);
    }
    test::TempFolder temp_{"pf"};
    fs::path folder_, file_;
};

TEST_F(ProtectedFile, ReadsTheWholeFile) {
    EXPECT_EQ(ReadProtectedFile(file_, false), "a\r\nb");
    // The check wants root as the owner, so it is turned on only when the test runs as root and
    // has therefore created the file as root.
    EXPECT_EQ(ReadProtectedFile(file_, RunningAsRoot()), "a\r\nb");
}

TEST_F(ProtectedFile, ErrorsCarryTheSystemNumber) {
    // The last path uses a regular file as if it were a folder, which the system reports
    // differently from a missing name.
    const std::vector<std::pair<fs::path, int>> cases = {
        {folder_ / "missing", ENOENT},
        {folder_, EISDIR},
        {file_ / "below", ENOTDIR},
    };
    for (const auto& [path, error] : cases) {
        try {
            ReadProtectedFile(path, false);
            ADD_FAILURE() << path;
        } catch (const FileError& failure) {
            EXPECT_EQ(failure.errorNumber(), error) << path;
            EXPECT_EQ(failure.path(), path);
        }
    }
}

TEST_F(ProtectedFile, RootRefusesWhatOthersCanChange) {
    if (!RunningAsRoot()) GTEST_SKIP() << "needs root to own and give away files";
    struct Case {
        const char* name;
        fs::path target;
        mode_t mode;
        uid_t owner;
        bool refused;
    };
    // The sticky folder passes although all may write to it: the sticky bit keeps users from
    // removing or renaming files they do not own.
    const std::vector<Case> cases = {
        {"0644 root", file_, 0644, 0, false},
        {"0600 root", file_, 0600, 0, false},
        {"0664", file_, 0664, 0, true},
        {"0646", file_, 0646, 0, true},
        {"other owner", file_, 0644, 65534, true},
        {"open folder", folder_, 0777, 0, true},
        {"group-writable folder", folder_, 0770, 0, true},
        {"sticky open folder", folder_, 01777, 0, false},
        {"folder of another user", folder_, 0755, 65534, true},
    };
    // Each round ends by restoring modes and owners, so a case has just the one fault it names.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::chmod(c.target.c_str(), c.mode), 0);
        ASSERT_EQ(::chown(c.target.c_str(), c.owner, 0), 0);
        if (c.refused) {
            EXPECT_THROW(ReadProtectedFile(file_, true), UnsafeFileError);
            // The same file must still be readable with the check off, which proves that the
            // refusal came from the check and not from a failed open.
            EXPECT_NO_THROW(ReadProtectedFile(file_, false));
        } else {
            EXPECT_NO_THROW(ReadProtectedFile(file_, true));
        }
        ::chmod(file_.c_str(), 0644);
        ::chown(file_.c_str(), 0, 0);
        ::chmod(folder_.c_str(), 0700);
        ::chown(folder_.c_str(), 0, 0);
    }
}

TEST_F(ProtectedFile, RootChecksTheFolderALinkLeadsTo) {
    if (!RunningAsRoot()) GTEST_SKIP() << "needs root to own and give away files";
    fs::path open = folder_ / "open";
    // The mode given to a new folder is cut by the umask, so the chmod after it is needed to open
    // the folder to all.
    fs::create_directory(open);
    ::chmod(open.c_str(), 0777);
    // A rename keeps the file's owner and mode, so the folder is the only thing wrong with the
    // target.
    fs::rename(file_, open / "list.ini");
    fs::create_symlink(open / "list.ini", file_);
    try {
        ReadProtectedFile(file_, true);
        ADD_FAILURE() << "a file in an open folder was read through a link";
    } catch (const UnsafeFileError& error) {
        // The message names the path that was asked for, which is the link, and then the folder of
        // the real file, where the fault lies.
        EXPECT_EQ(std::string(error.what()),
                  "Refusing \u201C" + file_.string() +
                      "\u201D: users other than root can change its folder \u201C" + open.string() +
                      "\u201D");
    }
}

}  // namespace
}  // namespace ftpd
