// The command line's streamed change of one mount line (VfsFileEdit) writes the bytes the
// editor writes for the same change: its sorted list of the file's lines, changed, written
// by the insertion rule. Files in the editor's order and in any other, in one run of the
// outside sort and in many.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "TempFolder.h"
#include "formats/LineList.h"
#include "lists/SortedList.h"
#include "models/UserManagerFiles.h"
#include "models/VfsFileEdit.h"

namespace ftpd {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// The editor's list of `file` with one line taken out and one put in, as Save writes it.
std::string ByEditor(const std::string& file, const std::optional<std::string>& removed,
                     const std::optional<std::string>& added) {
    PackedEntries lines;
    ReadPackedEntries(file, lines);
    SortedList list(SortedList::Repeats::Keep);
    list.AssignDistinct(std::move(lines));
    if (removed) list.Remove(*removed);
    if (added) list.Insert(*added);
    const std::string out = file + ".editor";
    WriteListBoxLines(list.entries(), out);
    return ReadBytes(out);
}

const char* const kA = "/srv/a|/a|u|g|754|r";
const char* const kB = "/srv/B|/b|u|g|754|r";
const char* const kb = "/srv/b|/b2|u|g|700|n";
const char* const kC = "/srv/c|/|default|default|754|r";
const char* const kD = "/srv/d|/d|u|g|754|r";

struct Shape {
    const char* name;
    std::string bytes;
};

std::string Lines(std::initializer_list<const char*> lines, const char* end = "\r\n") {
    std::string bytes;
    for (const char* line : lines) bytes += std::string(line) + end;
    return bytes;
}

std::string Many(int count, bool editorOrder) {
    // Names in no sorted order; the editor's order puts the least first, then the others
    // from the greatest down.
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back("/srv/m" + std::to_string((i * 7919) % 10007) + "|/m" + std::to_string(i) +
                        "|u|g|754|r");
    if (editorOrder) {
        std::sort(lines.begin(), lines.end(), SortedList::Less);
        std::reverse(lines.begin() + 1, lines.end());
    }
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

const Shape kShapes[] = {
    {"empty", ""},
    {"one", Lines({kC})},
    {"editor order", Lines({kA, kD, kC, kb, kB})},
    {"editor order, LF, no last end", Lines({kA, kD, kC, kb}, "\n") + kB},
    {"editor order, empty lines", "\r\n" + Lines({kA, kD}) + "\r\n\n" + Lines({kC, kb, kB})},
    {"by hand", Lines({kC, kB, kA, kD, kb})},
    {"repeats", Lines({kA, kD, kC, kC, kb, kB, kA})},
    {"many in editor order", Many(3000, true)},
    {"many by hand", Many(3000, false)},
};

struct Change {
    const char* name;
    std::optional<std::string> removed;
    std::optional<std::string> added;
};

const Change kChanges[] = {
    {"nothing", std::nullopt, std::nullopt},
    {"add least", std::nullopt, "/a|/x|u|g|754|r"},
    {"add greatest", std::nullopt, "/z|/x|u|g|754|r"},
    {"add between B and b", std::nullopt, "/srv/b|/b1|u|g|754|r"},
    {"delete least", kA, std::nullopt},
    {"delete second", kB, std::nullopt},
    {"delete greatest", kD, std::nullopt},
    {"update least to greatest", kA, "/z|/a|u|g|754|r"},
    {"update greatest to least", kD, "/a|/d|u|g|754|r"},
    {"update in place", kb, kb},
};

// The outside sort in one run, and in runs small enough that 3000 lines take many, merged
// two at a time over several levels, and three at a time with a last merge of fewer.
struct Space {
    const char* name;
    OutsideSortSpace space;
};

const Space kSpaces[] = {
    {"one run", {}},
    {"runs of 2 KiB merged by two", {2048, 2, TemporaryFolder()}},
    {"runs of 2 KiB merged by three", {2048, 3, TemporaryFolder()}},
};

TEST(VfsFileEdit, WritesWhatTheEditorWrites) {
    TempFolder folder;
    const std::string file = (folder.path() / "f.vfs").string();
    for (const Shape& shape : kShapes) {
        for (const Space& space : kSpaces) {
            for (const Change& change : kChanges) {
                SCOPED_TRACE(std::string(shape.name) + ", " + change.name + ", " + space.name);
                WriteBytes(file, shape.bytes);
                // Only lines the file holds are removed.
                std::optional<std::string> removed = change.removed;
                if (removed && shape.bytes.find(*removed + "\r") == std::string::npos &&
                    shape.bytes.find(*removed + "\n") == std::string::npos &&
                    !shape.bytes.ends_with(*removed))
                    removed.reset();
                const std::string expected = ByEditor(file, removed, change.added);
                VfsFileEdit edit(file, space.space);
                ASSERT_TRUE(edit.Survey("/b"));
                edit.Write(removed, change.added);
                EXPECT_EQ(ReadBytes(file), expected);
            }
        }
    }
}

TEST(VfsFileEdit, SelectsTheFirstLineOfTheSortedListForAVirtualPath) {
    TempFolder folder;
    const std::string file = (folder.path() / "f.vfs").string();
    // Two lines of /b: the list shows /srv/B first (letter case ignored, then upper first).
    WriteBytes(file, Lines({kC, "/srv/x|/b|u|g|754|r", kB, "/srv/b|/b|u|g|754|r", kA}));
    VfsFileEdit edit(file);
    ASSERT_TRUE(edit.Survey("/b", "/b"));
    EXPECT_EQ(edit.selected(), std::optional<std::string>(kB));
    EXPECT_TRUE(edit.OtherHolds());  // another /b: an update that keeps the path clashes

    VfsFileEdit none(file);
    ASSERT_TRUE(none.Survey("/none", "/a"));
    EXPECT_FALSE(none.Holds());
    EXPECT_TRUE(none.OtherHolds());
}

TEST(VfsFileEdit, LeavesAFileWithAnOverLongLineToTheEditor) {
    TempFolder folder;
    const std::string file = (folder.path() / "f.vfs").string();
    WriteBytes(file, Lines({kA}) + std::string(600, 'x') + "\r\n");
    VfsFileEdit edit(file);
    EXPECT_FALSE(edit.Survey("/a"));
}

}  // namespace
}  // namespace ftpd
