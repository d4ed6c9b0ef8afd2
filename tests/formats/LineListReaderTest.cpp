// The one line-list reader: every way of taking a file's lines (entries or lines as they
// stand; one reused block, kept blocks, bytes in memory) gives the same lines at the same
// offsets, wherever the blocks happen to end.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "formats/Descriptor.h"
#include "formats/FileError.h"
#include "formats/LineListReader.h"

namespace ftpd::test {
namespace {

struct Entry {
    std::string text;
    std::uint64_t offset;
    bool operator==(const Entry&) const = default;
};

struct Line {
    std::string text;
    std::string end;
    std::size_t number;
    std::uint64_t offset;
    bool operator==(const Line&) const = default;
};

// A long line as "file:number:bytes", "none" when there is none.
std::string Shown(const std::optional<LongLine>& line) {
    if (!line) return "none";
    return line->file + ":" + std::to_string(line->lineNumber) + ":" + std::to_string(line->bytes);
}

// The rules written out the slow way: a line ends at LF, with the CR before it; a last
// line without an end keeps its CR.
std::vector<Line> ExpectedLines(const std::string& bytes) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t newline = bytes.find('\n', start);
        if (newline == std::string::npos) {
            lines.push_back({bytes.substr(start), "", lines.size() + 1, start});
            break;
        }
        const bool cr = newline > start && bytes[newline - 1] == '\r';
        const std::size_t end = cr ? newline - 1 : newline;
        lines.push_back(
            {bytes.substr(start, end - start), cr ? "\r\n" : "\n", lines.size() + 1, start});
        start = newline + 1;
    }
    return lines;
}

// Entries: no empty ones, a long line as pieces of kMaxLineBytes; the first long line noted.
std::vector<Entry> ExpectedEntries(const std::string& bytes, std::optional<LongLine>& longLine) {
    std::vector<Entry> entries;
    longLine.reset();
    for (const Line& line : ExpectedLines(bytes)) {
        if (line.text.size() > kMaxLineBytes && !longLine)
            longLine = LongLine{"f.user", line.number, line.text.size()};
        for (std::size_t at = 0; at < line.text.size(); at += kMaxLineBytes)
            entries.push_back({line.text.substr(at, kMaxLineBytes), line.offset + at});
    }
    return entries;
}

// Lines of every kind, of every length around the piece size and the block sizes, so that
// block ends fall inside texts, between a CR and its LF, and inside long lines.
std::string MixedFile(unsigned seed, std::size_t lines) {
    std::mt19937 random(seed);
    const std::size_t lengths[] = {0, 1, 5, 40, 511, 512, 513, 1023, 1024, 1025, 3000, 5000};
    std::string bytes;
    for (std::size_t i = 0; i < lines; ++i) {
        const std::size_t length =
            random() % 4 == 0 ? lengths[random() % std::size(lengths)] : random() % 90;
        for (std::size_t k = 0; k < length; ++k)
            bytes += random() % 40 == 0 ? '\r' : static_cast<char>('a' + random() % 26);
        const auto end = random() % 3;
        bytes += end == 0 ? "\n" : "\r\n";
    }
    return bytes;
}

class LineListReader : public ::testing::TestWithParam<std::string> {};

