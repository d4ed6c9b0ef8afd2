// Root writing in folders other users can change: a link they planted is never written
// through, a file there is written with a warning, the users file only when allowed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "formats/FileError.h"
#include "formats/FileIO.h"
#include "formats/FileLock.h"
#include "formats/LineList.h"
#include "formats/OpenFolder.h"

namespace ftpd::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The refusal texts below say "owned by nobody", so the system's user list must give this number
// that name.
constexpr uid_t kNobody = 65534;
constexpr const char* kVictimBytes = "root:x:0:0:root:/root:/bin/bash\n";

// The mode is set by chmod after creation because the umask would otherwise take away bits such as
// write for others. The owner's number is used for the group too.
void Folder(const fs::path& path, mode_t mode, uid_t owner = 0) {
    fs::create_directories(path);
    ASSERT_EQ(::chown(path.c_str(), owner, owner), 0);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

// lchown changes the link itself; chown would follow it and give the target to that owner.
void Link(const fs::path& link, const fs::path& target, uid_t owner) {
    fs::create_symlink(target, link);
    ASSERT_EQ(::lchown(link.c_str(), owner, owner), 0);
}

// The folder rules outlive a single test, so SetUp installs them and TearDown puts the defaults
// back. The installed callback also holds a pointer to this fixture and must not remain after it
// is gone.
class AsRoot : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "owners of links and folders can be set by root only";
        // The victim: a file of root's in a folder of root's, as /etc/passwd is.
        Folder(base_.path(), 0755);
        Folder(base_ / "etc", 0755);
        WriteBytes(victim_, kVictimBytes);
        // By default the tests do not allow secret files in open folders, and each warning is
        // collected in warned_.
        SetOpenFolderRules({false, [this](const fs::path& file) { warned_.push_back(file); }});
    }
    void TearDown() override { SetOpenFolderRules({}); }

    // The order matters: victim_ is built from base_, and members are initialised in the order
    // they are declared.
    TempFolder base_{"links"};
    fs::path victim_ = base_ / "etc" / "passwd";
    std::vector<fs::path> warned_;
};

// `plant` builds folders and links below the base folder; `write` is then the path handed to the
// writers. A null refusedLink means the link must be followed, and then `reason` is null too.
struct LinkCase {
    const char* name;
    std::function<void(const fs::path& base, const fs::path& victim)> plant;
    const char* write;        // the path written, under base
    const char* refusedLink;  // the link the refusal names, under base; nullptr: followed
    const char* reason;
};

// The first six cases are refused, the last two followed. A link is accepted here when others
// cannot change its folder and it belongs to root or to the owner of that folder. In an open
// folder even a link of root's is refused, and the sticky bit makes no difference.
const LinkCase kLinkCases[] = {
    {"LinkOfAnotherUserInAnOpenFolder",
     [](const fs::path& base, const fs::path& victim) {
         Folder(base / "x", 0777);
         Link(base / "x" / "default.user", victim, kNobody);
     },
     "x/default.user", "x/default.user",
     "it is a link owned by nobody in a folder others can change"},
    {"LinkOfAnotherUserInAStickyFolder",
     [](const fs::path& base, const fs::path& victim) {
         Folder(base / "x", 01777);
         Link(base / "x" / "default.user", victim, kNobody);
     },
     "x/default.user", "x/default.user",
     "it is a link owned by nobody in a folder others can change"},
    {"LinkOfRootInAnOpenFolder",  // anyone may replace it between the look and the write
     [](const fs::path& base, const fs::path& victim) {
         Folder(base / "x", 0777);
         Link(base / "x" / "default.user", victim, 0);
     },
     "x/default.user", "x/default.user", "it is a link owned by root in a folder others can change"},
    {"LinkOfAStrangerInAClosedFolder",
     [](const fs::path& base, const fs::path& victim) {
         Folder(base / "x", 0755);
         Link(base / "x" / "default.user", victim, kNobody);
     },
     "x/default.user", "x/default.user",
     "it is a link owned by nobody, who owns neither the folder that holds it nor the system"},
    {"SecondLinkOfAChainPlanted",
     [](const fs::path& base, const fs::path& victim) {
         // The first link is acceptable, so checking only the path as given would miss the second.
         // The refusal must name x/next, not the path asked for.
         Folder(base / "safe", 0755);
         Folder(base / "x", 0777);
         Link(base / "safe" / "default.user", base / "x" / "next", 0);
         Link(base / "x" / "next", victim, kNobody);
     },
     "safe/default.user", "x/next", "it is a link owned by nobody in a folder others can change"},
    {"PlantedLinkToAFolderOnTheWay",
     [](const fs::path& base, const fs::path& victim) {
         // The planted link is a folder in the middle of the path and the last name is an ordinary
         // file, so each part of the path has to be checked.
         Folder(base / "x", 0777);
         Link(base / "x" / "sub", victim.parent_path(), kNobody);
     },
     "x/sub/passwd", "x/sub", "it is a link owned by nobody in a folder others can change"},
    {"LinkOfTheFolderOwnerInAClosedFolder",
     [](const fs::path& base, const fs::path& victim) {
         // nobody owns both the folder and the link, and could have put anything there anyway, so
         // the link is followed.
         Folder(base / "x", 0755, kNobody);
         Link(base / "x" / "default.user", victim, kNobody);
     },
     "x/default.user", nullptr, nullptr},
    {"LinkOfRootInAClosedFolderThroughARelativeChain",
     [](const fs::path& base, const fs::path&) {
         // Relative targets start from the folder holding the link: "../x/./second" leads from x
         // back to x/second, and "../etc/passwd" from there to the victim.
         Folder(base / "x", 0755);
         Link(base / "x" / "default.user", "../x/./second", 0);
         Link(base / "x" / "second", "../etc/passwd", 0);
     },
     "x/default.user", nullptr, nullptr},
};

