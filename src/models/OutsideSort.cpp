#include "models/OutsideSort.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <utility>

#include "formats/EntryScan.h"
#include "formats/FileError.h"
#include "formats/LineList.h"
#include "lists/SortedList.h"

namespace ftpd {
namespace {

// Room for the longest entry with its CR, and its line end: a run's reader holds a line
// whole, and the unfinished line of a block never needs more.
constexpr std::size_t kLineRoom = 2 * (kMaxLineBytes + 2);
// Reads for a run are no smaller than this; a run ends when less room is left.
constexpr std::size_t kLeastRead = 1024;
constexpr std::size_t kOutBytes = std::size_t{64} << 10;
// What each run read back by the last merges is read through.
constexpr std::size_t kInputBytes = std::size_t{128} << 10;

[[noreturn]] void FailSortFile(const std::string& file, const std::filesystem::path& folder,
                               const char* reason, int error) {
    throw FileError(FileError::Operation::Write, file,
                    FileError::Pattern{reason, folder.string() + ": " + std::strerror(error)});
}

// One run read back line by line through its share of the merge's memory; each line ends
// with '\n', which no entry holds.
class RunInput {
public:
    RunInput(int fd, char* buffer, std::size_t size) : fd_(fd), buffer_(buffer), size_(size) {}

    // Reads the next line into current(); false at the run's end, or with `error` set when
    // a read failed.
    bool Next(int& error) {
        for (;;) {
            const void* end = std::memchr(buffer_ + begin_, '\n', end_ - begin_);
            if (end != nullptr) {
                const auto size =
                    static_cast<std::size_t>(static_cast<const char*>(end) - (buffer_ + begin_));
                current_ = {buffer_ + begin_, size};
                begin_ += size + 1;
                return true;
            }
            std::memmove(buffer_, buffer_ + begin_, end_ - begin_);
            end_ -= begin_;
            begin_ = 0;
            if (end_ == size_) {  // no line of a run is that long: it is damaged
                error = EOVERFLOW;
                return false;
            }
            ssize_t n = 0;
            do {
                n = ::read(fd_, buffer_ + end_, size_ - end_);
            } while (n < 0 && errno == EINTR);
            if (n < 0) error = errno;
            // A run ends with a line end; bytes after the last are none of its lines.
            if (n <= 0) return false;
            end_ += static_cast<std::size_t>(n);
        }
    }
    std::string_view current() const { return current_; }

private:
    int fd_;
    char* buffer_;
    std::size_t size_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::string_view current_;
};

// The greatest current line of several runs, by a tree of losers: each line handed on
// costs one comparison per level of the tree, not the two of a heap.
class Tournament {
public:
    Tournament(std::vector<RunInput>& inputs, std::vector<bool>& done)
        : inputs_(inputs), done_(done), losers_(inputs.size()) {
        losers_[0] = Build(1);
    }
    std::size_t winner() const { return losers_[0]; }
    // After the winner's input moved on.
    void Replay() {
        const std::size_t k = losers_.size();
        std::size_t winner = losers_[0];
        for (std::size_t node = (winner + k) / 2; node > 0; node /= 2)
            if (Beats(losers_[node], winner)) std::swap(losers_[node], winner);
        losers_[0] = winner;
    }

private:
    // Inputs are the leaves k..2k-1 of a tree whose node n has the children 2n and 2n+1.
    std::size_t Build(std::size_t node) {
        const std::size_t k = losers_.size();
        if (node >= k) return node - k;
        const std::size_t a = Build(2 * node);
        const std::size_t b = Build(2 * node + 1);
        if (Beats(a, b)) {
            losers_[node] = b;
            return a;
        }
        losers_[node] = a;
        return b;
    }
    bool Beats(std::size_t a, std::size_t b) const {
        if (done_[a]) return false;
        if (done_[b]) return true;
        return SortedList::Less(inputs_[b].current(), inputs_[a].current());
    }

    std::vector<RunInput>& inputs_;
    std::vector<bool>& done_;
    std::vector<std::size_t> losers_;
};

}  // namespace

OutsideSort::OutsideSort(std::string file, OutsideSortSpace space)
    : file_(std::move(file)), space_(std::move(space)) {
    space_.fanIn = std::max<std::size_t>(space_.fanIn, 2);
    slotCount_ = std::max<std::size_t>(space_.memoryBytes / 5 / sizeof(EntrySlot), 1024);
    const std::size_t slotBytes = slotCount_ * sizeof(EntrySlot);
    // Every merge gives each of its runs a line's room at least, past an unfinished line.
    textBytes_ =
        std::max(space_.memoryBytes > slotBytes ? space_.memoryBytes - slotBytes : 0, LeastText());
    out_ = MakeLargeArray<char>(kOutBytes);
}

std::size_t OutsideSort::LeastText() const { return (space_.fanIn + 1) * kLineRoom; }

std::size_t OutsideSort::ReadSome(int fd, std::size_t filled, std::size_t want) {
    for (;;) {
        const ssize_t n = ::read(fd, text_.get() + filled, want);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) throw FileError(FileError::Operation::Read, file_, errno);
    }
}

