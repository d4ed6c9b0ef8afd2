#pragma once
// One entry of a line-list file changed as reading the file into a list (ReadLineList),
// one Remove, Insert or Append, and writing the list back (WriteLineList) would change it,
// without holding the list: a command that changes one record of a file of a million
// costs a few blocks of memory, not the file.
//
// The list's order is the file's first entry, then the others from the last to the
// second, each repeated entry at the place of its first appearance. So the file is read
// forwards to learn it (a fixed-size filter of the entries seen notes the few that may be
// repeats; only those are checked byte for byte, against the file) and backwards to write
// it, a block at a time. (A rename keeps its files' order instead: LineByLineRewrite.h
// says why.)
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/Descriptor.h"
#include "formats/FileIO.h"
#include "formats/LineList.h"

namespace ftpd {

class LineListRewrite {
public:
    // Bits of the filter: 2 MiB of them note a million entries with a few thousand false
    // alarms, each then checked against the file.
    static constexpr std::size_t kFilterBits = std::size_t{1} << 24;

    // Opens the file (as its readers do: a missing file holds no entries, anything but a
    // regular file is refused); throws FileError naming `path`. `filterBits`, a power of
    // two, is for tests that make every entry look repeated.
    explicit LineListRewrite(std::filesystem::path path, std::size_t filterBits = kFilterBits);

    // Reads the file once, in file order: every entry, repeats too, goes to `visit`, and
    // the distinct entries `isCandidate` accepts are kept (they must be few: the records
    // of one user, one allow entry). Call once, before anything below.
    void Survey(const std::function<bool(std::string_view)>& isCandidate,
                const std::function<void(std::string_view)>& visit = {});

    bool exists() const { return fd_.get() >= 0; }
    const std::optional<LongLine>& longLine() const { return longLine_; }
    std::size_t entryCount() const { return entries_; }
    // The first candidate in list order, as a search of the list would find it.
    std::optional<std::string_view> FirstCandidate() const;
    // Whether the file holds `entry`, which isCandidate accepts.
    bool HoldsCandidate(std::string_view entry) const;

    enum class Where { InsertionRule, End };
    struct Change {
        // A candidate the file holds, removed.
        std::optional<std::string> removed;
        // Added unless the list holds it then; it is one that isCandidate accepts.
        std::optional<std::string> added;
        Where where = Where::InsertionRule;
    };
    // Writes the changed list in place of the file (AtomicFileWriter: nothing is written
    // when the bytes stay the same). Throws LongLineError, before touching the file, when
    // the file has an over-long line; FileError naming the file for any other failure.
    void Write(const Change& change, NewFileMode mode = NewFileMode::Default);

private:
    struct Candidate {
        std::string bytes;
        std::size_t firstIndex;  // of its first appearance, counted from 0 in file order
    };
    // The entries noted as perhaps seen before: the first index of each distinct one.
    void FindFirstAppearances();
    [[noreturn]] void ThrowChanged() const;
    bool IsRepeat(std::string_view entry, std::size_t index) const;
    // Hands the entries after the first to `visit` from the last to the second, each with
    // its index; they begin at `from`.
    void ForEachEntryBackwards(std::uint64_t from,
                               const std::function<void(std::string_view, std::size_t)>& visit);

    std::filesystem::path path_;
    Descriptor fd_;
    std::uint64_t size_ = 0;
    std::size_t entries_ = 0;
    std::uint64_t firstEntryAt_ = 0;
    std::size_t firstEntrySize_ = 0;
    std::optional<LongLine> longLine_;
    std::vector<Candidate> candidates_;
    std::vector<std::uint64_t> maybeRepeated_;  // hashes, sorted
    // A bit for each of those hashes' top bits: most entries are no candidate, and this
    // tells so from one word that stays in the cache, where a search of the sorted hashes
    // took 40% of a rewrite of a million short lines.
    std::vector<std::uint64_t> repeatBits_;
    std::vector<std::uint64_t> quickBits_;  // the same for QuickKey, looked at first
    bool MaybeRepeated(std::uint64_t hash) const;
    std::vector<std::size_t> firstAppearances_;  // of those entries, sorted
    std::vector<std::size_t> repeats_;           // the entries that are repeats, sorted
    bool repeatsKept_ = true;                    // repeats_ holds them all
    std::size_t filterBits_;
    bool surveyed_ = false;
};

}  // namespace ftpd
