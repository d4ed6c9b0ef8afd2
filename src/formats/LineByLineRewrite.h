#pragma once
// A file rewritten line by line in file order, each line with its own line end, streamed:
// the few lines a rename changes are changed and every other byte is copied, in one block
// of memory whatever the file's size. The file read is kept open, so that the old bytes
// can be put back after a later step of the same command failed.
//
// Why not LineListRewrite, as a record's change: a rename (or the removal of a deleted
// user's addresses) changes or drops a user's lines across files that no dialog is
// changing, so each file keeps its order and line ends and only those lines differ. A
// record's change is the dialog's, and writes what the dialog writes: the line-list order,
// CR LF ends.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "formats/Descriptor.h"
#include "formats/FileIO.h"
#include "formats/LineListReader.h"

namespace ftpd {

// Hands every line of the file at `path` to `visit` as it stands (empty ones too, with its
// end and number), in file order, read in blocks. A missing file has no lines. Throws
// FileError naming the file.
void ForEachLineOfFile(const std::filesystem::path& path,
                       const std::function<void(const FileLine& line)>& visit);

class LineByLineRewrite {
public:
    // The new text of a line (its line end stays), an empty text to drop the line, or
    // nullopt to keep it as it is.
    using Change = std::function<std::optional<std::string>(std::string_view line)>;
    // Whether a line kept as it is could equal a changed one. A changed line equal to an
    // earlier line is dropped (the readers take it once); only such lines are remembered.
    using MayEqual = std::function<bool(std::string_view line)>;

    // Opens the file as its readers do (a missing file has no lines); throws FileError.
    LineByLineRewrite(std::filesystem::path path, Change change, MayEqual mayEqualChanged);
    ~LineByLineRewrite();

    struct Survey {
        int changed = 0;  // lines the change touched, the dropped ones too
        // The first changed line that would be over kMaxLineBytes: its number (from 1) and
        // its new size.
        std::optional<std::pair<int, std::size_t>> tooLong;
    };
    // Reads the file once without writing.
    Survey Count();
    // Writes the new contents beside the file (AtomicFileWriter); Commit puts them in place.
    void Prepare(NewFileMode mode);
    void Commit();
    // After Commit: writes the bytes the file held before.
    void PutBack();

    const std::filesystem::path& path() const { return path_; }

private:
    template <class Sink>
    Survey Run(Sink&& sink);

    std::filesystem::path path_;
    Descriptor fd_;
    Change change_;
    MayEqual mayEqual_;
    std::unique_ptr<AtomicFileWriter> writer_;
};

}  // namespace ftpd