std::size_t OutsideSort::ReadRuns(int fd) {
    if (::lseek(fd, 0, SEEK_SET) != 0) throw FileError(FileError::Operation::Read, file_, errno);
    // A file of up to half a block is read into a block of its size (with room for the
    // read that finds its end), sorted there and handed on from there: its entries, their
    // places and the buffer of the file written then take no more than a run does.
    struct stat status {};
    bool whole = false;
    if (::fstat(fd, &status) == 0 && status.st_size >= 0) {
        const auto size = static_cast<std::uint64_t>(status.st_size) + kLeastRead + 1;
        whole = size <= textBytes_ / 2;
        if (whole) textBytes_ = std::max(static_cast<std::size_t>(size), LeastText());
    }
    text_ = MakeLargeArray<char>(textBytes_);
    slots_.reserve(slotCount_);
    char* const block = text_.get();
    EntryCutter cutter(file_);
    std::size_t count = 0;
    const auto visit = [&](std::string_view entry) {
        const auto begin = static_cast<std::uint64_t>(entry.data() - block);
        slots_.push_back({begin, begin + entry.size()});
        ++count;
    };
    // The block holds the run's entries, then the unfinished line from `tail` on. A read
    // gives at most a new entry for every two bytes, so it is kept to the places left.
    std::size_t tail = 0;
    std::size_t filled = 0;
    for (;;) {
        const std::size_t places = slotCount_ - std::min(slotCount_, slots_.size() + 2);
        const std::size_t want = std::min(textBytes_ - filled, 2 * places);
        if (want < kLeastRead) {
            EndRun(block);
            std::memmove(block, block + tail, filled - tail);
            filled -= tail;
            tail = 0;
            if (filled > kLineRoom / 2) {
                throw FileError(FileError::Operation::Read, file_, kChangedWhileReadReason);
            }
            Cascade(block + kLineRoom / 2, textBytes_ - kLineRoom / 2);
            continue;
        }
        const std::size_t n = ReadSome(fd, filled, want);
        if (n == 0) {
            if (filled > tail) cutter.Line(std::string_view(block + tail, filled - tail), visit);
            inMemory_ = whole && levels_.empty();
            if (inMemory_) {
                SortRun(block);
                return count;
            }
            EndRun(block);
            break;
        }
        const std::size_t from = filled - tail;
        filled += n;
        tail += cutter.Lines(std::string_view(block + tail, filled - tail), from, visit);
    }
    slots_ = GrowingArray<EntrySlot>();
    return count;
}

OutsideSort::Run OutsideSort::NewRun() {
    Run run;
    run.fd = MakeAnonymousFile(space_.folder);
    if (run.fd.get() < 0) FailSortFile(file_, space_.folder, kSortFileNotMadeReason, errno);
    return run;
}