// googletest finds this by its name and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

class LinkRules : public AsRoot, public ::testing::WithParamInterface<LinkCase> {};

// Each case goes through the lock and both writers, since each of them must refuse a bad link on
// its own. The order matters for followed links: the line list is written last, so its text is
// what the victim holds at the end.
TEST_P(LinkRules, RefusedBeforeAnythingIsReadOrFollowedAsTheKernelWould) {
    const LinkCase& c = GetParam();
    c.plant(base_.path(), victim_);
    const fs::path written = base_ / c.write;
    LineList lines;
    lines.Append("bob:2:pw::1:0:0:0:0:0:0:0::default");

    const std::vector<std::pair<const char*, std::function<void()>>> writers = {
        {"lock", [&] { FileLock lock(written); }},
        {"whole file", [&] { WriteFileAtomically(written, "new\r\n", NewFileMode::OwnerOnly); }},
        {"line list", [&] { WriteLineList(lines, written, NewFileMode::OwnerOnly); }},
    };
    for (const auto& [what, write] : writers) {
        SCOPED_TRACE(what);
        if (c.refusedLink == nullptr) {
            EXPECT_NO_THROW(write());
            continue;
        }
        try {
            write();
            ADD_FAILURE() << "wrote through " << c.refusedLink;
        } catch (const FileError& error) {
            const std::string link = (base_ / c.refusedLink).string();
            // The whole text is compared, so the message must name the offending link and give the
            // exact reason.
            EXPECT_STREQ(error.what(), ("Cannot write \u201C" + link + "\u201D: " + c.reason).c_str());
            EXPECT_EQ(error.path(), base_ / c.refusedLink);
        }
        // Checked after each writer, so a failure shows which of them reached the victim.
        EXPECT_EQ(ReadBytes(victim_), kVictimBytes);
    }
    if (c.refusedLink == nullptr) {
        EXPECT_EQ(ReadBytes(victim_), "bob:2:pw::1:0:0:0:0:0:0:0::default\r\n");
        EXPECT_TRUE(fs::is_symlink(base_ / c.write)) << "the link stays a link";
    }
    // Neither a refusal nor a write through a link may leave a hidden file beside the victim.
    EXPECT_THAT(HiddenNames(base_ / "etc"), IsEmpty());
    // Followed links end in a folder only root can change, so they cause no warning either.
    EXPECT_THAT(warned_, IsEmpty());
}