TEST_P(LineListReader, EveryWayGivesTheSameEntriesAtTheirOffsets) {
    const std::string& bytes = GetParam();
    std::optional<LongLine> expectedLong;
    const std::vector<Entry> expected = ExpectedEntries(bytes, expectedLong);
    TempFolder folder;
    folder.Write("f.user", bytes);
    const std::string path = "f.user";
    const Descriptor fd(::open(folder.File("f.user").c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_GE(fd.get(), 0);

    for (const std::size_t blockLimit : {std::size_t{4096}, std::size_t{1} << 20}) {
        std::vector<Entry> got;
        const auto longLine =
            ReadEntriesAt(fd.get(), path, blockLimit, [&](std::string_view e, std::uint64_t at) {
                got.push_back({std::string(e), at});
            });
        EXPECT_EQ(got, expected) << "reused block of at most " << blockLimit;
        EXPECT_EQ(Shown(longLine), Shown(expectedLong));
    }
    {
        // Kept blocks far smaller than the file: the unfinished line moves to each new one.
        std::vector<std::unique_ptr<char[]>> kept;
        const auto newBlock = [&kept](std::size_t size) {
            kept.push_back(std::make_unique<char[]>(size));
            return kept.back().get();
        };
        KeptBlocks<decltype(newBlock)> blocks(bytes.size(), 64, 2048, newBlock);
        std::vector<std::string_view> views;
        std::vector<Entry> got;
        auto visit = [&](std::string_view e, std::uint64_t at) {
            views.push_back(e);
            got.push_back({std::string(e), at});
        };
        EntrySink<decltype(visit)> cutter(path, visit);
        RewindForReading(fd.get(), path);
        ReadLines(fd.get(), path, blocks, cutter);
        EXPECT_EQ(got, expected) << "kept blocks";
        EXPECT_EQ(Shown(cutter.longLine()), Shown(expectedLong));
        // The entries still view into the blocks kept, unchanged.
        ASSERT_EQ(views.size(), expected.size());
        for (std::size_t i = 0; i < views.size(); ++i) EXPECT_EQ(views[i], expected[i].text);
    }
    std::vector<Entry> inMemory;
    EXPECT_EQ(Shown(CutEntries(bytes, path,
                               [&](std::string_view e, std::uint64_t at) {
                                   inMemory.push_back({std::string(e), at});
                               })),
              Shown(expectedLong));
    EXPECT_EQ(inMemory, expected) << "in memory";

    // In parts held by the caller: the whole lines of the first half, then of the rest
    // with the unfinished line carried over, then the last line without an end.
    std::vector<std::string> inParts;
    auto add = [&inParts](std::string_view e) { inParts.emplace_back(e); };
    EntryCutter cutter(path);
    const std::size_t half = bytes.size() / 2;
    const std::size_t unfinished = cutter.Lines(std::string_view(bytes).substr(0, half), 0, add);
    const std::string_view rest = std::string_view(bytes).substr(unfinished);
    const std::size_t last = cutter.Lines(rest, half - unfinished, add);
    if (last < rest.size()) cutter.Line(rest.substr(last), add);
    std::vector<std::string> expectedTexts;
    for (const Entry& e : expected) expectedTexts.push_back(e.text);
    EXPECT_EQ(inParts, expectedTexts) << "in parts";
    EXPECT_EQ(Shown(cutter.longLine()), Shown(expectedLong));
}

TEST_P(LineListReader, LinesAsTheyStandKeepEndsEmptyLinesAndNumbers) {
    const std::string& bytes = GetParam();
    const std::vector<Line> expected = ExpectedLines(bytes);
    TempFolder folder;
    folder.Write("f.vfs", bytes);
    const Descriptor fd(::open(folder.File("f.vfs").c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_GE(fd.get(), 0);
    const auto collect = [](std::vector<Line>& into) {
        return [&into](const FileLine& l) {
            into.push_back({std::string(l.text), std::string(l.end), l.number, l.offset});
        };
    };
    std::vector<Line> fromFile;
    ReadRawLinesAt(fd.get(), "f.vfs", 4096, collect(fromFile));
    EXPECT_EQ(fromFile, expected);
    std::vector<Line> inMemory;
    CutRawLines(bytes, collect(inMemory));
    EXPECT_EQ(inMemory, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, LineListReader,
    ::testing::Values(std::string(), std::string("\r\n\n"), std::string("a\r\nb"),
                      std::string("last\r"), std::string("a\r\r\nb\rc\n"),
                      // A CR LF split by the first block's end, and a long line without one.
                      std::string(4095, 'x') + "\r\n" + std::string(700, 'y'),
                      std::string(2000, 'z') + "\r", MixedFile(1, 2000), MixedFile(2, 2000),
                      MixedFile(3, 600)));

// A read that fails names the file and stops the reader.
TEST(LineListReaderErrors, AFailedReadNamesTheFile) {
    TempFolder folder;
    const Descriptor dir(::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_GE(dir.get(), 0);
    try {
        ReadEntriesAt(dir.get(), "users.user", 4096, [](std::string_view, std::uint64_t) {});
        FAIL() << "read a folder";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find("users.user"), std::string::npos) << error.what();
    }
    // A missing file (no descriptor) has no lines.
    int lines = 0;
    ReadRawLinesAt(-1, "gone.vfs", 4096, [&lines](const FileLine&) { ++lines; });
    EXPECT_FALSE(ReadEntriesAt(-1, "gone.user", 4096,
                               [&lines](std::string_view, std::uint64_t) { ++lines; }));
    EXPECT_EQ(lines, 0);
}

}  // namespace
}  // namespace ftpd::test
