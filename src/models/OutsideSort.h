#pragma once
// The entries of a file sorted as the editor's list sorts them (SortedList::Less), each
// distinct entry once, handed on from the greatest down, for a file of any size in a
// fixed amount of memory. A file of up to half a block is sorted in memory. A bigger one is
// sorted in runs of one block each, written to unnamed temporary files (AnonymousFile.h)
// and merged. Whenever `fanIn` runs of one size wait, they are merged into one run of the
// next size, so a file of n blocks keeps fewer than fanIn * log(n) / log(fanIn) runs open,
// and the last merge reads at most fanIn.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/AnonymousFile.h"
#include "formats/Descriptor.h"
#include "lists/LargeMemory.h"
#include "lists/EntryViews.h"

namespace ftpd {

// Why a sort's FileError failed; %1 is the folder of the runs and the system's reason.
inline constexpr const char* kSortFileNotMadeReason =
    "no temporary file to sort its lines in could be made (%1)";
inline constexpr const char* kSortFileNotWrittenReason =
    "a temporary file to sort its lines in could not be written (%1)";
inline constexpr const char* kSortFileNotReadReason =
    "a temporary file its lines were sorted in could not be read (%1)";
// A file read twice under its lock gave other entries the second time.
inline constexpr const char* kChangedWhileReadReason =
    "it changed while it was read, though its lock was held";

struct OutsideSortSpace {
    // The memory of a run: its entries' bytes and, a fifth of it, their places. Reading
    // the runs back takes the same memory; writing them a small buffer besides.
    std::size_t memoryBytes = std::size_t{5} << 19;
    // Runs merged at once.
    std::size_t fanIn = 16;
    // Where the runs are kept.
    std::filesystem::path folder = TemporaryFolder();
};

class OutsideSort {
public:
    // `file` is the file whose entries are sorted, named by every FileError.
    explicit OutsideSort(std::string file, OutsideSortSpace space = {});
    OutsideSort(const OutsideSort&) = delete;
    OutsideSort& operator=(const OutsideSort&) = delete;

    // Reads the entries of the file open at `fd` from its start, by the readers' rules
    // (EntryScan.h), into sorted runs, and returns how many there were. The file holds no
    // line over kMaxLineBytes (the caller has looked): a line that does not fit in a run
    // means that the file changed, a FileError.
    std::size_t ReadRuns(int fd);

    // The least entry read and the least of the others, known once the runs are read.
    std::optional<std::string_view> least() const { return least_; }
    std::optional<std::string_view> secondLeast() const { return secondLeast_; }

    // Hands every distinct entry read to `visit`, the greatest first. Once.
    void Descending(const std::function<void(std::string_view)>& visit);

private:
    struct Run {
        Descriptor fd{-1};
    };
    std::size_t ReadSome(int fd, std::size_t filled, std::size_t want);
    std::size_t LeastText() const;
    std::string_view EntryAt(const char* bytes, std::size_t slot) const;
    void SortRun(const char* bytes);
    void EachOfRun(const char* bytes, const std::function<void(std::string_view)>& visit) const;
    void EndRun(const char* bytes);
    void OfferLeast(std::string_view entry);
    void Cascade(char* space, std::size_t size);
    Run MergeIntoRun(std::vector<Run> runs, char* space, std::size_t size);
    void Merge(std::vector<Run>& runs, char* space, std::size_t size,
               const std::function<void(std::string_view)>& emit);
    Run NewRun();
    void WriteOut(Run& run, std::string_view bytes);
    // Appends `line` and its line end to the run being written, through out_.
    void Put(Run& run, std::string_view line);
    void Flush(Run& run);

    std::string file_;
    OutsideSortSpace space_;
    std::size_t textBytes_;  // of the block
    std::size_t slotCount_;  // places of a run at most
    LargeArray<char> text_;
    GrowingArray<EntrySlot> slots_;
    LargeArray<char> out_;  // the buffer the run being written goes through
    std::size_t outUsed_ = 0;
    // levels_[k] holds runs merged k times, fewer than fanIn of them.
    std::vector<std::vector<Run>> levels_;
    bool inMemory_ = false;  // the block held it all: its entries are sorted where they are
    std::optional<std::string> least_;
    std::optional<std::string> secondLeast_;
};

}  // namespace ftpd