// The case names become test names, for which googletest accepts only letters, digits and
// underscores, each name once.
INSTANTIATE_TEST_SUITE_P(AsRoot, LinkRules, ::testing::ValuesIn(kLinkCases),
                         [](const auto& test) { return std::string(test.param.name); });

// An ordinary file in an open folder is written, and two writes of the same path warn once. A file
// written with OwnerOnly is refused there until the rules allow it.
TEST_F(AsRoot, AFileInAnOpenFolderIsWrittenWithOneWarningButPasswordsOnlyWhenAllowed) {
    Folder(base_ / "x", 0777);
    const fs::path vfs = base_ / "x" / "main.vfs";
    const fs::path users = base_ / "x" / "default.user";
    WriteBytes(users, "old\r\n");

    WriteFileAtomically(vfs, "one\r\n");
    WriteFileAtomically(vfs, "two\r\n");
    EXPECT_EQ(ReadBytes(vfs), "two\r\n");
    EXPECT_THAT(warned_, ElementsAre(vfs));

    try {
        WriteFileAtomically(users, "new\r\n", NewFileMode::OwnerOnly);
        ADD_FAILURE() << "passwords written where others can replace them";
    } catch (const FileError& error) {
        EXPECT_EQ(error.path(), users);
        EXPECT_EQ(error.reason(), kSecretInOpenFolderReason);
    }
    EXPECT_TRUE(SecretRefusedInOpenFolder());
    // The refusal comes before any change: the old text stays and no temporary file is left.
    EXPECT_EQ(ReadBytes(users), "old\r\n");
    EXPECT_THAT(HiddenNames(base_ / "x"), IsEmpty());

    SetOpenFolderRules({true, [this](const fs::path& file) { warned_.push_back(file); }});
    WriteFileAtomically(users, "new\r\n", NewFileMode::OwnerOnly);
    EXPECT_EQ(ReadBytes(users), "new\r\n");
    // The refused attempt added no warning; the users file appears only once it was really
    // written.
    EXPECT_THAT(warned_, ElementsAre(vfs, users));
}

// The sticky bit keeps other users from renaming or deleting root's file, so even an OwnerOnly
// write goes ahead without being allowed in the rules.
TEST_F(AsRoot, RootsOwnFileInAStickyFolderNeedsNoWarning) {
    Folder(base_ / "tmp", 01777);
    WriteFileAtomically(base_ / "tmp" / "default.user", "new\r\n", NewFileMode::OwnerOnly);
    EXPECT_EQ(ReadBytes(base_ / "tmp" / "default.user"), "new\r\n");
    EXPECT_THAT(warned_, IsEmpty());
}

TEST_F(AsRoot, NamesPlantedWhereTheWriterPutsItsTemporaryFilesAreLeftAlone) {
    // Names a killed writer's temporary file would have: the writer clears its own, but
    // neither follows nor removes what another user put there.
    Folder(base_ / "x", 0777);
    // The three names follow the same pattern and differ in what they are: a link of another
    // user's, a file of another user's, and a file of the writer's own.
    const fs::path planted = base_ / "x" / ".default.user.tmp-abcdefgh";
    const fs::path foreign = base_ / "x" / ".default.user.tmp-12345678";
    const fs::path stale = base_ / "x" / ".default.user.tmp-zzzzzzzz";
    Link(planted, victim_, kNobody);
    WriteBytes(foreign, "theirs");
    ASSERT_EQ(::chown(foreign.c_str(), kNobody, kNobody), 0);
    WriteBytes(stale, "ours, left by a killed writer");
    // The folder is open to others, so the OwnerOnly write below needs this permission to get as
    // far as its temporary files. No warning callback is set.
    SetOpenFolderRules({true, {}});

    WriteFileAtomically(base_ / "x" / "default.user", "new\r\n", NewFileMode::OwnerOnly);
    EXPECT_EQ(ReadBytes(base_ / "x" / "default.user"), "new\r\n");
    EXPECT_EQ(ReadBytes(victim_), kVictimBytes);
    EXPECT_TRUE(fs::is_symlink(planted));
    EXPECT_EQ(ReadBytes(foreign), "theirs");
    // Only the leftover that belongs to the writing user is cleared away.
    EXPECT_FALSE(fs::exists(stale));
}

}  // namespace
}  // namespace ftpd::test
