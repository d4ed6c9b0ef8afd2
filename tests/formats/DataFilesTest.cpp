/*
 * Checks which folder entries a wildcard search returns and in what order, by filling a temporary
 * folder with matches and near misses and comparing bare names.
 */
#include "formats/DataFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TempFolder.h"

namespace ftpd {
namespace {

using test::TempFolder;
using test::WriteBytes;
using ::testing::ElementsAre;

std::vector<std::string> Names(const std::vector<std::filesystem::path>& files) {
    std::vector<std::string> names;
    for (const auto& file : files) names.push_back(file.filename());
    return names;
}

TEST(FindDataFiles, RegularFilesOfThePatternSortedByName) {
    TempFolder folder;
    for (const char* name :
         {"b.user", "a.user", "B.user", "c.USER", "x.user.bak", ".hidden.user", "z.allow"})
        WriteBytes(folder / name, "");
    std::filesystem::create_directory(folder / "dir.user");
    std::filesystem::create_symlink("a.user", folder / "link.user");
    // Left out of the result because its target does not exist, while link.user counts as the
    // regular file it leads to.
    std::filesystem::create_symlink("nowhere", folder / "dangling.user");

    // Names sort by byte value: '.' is 0x2E, 'B' 0x42 and 'a' 0x61. Matching minds case, so c.USER
    // is left out.
    EXPECT_THAT(Names(FindDataFiles(folder.path(), "*.user")),
                ElementsAre(".hidden.user", "B.user", "a.user", "b.user", "link.user"));
    EXPECT_THAT(Names(FindDataFiles(folder.path(), "?.allow")), ElementsAre("z.allow"));
    EXPECT_EQ(FindDataFiles(folder.path(), "*.user").front(), folder / ".hidden.user");
    EXPECT_TRUE(FindDataFiles(folder / "missing", "*.user").empty());
}

}  // namespace
}  // namespace ftpd
