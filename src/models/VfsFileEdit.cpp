#include "models/VfsFileEdit.h"

#include <utility>

#include "formats/EntryScan.h"
#include "formats/FileError.h"
#include "formats/FileIO.h"
#include "formats/GetField.h"
#include "lists/SortedList.h"

namespace ftpd {
namespace {

std::string_view VirtualPathOf(std::string_view line) {
    std::string_view field;  // a line without the field has an empty one
    GetField(1, line, field, '|');
    return field;
}

}  // namespace

VfsFileEdit::VfsFileEdit(std::string vfsFile, OutsideSortSpace sortSpace)
    : path_(std::move(vfsFile)), sortSpace_(std::move(sortSpace)) {}

bool VfsFileEdit::Survey(std::string_view virtualPath,
                         std::optional<std::string_view> otherVirtualPath) {
    virtualPath_ = virtualPath;
    if (otherVirtualPath) otherVirtualPath_ = std::string(*otherVirtualPath);
    otherIsSame_ = otherVirtualPath_ && *otherVirtualPath_ == virtualPath_;
    std::string previous;
    try {
        fd_ = Descriptor(OpenRegularForReading(path_));
        const std::optional<LongLine> longLine =
            ScanOpenFileEntries(fd_.get(), path_, [&](std::string_view e) {
                // From the second line on, each is before the one above it in the sorted list;
                // a repeat is not, so a file with repeats is sorted like one written by hand.
                if (ordered_) {
                    if (entries_ >= 2 && !SortedList::Less(e, previous)) {
                        ordered_ = false;
                    } else {
                        previous.assign(e);
                    }
                }
                if (entries_ == 0) first_ = e;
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
    // The first line is the least of them all; the last, of an ordered file, the next least.
    if (ordered_ && entries_ >= 2 && !SortedList::Less(first_, previous)) ordered_ = false;
    last_ = std::move(previous);
    return true;
}

void VfsFileEdit::Write(const std::optional<std::string>& removed,
                        const std::optional<std::string>& added) {
    // A file in another order is sorted first; its runs tell its least two lines.
    std::optional<OutsideSort> sort;
    std::optional<std::string_view> least;
    std::optional<std::string_view> secondLeast;
    if (ordered_) {
        if (entries_ > 0) least = first_;
        if (entries_ > 1) secondLeast = last_;
    } else {
        sort.emplace(path_, sortSpace_);
        if (sort->ReadRuns(fd_.get()) != entries_)
            throw FileError(FileError::Operation::Read, path_, kChangedWhileReadReason);
        least = sort->least();
        secondLeast = sort->secondLeast();
    }
    // The changed list's first line: the least line, or the new one when it sorts before
    // it; with the least gone, the next least may be it.
    std::optional<std::string_view> head;
    const auto consider = [&head](std::string_view line) {
        if (!head || SortedList::Less(line, *head)) head = line;
    };
    const bool leastRemoved = least && removed && *removed == *least;
    if (least && !leastRemoved) consider(*least);
    if (leastRemoved && secondLeast) consider(*secondLeast);
    if (added) consider(*added);

    AtomicFileWriter writer(path_, NewFileMode::Default);
    const auto put = [&writer](std::string_view line) {
        writer.Write(line);
        writer.Write("\r\n");
    };
    if (head) put(*head);
    // The rest from the greatest down, the new line put in before the first one below it.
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
    if (sort) {
        sort->Descending(next);
    } else {
        // The file's lines from its second are the greatest down; its first is the least.
        std::size_t seen = 0;
        ScanOpenFileEntries(fd_.get(), path_, [&](std::string_view e) {
            if (seen++ > 0) next(e);
        });
        if (seen != entries_)
            throw FileError(FileError::Operation::Read, path_, kChangedWhileReadReason);
        if (entries_ > 0) next(first_);
    }
    if (pending && *pending != *head) put(*pending);
    writer.Commit();
}

}  // namespace ftpd
