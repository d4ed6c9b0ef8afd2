// vfs access reads the mount lines once as they stand in the file; the answer must be the
// one DecideAccess gives from the list the readers build, whatever the file's repeats
// and ties.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempFolder.h"
#include "cli/VfsAccess.h"
#include "formats/EntryScan.h"
#include "formats/LineList.h"

namespace ftpd::cli {
namespace {

// Asks for user ann of group g about 9 files at 7 paths each, 63 comparisons. One answer comes
// from the finished LineList, the other from lines fed singly to the decider. No expected result
// is written down; the list's answer is the measure.
TEST(AccessDeciderTest, StreamedAnswerIsTheListsAnswer) {
    // Lines tie when their virtual paths are equal or differ only in a final slash, like /pub and
    // /pub/. Different owners and digits on tied lines make it visible which line was chosen.
    const std::vector<std::pair<const char*, std::string>> files = {
        {"the head ties a later line", "/a|/pub|ann|g|700|r\r\n/b|/pub/|bob|g|777|r\r\n"},
        {"two later lines tie",
         "/r|/|x|y|754|r\r\n/a|/pub|ann|g|700|r\r\n/b|/pub/|bob|g|777|n\r\n/c|/pub|c|g|111|r\r\n"},
        {"a tied line repeated after another",
         "/r|/|x|y|754|r\r\n/a|/pub|ann|g|700|r\r\n/b|/pub|bob|g|777|r\r\n/a|/pub|ann|g|700|r\r\n"},
        {"the head repeated", "/a|/pub|ann|g|700|r\n/b|/pub|bob|g|777|r\n/a|/pub|ann|g|700|r\n"},
        {"deeper beats longer text", "/r|/|x|y|754|r\n/d|/pub/in|d|g|750|n\n/e|/pubx|e|g|7|r\n"},
        {"odd lines", "\r\nno fields\r\n|relative|a|b|777|r\r\n/p|/pub|a|g|7x4|r\r\n/q|"},
        {"a long line", "/r|/|x|y|754|r\r\n/l|/pub/" + std::string(600, 'l') + "|a|g|777|r\r\n"},
        {"nothing covers", "/p|/other|a|g|777|r\r\n"},
        {"empty", ""},
    };
    // /pubx/y shares its first letters with /pub without lying below it, and the long path lies
    // below the mount point of the 600-letter line.
    const std::vector<std::string> paths = {"/", "/pub", "/pub/", "/pub/in/f", "/pubx/y",
                                            "/pub/" + std::string(600, 'l') + "/f", "/none"};
    test::TempFolder folder;
    for (const auto& [name, bytes] : files) {
        folder.Write("t.vfs", bytes);
        LineList lines;
        ReadLineList(folder.File("t.vfs"), lines);
        for (const std::string& path : paths) {
            // The path is cut to 20 characters so the long one does not flood a failure message.
            SCOPED_TRACE(std::string(name) + " at " + path.substr(0, 20));
            const VfsAccessAnswer listed = DecideAccess(lines, "ann", "g", path);
            // A decider is built for one user, group and path and collects lines until Finish(),
            // so each path needs a new one and a new scan.
            AccessDecider decider("ann", "g", path);
            ScanFileEntries(folder.File("t.vfs"), [&](std::string_view l) { decider.Take(l); });
            const VfsAccessAnswer streamed = decider.Finish();
            EXPECT_EQ(streamed.path, listed.path);
            EXPECT_EQ(streamed.line, listed.line);
            EXPECT_EQ(streamed.basis, listed.basis);
            EXPECT_EQ(streamed.userClass, listed.userClass);
            EXPECT_EQ(streamed.granted.read, listed.granted.read);
            EXPECT_EQ(streamed.granted.write, listed.granted.write);
            EXPECT_EQ(streamed.granted.remove, listed.granted.remove);
        }
    }
}

}  // namespace
}  // namespace ftpd::cli
