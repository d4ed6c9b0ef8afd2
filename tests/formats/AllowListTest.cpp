/*
 * Checks which allow entries apply to a user, how adding and removing change the list and its file
 * together, and which address texts are accepted. Entries builds the list in memory; the add and
 * remove functions get that list and a path, so the tests compare the return value, the file's
 * bytes and the list.
 */
#include "formats/AllowList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "formats/FileError.h"
#include "formats/LineList.h"

namespace ftpd {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;
using ::testing::ElementsAre;

LineList Entries(std::initializer_list<const char*> lines) {
    LineList list;
    for (const char* line : lines) list.Append(line);
    return list;
}

TEST(AddressesOfUser, UserEntriesAndBareAddresses) {
    LineList allow = Entries({"alice@192.52.62.", "140.141.41.", "bob@10.0.0.1@x", "Alice@1.1.1.1",
                              "carol@", "nobody@9.9.9.9", "alice@192.52.62.x"});
    EXPECT_THAT(AddressesOfUser(allow, "alice"),
                ElementsAre("192.52.62.", "140.141.41.", "192.52.62.x"));
    EXPECT_THAT(AddressesOfUser(allow, "bob"), ElementsAre("140.141.41.", "10.0.0.1"));
    EXPECT_THAT(AddressesOfUser(allow, "carol"), ElementsAre("140.141.41.", ""));
    EXPECT_THAT(AddressesOfUser(allow, "dave"), ElementsAre("140.141.41."));
}

TEST(AllowAddresses, AddWritesOnlyWhenNew) {
    TempFolder folder;
    const auto file = folder / "a.allow";
    LineList allow = Entries({"140.141.41."});
    EXPECT_TRUE(AddAllowAddress(allow, "alice", "10.0.0.", file));
    EXPECT_EQ(ReadBytes(file), "140.141.41.\r\nalice@10.0.0.\r\n");

    // Foreign content stands in for the file, so any write by the second add would be visible.
    WriteBytes(file, "marker");
    EXPECT_FALSE(AddAllowAddress(allow, "alice", "10.0.0.", file));
    EXPECT_EQ(ReadBytes(file), "marker");  // not written
}

TEST(AllowAddresses, RemoveWritesEvenWhenNothingChanged) {
    TempFolder folder;
    const auto file = folder / "a.allow";
    LineList allow = Entries({"x@1", "140.141.41.", "alice@2"});
    // Returns false, yet the file, which did not exist before, now holds the whole list.
    EXPECT_FALSE(RemoveAllowAddress(allow, "alice", "140.141.41.", file));  // bare: never removed
    EXPECT_EQ(ReadBytes(file), "x@1\r\n140.141.41.\r\nalice@2\r\n");
    EXPECT_TRUE(RemoveAllowAddress(allow, "alice", "2", file));
    EXPECT_EQ(ReadBytes(file), "x@1\r\n140.141.41.\r\n");
}

TEST(AllowAddresses, FailedWriteLeavesTheListAsTheFile) {
    TempFolder folder;
    // The parent folder does not exist, so both writes fail. The list must then be as before, or
    // memory and file would disagree.
    const auto file = folder / "missing" / "a.allow";
    LineList allow = Entries({"alice@1", "bob@2"});
    EXPECT_THROW(AddAllowAddress(allow, "carol", "3", file), FileError);
    EXPECT_THROW(RemoveAllowAddress(allow, "alice", "1", file), FileError);
    EXPECT_THAT(allow.Lines(), ElementsAre("alice@1", "bob@2"));
}

TEST(DottedAddresses, FullAddressesAndLeadingParts) {
    // A leading part must end with a dot and have fewer than four numbers: 10. is allowed, 1.2.3
    // and 10.0.0.1. are not. Numbers go up to 255, and a four-digit one such as 0001 is refused.
    const struct {
        const char* text;
        bool quad;     // a server's own address
        bool allowed;  // what an allow entry may name
    } cases[] = {
        {"192.52.62.1", true, true}, {"0.0.0.0", true, true},   {"255.255.255.255", true, true},
        {"192.52.62.", false, true}, {"10.", false, true},      {"10.0.0.1.", false, false},
        {"256.1.1.1", false, false}, {"1.2.3", false, false},   {"1.2.3.4.5", false, false},
        {"1..2.3", false, false},    {".1.2.3", false, false},  {"0001.2.3.4", false, false},
        {"1.2.3.4 ", false, false},  {"1.2.3.x", false, false}, {"", false, false},
        {".", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsDottedQuad(c.text), c.quad) << '"' << c.text << '"';
        EXPECT_EQ(IsAllowedAddress(c.text), c.allowed) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace ftpd
