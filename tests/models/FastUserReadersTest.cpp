// The readers that scan a users file once without building the list (ListedUsers for a
// listing, LookUpUser for one user) against the dialog's own list-building path, on files
// where they could part: line ends, missing last line end, empty lines and names, a name
// that begins another, names alike but for letter case, repeated names and records, and
// lines longer than the reader takes whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "formats/UserRecord.h"
#include "models/ListedUsers.h"
#include "models/UserManagerFiles.h"
#include "models/UserManagerModel.h"
#include "models/WizardState.h"

namespace ftpd {
namespace {

struct TrickyFile {
    const char* name;
    std::string bytes;
};

std::vector<TrickyFile> TrickyFiles() {
    const std::string longNote(600, 'n');
    return {
        {"CR LF ends", "ann:1:p:staff:1:0:0:0:0:0:0:0::eng\r\nbob:2:p:web:0:0:0:0:0:0:0:0::\r\n"},
        {"LF ends, no last end", "carl:3:p:g1:1\nann:0:p:g2:0\nbo:x:p:g3"},
        {"empty lines and an empty name",
         "\r\n\r\nann:1:p:staff\r\n\n:2:p:nobody\r\n\r\nzed:2:p:z\r\n\r\n"},
        {"a name that begins another", "anna:1:p:a\r\nann:2:p:b\r\nan:3:p:c\r\nannabel:0:p:d\r\n"},
        {"letter case", "Ann:1:p:A\r\nann:2:p:a\r\nANN:3:p:AA\r\nbob:1:p:b\r\nBob:0:p:B\r\n"},
        {"the first record's name again later",
         "ann:1:p:first\r\nbob:2:p:b\r\nann:3:p:later\r\nann:0:p:last\r\n"},
        {"a later name repeated, a record repeated",
         "zed:1:p:z\r\nann:1:p:one\r\nann:2:p:two\r\nann:1:p:one\r\nbob:3:p:b\r\n"},
        {"few fields, no separator", "ann\r\nbob:\r\ncarl:9\r\ndave:2:p\r\neve:2:p:g:0\r\n"},
        {"long lines", "ann:1:p:g:1:0:0:0:0:0:0:0:" + longNote + ":eng\r\n" + longNote +
                           "\r\nbob:2:p:h\r\n" + std::string(1100, 'x') + ":1:p:q\r\n"},
        {"empty file", ""},
    };
}

// What the list-building path shows for each user of the box.
std::vector<UserRecordSummary> DialogRows(WizardState& state, UserManagerModel& model,
                                          std::vector<std::string>& keep) {
    model.Initialise();
    std::vector<UserRecordSummary> rows;
    keep.clear();
    keep.reserve(model.users().size());
    for (std::string_view name : model.users().entries()) {
        const auto at = FindUserLine(state.userLines, name);
        keep.emplace_back(state.userLines[*at]);
    }
    for (const std::string& line : keep) rows.push_back(SummariseUserRecord(line));
    return rows;
}

TEST(FastUserReadersTest, ListingAgreesWithTheDialogsList) {
    test::TempFolder folder;
    for (const TrickyFile& file : TrickyFiles()) {
        SCOPED_TRACE(file.name);
        folder.Write("t.user", file.bytes);
        WizardState state;
        state.userFilePath = folder.File("t.user");
        UserManagerModel model(state);
        std::vector<std::string> keep;
        const std::vector<UserRecordSummary> expected = DialogRows(state, model, keep);

        const ListedUsers listed(folder.File("t.user"));
        ASSERT_EQ(listed.size(), expected.size());
        for (std::size_t row = 0; row < expected.size(); ++row) {
            SCOPED_TRACE(std::string(expected[row].name));
            EXPECT_EQ(listed[row].name, expected[row].name);
            EXPECT_EQ(listed[row].group, expected[row].group);
            EXPECT_EQ(listed[row].level, expected[row].level);
            EXPECT_EQ(listed[row].accountAllowed, expected[row].accountAllowed);
        }
        EXPECT_EQ(listed.longLine().has_value(), state.userLines.longLine().has_value());
    }
}

// A file big enough to be spread into buckets, and the buckets again, before sorting:
// names of a few letters, alike but for case, some repeated, many sharing a prefix as
// long as the first sort key (eight bytes), or longer than both keys.
TEST(FastUserReadersTest, BigListingAgreesWithTheDialogsList) {
    std::string bytes;
    std::uint32_t seed = 25;
    const std::string letters = "aAbB_zZ0";
    const char* const prefixes[] = {"commonprefix_commonprefix_", "Eightbyt", ""};
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1103515245u + 12345u;
        std::string name = prefixes[(seed >> 8) % 3];
        for (std::uint32_t k = 0, n = 1 + (seed >> 16) % 20; k < n; ++k) {
            seed = seed * 1103515245u + 12345u;
            name += letters[(seed >> 12) % letters.size()];
        }
        bytes += name + ":" + std::to_string(i % 5) + ":p:g" + std::to_string(i) + ":" +
                 std::to_string(i % 2) + "\r\n";
    }
    test::TempFolder folder;
    folder.Write("t.user", bytes);
    WizardState state;
    state.userFilePath = folder.File("t.user");
    UserManagerModel model(state);
    std::vector<std::string> keep;
    const std::vector<UserRecordSummary> expected = DialogRows(state, model, keep);
    const ListedUsers listed(folder.File("t.user"));
    ASSERT_EQ(listed.size(), expected.size());
    for (std::size_t row = 0; row < expected.size(); ++row) {
        ASSERT_EQ(listed[row].name, expected[row].name) << row;
        EXPECT_EQ(listed[row].group, expected[row].group) << row;
        EXPECT_EQ(listed[row].level, expected[row].level) << row;
    }
}

// Showing one user by a look-up that keeps only the record's group shows what the dialog
// shows after selecting that user in its full list, a record without a group field too.
TEST(FastUserReadersTest, LookUpShowsWhatTheDialogShows) {
    test::TempFolder folder;
    for (const TrickyFile& file : TrickyFiles()) {
        folder.Write("t.user", file.bytes);
        folder.Write("t.allow", "ann@10.0.0.1\r\n10.1.1.\r\nannabel@10.0.0.2\r\nAnn@10.0.0.3");
        WizardState full;
        full.userFilePath = folder.File("t.user");
        full.allowFilePath = folder.File("t.allow");
        UserManagerModel dialog(full);
        dialog.Initialise();
        const std::vector<std::string> names = Texts(dialog.users());
        for (const std::string& name : names) {
            SCOPED_TRACE(std::string(file.name) + ": " + name);
            dialog.ShowSelectedUser(dialog.users().Find(name));
            WizardState one;
            one.userFilePath = full.userFilePath;
            one.allowFilePath = full.allowFilePath;
            UserManagerModel command(one);
            command.OpenToShow(name);
            EXPECT_EQ(command.CurrentForm(), dialog.CurrentForm());
            EXPECT_EQ(Texts(command.addresses()), Texts(dialog.addresses()));
        }
    }
}

}  // namespace
}  // namespace ftpd
