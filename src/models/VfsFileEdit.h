#pragma once
// One mount line of a virtual file system file added, changed or deleted as the editor in
// file mode would do it (read the file into its sorted list, one command, Save), without
// holding the file: the command costs a block of memory, not the file.
//
// The editor writes its sorted list by the insertion rule: the first line, then the others
// from the last to the second. A file it wrote is therefore in that order already, and the
// changed list is that file with one line taken out or put in at its place, the new first
// line moved to the front: one pass forwards. A file in any other order (written by hand,
// with repeats) is sorted outside memory: sorted runs of a block each in a temporary file,
// merged (OutsideSort.h). A file with an over-long line is left to the editor's model, which
// refuses it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "formats/Descriptor.h"
#include "formats/MountLine.h"
#include "models/OutsideSort.h"

namespace ftpd {

class VfsFileEdit {
public:
    // `sortSpace` is for tests that make a small file take several runs and merges.
    explicit VfsFileEdit(std::string vfsFile, OutsideSortSpace sortSpace = {});

    // Reads the file once, noting the lines of `virtualPath` and `otherVirtualPath`.
    // False when the file holds an over-long line or cannot be read: nothing is said then,
    // the editor's model does the change and tells.
    bool Survey(std::string_view virtualPath,
                std::optional<std::string_view> otherVirtualPath = std::nullopt);

    // The line the editor selects for the virtual path: the first of its sorted list.
    const std::optional<std::string>& selected() const { return selected_; }
    // Whether a line other than the selected one has `otherVirtualPath`.
    bool OtherHolds() const { return otherCount_ > (otherIsSame_ && selected_ ? 1 : 0); }
    // Whether any line has `virtualPath`.
    bool Holds() const { return selected_.has_value(); }

    // Writes the list with `removed` (a line of the file) taken out and `added` (a line
    // it does not hold) put in; nothing is written when the bytes stay the same. Throws
    // FileError naming the file.
    void Write(const std::optional<std::string>& removed, const std::optional<std::string>& added);

private:
    std::string path_;
    Descriptor fd_{-1};
    OutsideSortSpace sortSpace_;
    std::string virtualPath_;
    std::optional<std::string> otherVirtualPath_;
    std::optional<std::string> selected_;
    std::size_t otherCount_ = 0;
    bool otherIsSame_ = false;
    std::size_t entries_ = 0;
    std::string first_;    // the file's first line, the list's first
    std::string last_;     // its last, the list's second when the file is ordered
    bool ordered_ = true;  // in the order the editor writes
};

}  // namespace ftpd
