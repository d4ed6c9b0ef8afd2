// Readers take any bytes without crashing and keep every byte of what they keep.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <random>

#include "TempFolder.h"
#include "formats/AllowList.h"
#include "formats/FileError.h"
#include "formats/FileIO.h"
#include "formats/LineList.h"
#include "formats/MountLine.h"
#include "formats/ProfileFile.h"
#include "formats/UserRecord.h"

namespace ftpd {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;
using ::testing::ElementsAre;

const std::filesystem::path kFixtures = std::filesystem::path(FTPD_FIXTURES) / "formats";

// With no alphabet each byte value from 0 to 255 can come up, NUL and newline included. With one,
// a character listed twice is drawn twice as often, which lets a caller weight its separators. The
// generator comes in by reference, so successive calls go on with one sequence.
std::string RandomBytes(std::mt19937& random, std::size_t size, std::string_view alphabet = {}) {
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = alphabet.empty() ? static_cast<char>(random() % 256)
                             : alphabet[random() % alphabet.size()];
    }
    return bytes;
}

TEST(BadInput, Big5UsersFileKeepsItsBytes) {
    LineList users;
    ReadLineList(kFixtures / "big5.user", users);
    ASSERT_EQ(users.size(), 4u);
    // These bytes include ASCII values: 5C is a backslash here, and 69 and 54 in the name below
    // are letters. A reader that escapes, folds case or converts characters would change them.
    EXPECT_THAT(GroupNamesOf(users), ElementsAre("\xA5\x5C\xAF\xE0", "staff"));
    UserRecord first = ParseUserRecord(users[0]);
    EXPECT_EQ(first.name, "\xB1\x69\xA4\x54");
    EXPECT_EQ(first.note, "\xB3\xC6\xB5\xF9");
    EXPECT_EQ(FormatUserRecord(first), users[0]);
    EXPECT_EQ(ParseUserRecord(users[1]).note, "last line without end");  // A, D, C, B order
    // The length 6 is given because a plain C string would end at the NUL and lose "odd".
    EXPECT_EQ(ParseUserRecord(users[2]).name, std::string("\xFF\xFE\0odd", 6));

    // Written and read twice, a file in line-list order comes back byte for byte.
    TempFolder folder;
    WriteLineList(users, folder / "once.user");
    LineList again;
    ReadLineList(folder / "once.user", again);
    WriteLineList(again, folder / "twice.user");
    // The fixture's last line has no line end and the writer puts one there, hence the extra \r\n.
    EXPECT_EQ(ReadBytes(folder / "twice.user"), ReadBytes(kFixtures / "big5.user") + "\r\n");
}

// Builds the expected text from the lines a list accepts, then expects reading and writing to give
// the same bytes. The fixed seed makes a failing round repeatable.
TEST(BadInput, RandomLinesRoundTripThroughFiles) {
    std::mt19937 random(3);
    TempFolder folder;
    for (int round = 0; round < 20; ++round) {
        std::string file;
        LineList distinct;
        for (int i = 0; i < 200; ++i) {
            // Lengths run from 1 to 511, so no line is empty.
            std::string line = RandomBytes(random, 1 + random() % 511);
            // A newline inside would split the line in two on reading.
            for (char& c : line) c = c == '\n' ? 'n' : c;
            // A final \r would run into the \r\n added after it and could not be told from the
            // line end.
            if (line.back() == '\r') line.back() = 'r';
            // Append reports whether the line went in, so a line the list turns down is left out
            // of the expected text too.
            if (distinct.Append(line)) file += line + "\r\n";
        }
        WriteBytes(folder / "f", file);
        // The second pass reads what the first one wrote, so a change that shows up on rereading
        // is caught as well.
        for (int pass = 0; pass < 2; ++pass) {
            LineList list;
            ReadLineList(folder / "f", list);
            WriteLineList(list, folder / "f");
        }
        ASSERT_EQ(ReadBytes(folder / "f"), file) << "round " << round;
    }
}