void OutsideSort::WriteOut(Run& run, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(run.fd.get(), bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) FailSortFile(file_, space_.folder, kSortFileNotWrittenReason, errno);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void OutsideSort::Put(Run& run, std::string_view line) {
    if (outUsed_ + line.size() + 1 > kOutBytes) Flush(run);
    std::memcpy(out_.get() + outUsed_, line.data(), line.size());
    out_[outUsed_ + line.size()] = '\n';
    outUsed_ += line.size() + 1;
}

void OutsideSort::Flush(Run& run) {
    WriteOut(run, {out_.get(), outUsed_});
    outUsed_ = 0;
}

std::string_view OutsideSort::EntryAt(const char* bytes, std::size_t slot) const {
    return {bytes + slots_[slot].first, slots_[slot].second - slots_[slot].first};
}

// Sorts the entries of the block; the file's least two are among the least two of its runs.
void OutsideSort::SortRun(const char* bytes) {
    if (slots_.empty()) return;
    SortEntrySlots(bytes, textBytes_, slots_.data(), slots_.data() + slots_.size());
    OfferLeast(EntryAt(bytes, 0));
    for (std::size_t i = 1; i < slots_.size(); ++i) {
        if (EntryAt(bytes, i) != EntryAt(bytes, 0)) {
            OfferLeast(EntryAt(bytes, i));
            break;
        }
    }
}

// Hands the sorted entries of the block on, the greatest first, each once.
void OutsideSort::EachOfRun(const char* bytes,
                            const std::function<void(std::string_view)>& visit) const {
    std::string_view previous;
    for (std::size_t i = slots_.size(); i-- > 0;) {
        const std::string_view line = EntryAt(bytes, i);
        if (i + 1 < slots_.size() && line == previous) continue;
        previous = line;
        visit(line);
    }
}

// Sorts the entries of the block and writes them as a run.
void OutsideSort::EndRun(const char* bytes) {
    if (slots_.empty()) return;
    SortRun(bytes);
    Run run = NewRun();
    EachOfRun(bytes, [&](std::string_view line) { Put(run, line); });
    Flush(run);
    slots_.clear();
    if (levels_.empty()) levels_.emplace_back();
    levels_[0].push_back(std::move(run));
}

void OutsideSort::OfferLeast(std::string_view entry) {
    if (least_ && entry == *least_) return;
    if (!least_ || SortedList::Less(entry, *least_)) {
        secondLeast_ = std::move(least_);
        least_ = std::string(entry);
    } else if (!secondLeast_ || SortedList::Less(entry, *secondLeast_)) {
        secondLeast_ = std::string(entry);
    }
}

// Merges every level that has fanIn runs into one run of the next.
void OutsideSort::Cascade(char* space, std::size_t size) {
    for (std::size_t level = 0; level < levels_.size(); ++level) {
        if (levels_[level].size() < space_.fanIn) break;
        Run merged = MergeIntoRun(std::move(levels_[level]), space, size);
        levels_[level].clear();
        if (level + 1 == levels_.size()) levels_.emplace_back();
        levels_[level + 1].push_back(std::move(merged));
    }
}

OutsideSort::Run OutsideSort::MergeIntoRun(std::vector<Run> runs, char* space, std::size_t size) {
    Run merged = NewRun();
    Merge(runs, space, size, [&](std::string_view line) { Put(merged, line); });
    Flush(merged);
    return merged;  // the runs merged are closed here
}

void OutsideSort::Merge(std::vector<Run>& runs, char* space, std::size_t size,
                        const std::function<void(std::string_view)>& emit) {
    if (runs.empty()) return;
    const std::size_t each = size / runs.size();
    std::vector<RunInput> inputs;
    inputs.reserve(runs.size());
    std::vector<bool> done(runs.size());
    int error = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (::lseek(runs[i].fd.get(), 0, SEEK_SET) != 0) error = errno;
        inputs.emplace_back(runs[i].fd.get(), space + i * each, each);
        done[i] = !inputs[i].Next(error);
    }
    if (error != 0) FailSortFile(file_, space_.folder, kSortFileNotReadReason, error);
    Tournament tournament(inputs, done);
    std::string previous;
    bool any = false;
    while (!done[tournament.winner()]) {
        RunInput& input = inputs[tournament.winner()];
        const std::string_view line = input.current();
        // Runs may share an entry: the file held it more than once.
        if (!any || line != previous) {
            emit(line);
            previous.assign(line);
            any = true;
        }
        done[tournament.winner()] = !input.Next(error);
        if (error != 0) FailSortFile(file_, space_.folder, kSortFileNotReadReason, error);
        tournament.Replay();
    }
}

void OutsideSort::Descending(const std::function<void(std::string_view)>& visit) {
    if (inMemory_) {
        inMemory_ = false;
        EachOfRun(text_.get(), visit);
        slots_ = GrowingArray<EntrySlot>();
        text_.reset();
        return;
    }
    // The smallest runs first, so that a merge ahead of the last one rereads the least.
    std::vector<Run> runs;
    for (std::vector<Run>& level : levels_)
        std::move(level.begin(), level.end(), std::back_inserter(runs));
    levels_.clear();
    // The runs' block is not needed any more; reading them back takes less where it can.
    const std::size_t size =
        std::min(textBytes_, std::min(runs.size(), space_.fanIn) * kInputBytes);
    text_.reset();
    text_ = MakeLargeArray<char>(size);
    textBytes_ = size;
    while (runs.size() > space_.fanIn) {
        const auto some =
            static_cast<std::ptrdiff_t>(std::min(space_.fanIn, runs.size() - space_.fanIn + 1));
        std::vector<Run> first(std::make_move_iterator(runs.begin()),
                               std::make_move_iterator(runs.begin() + some));
        runs.erase(runs.begin(), runs.begin() + some);
        runs.push_back(MergeIntoRun(std::move(first), text_.get(), textBytes_));
    }
    Merge(runs, text_.get(), textBytes_, visit);
}

}  // namespace ftpd
