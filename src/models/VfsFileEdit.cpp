#include "models/VfsFileEdit.h"

#include <utility>

#include "formats/EntryScan.h"
#include "formats/FileError.h"
#include "formats/FileIO.h"
#include "formats/GetField.h"
#include "models/SortedList.h"

namespace ftpd {
namespace {

std::string_view VirtualPathOf(std::string_view line) {
    std::string_view field;  // a line without the field has an empty one
    GetField(1, line, field, '|');
    return field;
}

}  // namespace

VfsFileEdit::VfsFileEdit(std::string vfsFile) : path_(std::move(vfsFile)) {}

bool VfsFileEdit::Survey(std::string_view virtualPath,
                         std::optional<std::string_view> otherVirtualPath) {
    virtualPath_ = virtualPath;
    if (otherVirtualPath) otherVirtualPath_ = std::string(*otherVirtualPath);
    otherIsSame_ = otherVirtualPath_ && *otherVirtualPath_ == virtualPath_;
    bool ordered = true;
    std::string previous;
    try {
        const std::optional<LongLine> longLine = ScanFileEntries(path_, [&](std::string_view e) {
            // From the second line on, each is before the one above it in the sorted list;
            // a repeat is not, so a file with repeats is left to the editor too.
            if (entries_ >= 2 && !SortedList::Less(e, previous)) ordered = false;
            if (entries_ == 0) first_ = e;
            previous = e;
            ++entries_;
            const std::string_view path = VirtualPathOf(e);
            if (path == virtualPath_ && (!selected_ || SortedList::Less(e, *selected_)))
                selected_ = std::string(e);
            if (otherVirtualPath_ && path == *otherVirtualPath_) ++otherCount_;
        });
        if (longLine) return false;
    } catch (const FileError&) {
        return false;
    }
    last_ = std::move(previous);
    // The first line is the least of them all.
    if (entries_ >= 2 && !SortedList::Less(first_, last_)) ordered = false;
    return ordered;
}

void VfsFileEdit::Write(const std::optional<std::string>& removed,
                        const std::optional<std::string>& added) {
    const bool firstRemoved = entries_ > 0 && removed && *removed == first_;
    // The changed list's first line: the old first, or the new line when it sorts before
    // it; with the old first gone, the old second (the file's last) may be it.
    std::optional<std::string_view> head;
    const auto consider = [&head](std::string_view line) {
        if (!head || SortedList::Less(line, *head)) head = line;
    };
    if (entries_ > 0 && !firstRemoved) consider(first_);
    if (firstRemoved && entries_ >= 2) consider(last_);
    if (added) consider(*added);

    AtomicFileWriter writer(path_, NewFileMode::Default);
    const auto put = [&writer](std::string_view line) {
        writer.Write(line);
        writer.Write("\r\n");
    };
    if (head) put(*head);
    // The rest come from the greatest down: the file's lines from its second, then its
    // first, with the new line put in before the first one below it.
    std::optional<std::string_view> pending;
    if (added) pending = *added;
    const auto next = [&](std::string_view line) {
        if (removed && line == *removed) return;
        if (pending && SortedList::Less(line, *pending)) {
            if (*pending != *head) put(*pending);
            pending.reset();
        }
        if (line != *head) put(line);
    };
    std::size_t seen = 0;
    ScanFileEntries(path_, [&](std::string_view e) {
        if (seen++ > 0) next(e);
    });
    if (seen != entries_) {
        throw FileError(FileError::Operation::Read, path_,
                        "it changed while it was read, though its lock was held");
    }
    if (entries_ > 0) next(first_);
    if (pending && *pending != *head) put(*pending);
    writer.Commit();
}

}  // namespace ftpd