TEST(BadInput, RecordAndMountReadersTakeAnyBytes) {
    std::mt19937 random(5);
    for (int i = 0; i < 3000; ++i) {
        // Mostly separators and digits, so that many fields and numbers appear.
        std::string line =
            i % 2 ? RandomBytes(random, random() % 600)
                  : RandomBytes(random, random() % 80, std::string("::||@@0123-+ r\0\xFF", 17));
        int fields = 0;
        UserRecord record = ParseUserRecord(line, &fields);
        std::string formatted = FormatUserRecord(record);
        // Without a ':' find gives npos and substr returns the whole line, so such a line is all
        // name.
        EXPECT_EQ(line.substr(0, line.find(':')), record.name);
        // The group is field 3 counting from 0, so a line needs four fields to have one; shorter
        // lines skip this check.
        if (fields >= 4) {
            std::string group;
            GetField(3, line, group, ':');
            EXPECT_EQ(record.group, group);
        }
        MountLine mount = ParseMountLine(line, &fields);
        EXPECT_EQ(line.substr(0, line.find('|')), mount.physicalPath);
        EXPECT_EQ(FormatMountLine(mount).size() >= 5, true);
        LineList allow;
        allow.Append(line);
        // Each address returned has to occur in the line as it stands, so the reader may not alter
        // or make up bytes.
        for (const std::string& address : AddressesOfUser(allow, record.name))
            EXPECT_NE(line.find(address), std::string::npos);
    }
}

TEST(BadInput, ProfileWriterKeepsEveryOtherByte) {
    std::mt19937 random(9);
    for (int i = 0; i < 500; ++i) {
        std::string text =
            RandomBytes(random, random() % 400,
                        i % 2 ? std::string_view() : std::string_view("[]=\r\n aK\xFF\0", 11));
        // The small alphabet has no 'N', so texts made from it cannot hold this section and the
        // writer has to append it.
        std::string updated = UpdateProfileText(text, "No Such Section", {{"K", "V"}});
        ASSERT_TRUE(updated.starts_with(text));
        std::string added = updated.substr(text.size());
        // A text that ends in mid-line gets a line break first, so that the header starts its own
        // line: "aK" becomes "aK\r\n[No Such Section]\r\nK=V\r\n". Empty text needs none.
        bool glued = !text.empty() && text.back() != '\n';
        EXPECT_EQ(added, std::string(glued ? "\r\n" : "") + "[No Such Section]\r\nK=V\r\n");
        // Section "a" and key "K" can be spelled from the small alphabet, so a match is possible
        // here.
        ReadProfileString(text, "a", "K");  // no crash on any bytes
        UpdateProfileText(text, "a", {{"K", "V"}});
    }
}

// A data file that is no regular file: refused by readers and writers at once (a pipe
// would block the reader for ever, a link to /dev/zero would never end), naming the file.
TEST(BadInput, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "folder.user");
    ASSERT_EQ(::mkfifo((folder / "pipe.user").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder / "zero.user");
    ::alarm(20);  // a reader that blocks ends the test instead of hanging it
    for (const char* name : {"folder.user", "pipe.user", "zero.user"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path path = folder / name;
        LineList lines;
        try {
            ReadLineList(path, lines);
            ADD_FAILURE() << "read";
        } catch (const FileError& error) {
            EXPECT_EQ(error.path(), path);
            EXPECT_EQ(error.operation(), FileError::Operation::Read);
        }
        // A missing file gives nullopt, but these exist and must raise an error.
        EXPECT_THROW(ReadWholeFile(path), FileError);
        lines.Append("bob:2::staff");
        EXPECT_THROW(WriteLineList(lines, path), FileError);
    }
    ::alarm(0);
    // A writer that renamed its new file over the target would have turned these into regular
    // files.
    EXPECT_TRUE(std::filesystem::is_directory(folder / "folder.user"));
    EXPECT_TRUE(std::filesystem::is_fifo(folder / "pipe.user"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "zero.user"));
}

}  // namespace
}  // namespace ftpd
