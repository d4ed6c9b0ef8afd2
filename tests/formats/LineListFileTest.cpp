/*
 * Checks reading list files into a LineList and writing them back, mostly through real files in a
 * temporary folder. Small inputs are compared with hand-written results. Large random ones are
 * compared with Expected and FirstLongLine, two plain readers that work on the whole text in
 * memory, and the small cases also check Expected itself. Lines longer than kMaxLineBytes tie the
 * two halves together: reading cuts them into pieces and records the first one in the list, and
 * writing refuses a list that carries such a record.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "TempFolder.h"
#include "formats/FileError.h"
#include "formats/LineList.h"

namespace ftpd {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// The list is taken by value, so a test gets back only the resulting lines, and the default
// argument starts from an empty list.
std::vector<std::string> ReadInto(const std::filesystem::path& file, LineList list = {}) {
    ReadLineList(file, list);
    return list.Lines();
}

// What the routine must do, written plainly: split at LF, drop one CR before it, cut
// pieces of 511 bytes, skip empty and repeated ones, insert after the first entry.
std::vector<std::string> Expected(std::string_view bytes) {
    // Pieces are gathered in file order first and put into list order at the end. The set decides
    // what counts as repeated, across the whole file and also between pieces of one long line.
    std::vector<std::string> arrival;
    std::set<std::string> seen;
    auto add = [&](std::string piece) {
        if (!piece.empty() && seen.insert(piece).second) arrival.push_back(std::move(piece));
    };
    while (!bytes.empty()) {
        std::size_t newline = bytes.find('\n');
        std::string_view line = bytes.substr(0, newline);
        // A CR is dropped only when an LF follows it. In "c\r" at the end of the file there is no
        // LF, so the CR stays part of the text.
        if (newline != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // A 600-byte line gives pieces at 0 and 511, of 511 and 89 bytes. An empty line never
        // enters the loop.
        for (std::size_t at = 0; at < line.size(); at += kMaxLineBytes)
            add(std::string(line.substr(at, kMaxLineBytes)));
        if (newline == std::string_view::npos) break;
        bytes.remove_prefix(newline + 1);
    }
    // Each new entry goes to index 1 and pushes earlier ones back, so everything after the first
    // ends up reversed: arrival A, B, C, D becomes A, D, C, B. The check for empty is needed
    // because begin() + 1 is not valid on an empty vector.
    if (!arrival.empty()) std::reverse(arrival.begin() + 1, arrival.end());
    return arrival;
}

// The first line over kMaxLineBytes, found plainly: number from 1 and length without its end.
std::optional<std::pair<std::size_t, std::size_t>> FirstLongLine(std::string_view bytes) {
    // The number counts lines of the file, so empty and repeated lines count even though they add
    // no entry.
    for (std::size_t number = 1; !bytes.empty(); ++number) {
        std::size_t newline = bytes.find('\n');
        std::string_view line = bytes.substr(0, newline);
        if (newline != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() > kMaxLineBytes) return std::pair(number, line.size());
        if (newline == std::string_view::npos) break;
        bytes.remove_prefix(newline + 1);
    }
    return std::nullopt;
}

// Turns the record into an optional pair, so that it can be compared directly with FirstLongLine;
// the file name in the record is left out here.
std::optional<std::pair<std::size_t, std::size_t>> Recorded(const LineList& list) {
    if (!list.longLine()) return std::nullopt;
    return std::pair(list.longLine()->lineNumber, list.longLine()->bytes);
}

// One small file: its bytes and the entries a new list must hold after reading it, in list order.
struct ReadCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> entries;
};

// The cases around 510 to 512 bytes pin down how the length limit and the line end meet. With 511
// bytes followed by CR and LF the CR belongs to the line end, so there is one piece. With 511
// bytes followed by a lone CR and "z", the CR is byte 512 and starts the second piece, "\rz".
TEST(ReadLineList, LineEndsPiecesAndSkippedLines) {
    const std::string a511(511, 'a');
    const std::string b89(89, 'b');
    const std::string c510(510, 'c');
    const ReadCase cases[] = {
        {"CR LF ends", "A\r\nB\r\nC\r\nD\r\n", {"A", "D", "C", "B"}},
        {"LF ends, no final end", "A\nB\nC\nD", {"A", "D", "C", "B"}},
        {"empty and repeated lines", "A\r\n\r\nB\r\nA\r\n\nB\r\nC\r\n", {"A", "C", "B"}},
        {"lone CR kept", "a\rb\r\nc\r", {"a\rb", "c\r"}},
        {"CR before CR LF kept", "x\r\r\n", {"x\r"}},
        {"only line ends", "\r\n\n\r\n", {}},
        {"empty file", "", {}},
        {"600-byte line", a511 + b89 + "\r\n", {a511, b89}},
        {"511-byte line", a511 + "\r\nz", {a511, "z"}},
        {"CR LF right after 510 bytes", c510 + "\r\nz", {c510, "z"}},
        {"lone CR as byte 512", a511 + "\rz\n", {a511, "\rz"}},
        {"repeated pieces of one line", a511 + a511 + "\n", {a511}},
        {"NUL bytes", std::string("a\0b\n\0\n", 6), {std::string("a\0b", 3), std::string(1, '\0')}},
        {"Big5 and invalid UTF-8",
         "\xA5\x5C\xB6\x7D\n\xFF\xFE\xC0\n",
         {"\xA5\x5C\xB6\x7D", "\xFF\xFE\xC0"}},
    };
    TempFolder folder;
    for (const ReadCase& c : cases) {
        WriteBytes(folder / "list", c.bytes);
        EXPECT_THAT(ReadInto(folder / "list"), ElementsAreArray(c.entries)) << c.name;
        // Running the plain reader on the same cases shows that it can serve as the yardstick for
        // the random files below.
        EXPECT_EQ(Expected(c.bytes), c.entries) << "reference reader: " << c.name;
    }
}

// A goes in after X, giving X, A, Y; then B gives X, B, A, Y. The file's own Y is skipped because
// the list already holds it, and the old Y keeps its place at the end.
TEST(ReadLineList, MergesIntoAListThatHoldsEntries) {
    TempFolder folder;
    WriteBytes(folder / "list", "A\r\nB\r\nY\r\n");
    LineList list;
    list.Append("X");
    list.Append("Y");
    ReadLineList(folder / "list", list);
    EXPECT_THAT(list.Lines(), ElementsAre("X", "B", "A", "Y"));
}

// A file that does not exist is read as if it had no lines: no exception, and the entries already
// held stay.
TEST(ReadLineList, MissingFileLeavesListUnchanged) {
    TempFolder folder;
    LineList list;
    list.Append("kept");
    ReadLineList(folder / "missing.user", list);
    EXPECT_THAT(list.Lines(), ElementsAre("kept"));
}

// Unlike a missing file, a path that exists but cannot be read as a file must raise an error
// carrying the operation, the path and the system's text for the cause.
TEST(ReadLineList, FolderIsAnErrorNamingThePath) {
    TempFolder folder;
    LineList list;
    try {
        ReadLineList(folder.path(), list);
        FAIL() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(error.operation(), FileError::Operation::Read);
        EXPECT_EQ(error.path(), folder.path());
        EXPECT_THAT(error.what(), HasSubstr(folder.path().string()));
        EXPECT_THAT(error.what(), HasSubstr("Is a directory"));
    }
}

// Several megabytes of random lines, so that lines, CR LF pairs and long lines fall
// across the boundaries of the blocks the file is read in.
TEST(ReadLineList, LargeFilesMatchThePlainReading) {
    std::mt19937 random(7);
    std::string bytes;
    while (bytes.size() < 5'000'000) {
        // About one line in eight may reach 2999 bytes, enough for several pieces; the others stay
        // below 120.
        std::size_t length = random() % 8 == 0 ? random() % 3000 : random() % 120;
        for (std::size_t i = 0; i < length; ++i) {
            char c = static_cast<char>(random() % 256);
            // A random LF would end the line early, so it is replaced. A random CR is kept, which
            // gives lone CRs and now and then a CR just before the real line end.
            bytes += c == '\n' ? 'n' : c;
        }
        bytes += random() % 2 ? "\r\n" : "\n";
    }
    bytes += std::string(2000, 'q');  // no final line end
    TempFolder folder;
    WriteBytes(folder / "big", bytes);
    EXPECT_EQ(ReadInto(folder / "big"), Expected(bytes));

    LineList list;
    ReadLineList(folder / "big", list);
    EXPECT_EQ(Recorded(list), FirstLongLine(bytes));

    // The first over-long line crossing the reader's 4 MiB blocks, at several offsets.
    for (std::size_t before : {1U, 300U, 511U, 512U, 1000U}) {
        std::string crossing;
        std::size_t lines = 0;
        // Filler lines are at most 5 bytes ("999s" and LF), so the loop stops with the long line
        // starting 6 to 10 bytes more than `before` ahead of the 4 MiB mark. For 300 that is 306
        // to 310 bytes ahead.
        while (crossing.size() + 10 < (std::size_t{4} << 20) - before) {
            crossing += std::to_string(lines % 1000) + "s\n";
            ++lines;
        }
        crossing += std::string(1000, 'L') + "\r\nend\r\n";
        WriteBytes(folder / "crossing", crossing);
        LineList crossed;
        ReadLineList(folder / "crossing", crossed);
        EXPECT_EQ(Recorded(crossed), FirstLongLine(crossing)) << before;
        // The filler repeats after 1000 different lines, so most of it adds no entry, yet the
        // recorded number must still count each line. This fixed pair also checks FirstLongLine.
        EXPECT_EQ(Recorded(crossed), std::pair(lines + 1, std::size_t{1000})) << before;
    }
}

TEST(ReadLineList, TenMegabyteLineBecomesPieces) {
    std::mt19937 random(11);
    std::string bytes(10 * 1024 * 1024, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random() % 256);
        // Removing both line end characters keeps the 10 MiB as one single line: 20520 pieces of
        // 511 bytes and a last one of 40.
        if (c == '\n' || c == '\r') c = 'x';
    }
    TempFolder folder;
    WriteBytes(folder / "line", bytes);
    std::vector<std::string> entries = ReadInto(folder / "line");
    ASSERT_EQ(entries, Expected(bytes));
    std::size_t total = 0;
    for (const auto& entry : entries) total += entry.size();
    EXPECT_EQ(total, bytes.size());  // random pieces never repeat: every byte is kept
}

// The file is written in list order, so reading and writing back does not restore the original
// order: A, B, C, D comes out as A, D, C, B.
TEST(WriteLineList, WritesListOrderWithCrLf) {
    TempFolder folder;
    WriteBytes(folder / "list", "A\nB\nC\nD\n");
    LineList list;
    ReadLineList(folder / "list", list);
    WriteLineList(list, folder / "list");
    EXPECT_EQ(ReadBytes(folder / "list"), "A\r\nD\r\nC\r\nB\r\n");

    LineList odd;
    odd.Append(std::string("\xA5\x5C\0\xFF", 4));
    odd.Append("a\rb");
    WriteLineList(odd, folder / "odd");
    EXPECT_EQ(ReadBytes(folder / "odd"), std::string("\xA5\x5C\0\xFF\r\na\rb\r\n", 11));
    // This round trip keeps the order only because there are two entries; with a third, reading
    // would reverse those after the first.
    EXPECT_EQ(ReadInto(folder / "odd"), odd.Lines());
}

// The recorded length leaves out the line end but includes a CR that is not part of it: 511 bytes
// followed by CR, CR, LF count as 512. In the second case the empty line counts, so the long line
// is number 3.
TEST(ReadLineList, RecordsTheFirstOverLongLine) {
    TempFolder folder;
    const struct {
        std::string bytes;
        std::optional<std::pair<std::size_t, std::size_t>> recorded;
    } cases[] = {
        {"a\r\n" + std::string(511, 'x') + "\r\nb\r\n", std::nullopt},  // 511 fits
        {"a\r\n\r\n" + std::string(512, 'x') + "\r\n", std::pair(3, 512)},
        {std::string(600, 'y') + "\n" + std::string(700, 'z'), std::pair(1, 600)},
        {"a\n" + std::string(625, 'v'), std::pair(2, 625)},             // no final line end
        {"a\n" + std::string(511, 'w') + "\r\r\n", std::pair(2, 512)},  // a lone CR counts
    };
    for (const auto& c : cases) {
        WriteBytes(folder / "f", c.bytes);
        LineList list;
        ReadLineList(folder / "f", list);
        EXPECT_EQ(Recorded(list), c.recorded) << c.bytes.size();
        if (c.recorded) {
            EXPECT_EQ(list.longLine()->file, (folder / "f").string());
        }
    }

    // Merging a second file keeps the first record; Clear forgets it.
    WriteBytes(folder / "one", "a\n" + std::string(520, 'a'));
    WriteBytes(folder / "two", std::string(530, 'b'));
    LineList merged;
    ReadLineList(folder / "one", merged);
    ReadLineList(folder / "two", merged);
    EXPECT_EQ(Recorded(merged), std::pair(std::size_t{2}, std::size_t{520}));
    merged.Clear();
    EXPECT_FALSE(merged.longLine());
}

// The 625-byte line is held as pieces of 511 and 114 bytes, and writing them would turn one line
// of the file into two.
TEST(WriteLineList, AListHoldingPiecesIsNeverWritten) {
    TempFolder folder;
    const std::string original = "head\r\n" + std::string(625, 'p') + "\r\ntail\r\n";
    WriteBytes(folder / "a.vfs", original);
    LineList list;
    ReadLineList(folder / "a.vfs", list);
    // Changing the list after reading must not lose the record, or the next write would go
    // through.
    list.Insert("new|/new|default|default|754|r");
    const LineList copy = list;  // copies carry the record
    LineList moved = LineList(list);
    for (const LineList* each : std::initializer_list<const LineList*>{&list, &copy, &moved}) {
        for (const auto& target : {folder / "a.vfs", folder / "other.vfs"}) {
            try {
                WriteLineList(*each, target);
                ADD_FAILURE() << "written: " << target;
            } catch (const LongLineError& error) {
                EXPECT_EQ(error.longLine().lineNumber, 2u);
                EXPECT_EQ(error.longLine().bytes, 625u);
                // The path in the error is the file that was to be written, while the line number
                // and length describe the file that was read.
                EXPECT_EQ(error.path(), target);
                EXPECT_THAT(error.what(), HasSubstr("line 2 is 625 bytes long"));
            }
        }
    }
    // The refusal must come before the target is touched: the existing file keeps its bytes and
    // the new one is not even created.
    EXPECT_EQ(ReadBytes(folder / "a.vfs"), original);
    EXPECT_FALSE(std::filesystem::exists(folder / "other.vfs"));
}

// WriteListBoxLines must give the same bytes as filling a list and writing that. For a, a, b, b,
// b, c both write a, c, b: the repeats vanish and the rest after the first is reversed.
TEST(WriteListBoxLines, WritesWhatTheListBoxLinesWouldGiveTheList) {
    // Sorted list boxes, as the editor holds them: repeats side by side, the first text
    // repeated, an empty text, one item, none.
    const std::vector<std::vector<std::string_view>> boxes = {
        {"a", "b", "c", "d"}, {"a", "a", "b", "b", "b", "c"}, {"", "", "x", "y"}, {"only"}, {},
    };
    TempFolder folder;
    for (const auto& items : boxes) {
        LineList list;
        CollectListBoxLines(items, list);
        WriteLineList(list, folder.File("expected.vfs"));
        WriteListBoxLines(items, folder.File("written.vfs"));
        EXPECT_EQ(ReadBytes(folder.File("written.vfs")), ReadBytes(folder.File("expected.vfs")))
            << items.size() << " items";
    }
}

// An empty list still writes: an existing file is emptied and a missing one is created, so old
// lines cannot come back at the next read.
TEST(WriteLineList, EmptyListLeavesZeroBytes) {
    TempFolder folder;
    WriteBytes(folder / "old", "something\r\n");
    WriteLineList(LineList(), folder / "old");
    WriteLineList(LineList(), folder / "new");
    EXPECT_EQ(ReadBytes(folder / "old"), "");
    EXPECT_TRUE(std::filesystem::exists(folder / "new"));
    EXPECT_EQ(std::filesystem::file_size(folder / "new"), 0u);
}

}  // namespace
}  // namespace ftpd
