#include "formats/LineListRewrite.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

#include "formats/FileError.h"
#include "formats/FileIO.h"
#include "formats/LineListReader.h"

namespace ftpd {
namespace {

// Blocks of this size are read forwards and backwards: big enough that a read costs little
// beside the scan, small enough to keep the command's memory near that of a small one.
constexpr std::size_t kBlock = std::size_t{256} << 10;
constexpr int kRepeatBits = 20;  // 128 KiB of bits
// The repeats found are kept by index up to this many (512 KiB), so that the backward pass
// hashes no entry again: that saved a tenth of a rewrite of a file of long lines. A file
// of more repeats is told them by hash instead, in the same memory.
constexpr std::size_t kKeptRepeats = std::size_t{1} << 16;

// Sixteen bytes a step in two lanes that do not wait for each other (twice as fast as one
// lane on records of a few hundred bytes); the filter needs spread bits, not a strong hash,
// for a false alarm costs only a check against the file.
std::uint64_t HashOf(std::string_view entry) {
    constexpr std::uint64_t kOne = 0x9E3779B97F4A7C15ULL;
    constexpr std::uint64_t kTwo = 0xC2B2AE3D27D4EB4FULL;
    std::uint64_t a = entry.size() * kOne;
    std::uint64_t b = ~a;
    const char* p = entry.data();
    std::size_t left = entry.size();
    for (; left >= 16; p += 16, left -= 16) {
        std::uint64_t one = 0;
        std::uint64_t two = 0;
        std::memcpy(&one, p, 8);
        std::memcpy(&two, p + 8, 8);
        a = std::rotl((a ^ one) * kOne, 29);
        b = std::rotl((b ^ two) * kTwo, 31);
    }
    std::uint64_t one = 0;
    std::uint64_t two = 0;
    std::memcpy(&one, p, std::min<std::size_t>(left, 8));
    if (left > 8) std::memcpy(&two, p + 8, left - 8);
    std::uint64_t h = ((a ^ one) * kOne) ^ std::rotl((b ^ two) * kTwo, 23);
    h ^= h >> 31;
    h *= 0x94D049BB133111EBULL;
    return h ^ (h >> 29);
}

// A key of an entry's length and two of its words, a few instructions to make: the second
// forward pass hashes only the entries whose key a possible repeat has, which saved it most
// of its hashing on records of a few hundred bytes.
std::uint64_t QuickKey(std::string_view entry) {
    std::uint64_t first = 0;
    std::uint64_t middle = 0;
    const std::size_t size = entry.size();
    std::memcpy(&first, entry.data(), std::min<std::size_t>(size, 8));
    if (size > 8) std::memcpy(&middle, entry.data() + size / 2, std::min<std::size_t>(size - size / 2, 8));
    const std::uint64_t h = (first ^ (size * 0x9E3779B97F4A7C15ULL)) * 0xBF58476D1CE4E5B9ULL ^
                            middle * 0x94D049BB133111EBULL;
    return h ^ (h >> 32);
}

constexpr int kQuickBits = 18;  // 32 KiB of bits

std::size_t QuickBit(std::string_view entry) {
    return static_cast<std::size_t>(QuickKey(entry)) & ((std::size_t{1} << kQuickBits) - 1);
}

[[noreturn]] void ThrowRead(const std::filesystem::path& path, int error) {
    throw FileError(FileError::Operation::Read, path, error);
}

// The last '\n' before `end`, or npos; memrchr, for a backward search byte by byte took
// a sixth of a rewrite.
std::size_t LastLineEnd(std::string_view bytes, std::size_t end) {
    const void* found = ::memrchr(bytes.data(), '\n', end);
    return found == nullptr ? std::string_view::npos
                            : static_cast<std::size_t>(static_cast<const char*>(found) -
                                                       bytes.data());
}

}  // namespace

LineListRewrite::LineListRewrite(std::filesystem::path path, std::size_t filterBits)
    : path_(std::move(path)), fd_(OpenRegularForReading(path_)), filterBits_(filterBits) {
    if (!std::has_single_bit(filterBits_) || filterBits_ < 64)
        throw std::invalid_argument("LineListRewrite: the filter's bits are a power of two");
    if (fd_.get() < 0) return;
    struct stat st {};
    if (::fstat(fd_.get(), &st) != 0) ThrowRead(path_, errno);
    size_ = static_cast<std::uint64_t>(st.st_size);
}

void LineListRewrite::Survey(const std::function<bool(std::string_view)>& isCandidate,
                             const std::function<void(std::string_view)>& visit) {
    if (surveyed_) throw std::logic_error("LineListRewrite: surveyed twice");
    surveyed_ = true;
    if (!exists()) return;
    // At most two bits for each byte of the file: a file has fewer entries than bytes, so
    // that is room enough, and a filter the allocator hands back from its heap is cleared
    // whole (an apply's thousand steps on a small file each cleared 2 MiB).
    const std::size_t filterBits = std::min<std::size_t>(
        filterBits_, std::bit_ceil(std::max<std::uint64_t>(std::uint64_t{1} << 12, 2 * size_)));
    const std::unique_ptr<std::uint64_t[], FreeMemory> filter(
        static_cast<std::uint64_t*>(std::calloc(filterBits / 64, sizeof(std::uint64_t))));
    if (!filter) throw std::bad_alloc();
    const std::size_t mask = filterBits - 1;
    const int shift = std::countr_zero(filterBits);
    std::size_t compactAt = 4096;  // repeats of one entry are kept once, now and then
    quickBits_.assign((std::size_t{1} << kQuickBits) / 64, 0);
    const std::string path = path_.string();
    longLine_ = ReadEntriesAt(fd_.get(), path, kBlock, [&](std::string_view entry, std::uint64_t at) {
        if (entries_ == 0) {
            firstEntryAt_ = at;
            firstEntrySize_ = entry.size();
        }
        const std::uint64_t h = HashOf(entry);
        bool seen = true;
        for (int i = 0; i < 3; ++i) {
            const std::size_t bit = static_cast<std::size_t>(h >> (i * shift)) & mask;
            std::uint64_t& word = filter[bit / 64];
            const std::uint64_t one = std::uint64_t{1} << (bit % 64);
            seen = seen && (word & one) != 0;
            word |= one;
        }
        if (seen) [[unlikely]] {
            const std::size_t quick = QuickBit(entry);
            quickBits_[quick / 64] |= std::uint64_t{1} << (quick % 64);
            maybeRepeated_.push_back(h);
            if (maybeRepeated_.size() >= compactAt) {
                std::sort(maybeRepeated_.begin(), maybeRepeated_.end());
                maybeRepeated_.erase(std::unique(maybeRepeated_.begin(), maybeRepeated_.end()),
                                     maybeRepeated_.end());
                compactAt = std::max(compactAt, 2 * maybeRepeated_.size());
            }
        }
        if (isCandidate(entry)) [[unlikely]] {
            const bool known = std::any_of(candidates_.begin(), candidates_.end(),
                                           [&](const Candidate& c) { return c.bytes == entry; });
            if (!known) candidates_.push_back({std::string(entry), entries_});
        }
        if (visit) visit(entry);
        ++entries_;
    });
    std::sort(maybeRepeated_.begin(), maybeRepeated_.end());
    maybeRepeated_.erase(std::unique(maybeRepeated_.begin(), maybeRepeated_.end()),
                         maybeRepeated_.end());
    if (maybeRepeated_.empty()) return;
    repeatBits_.assign((std::size_t{1} << kRepeatBits) / 64, 0);
    for (const std::uint64_t h : maybeRepeated_) {
        const std::size_t bit = static_cast<std::size_t>(h >> (64 - kRepeatBits));
        repeatBits_[bit / 64] |= std::uint64_t{1} << (bit % 64);
    }
}

bool LineListRewrite::MaybeRepeated(std::uint64_t hash) const {
    if (repeatBits_.empty()) return false;
    const std::size_t bit = static_cast<std::size_t>(hash >> (64 - kRepeatBits));
    if ((repeatBits_[bit / 64] & (std::uint64_t{1} << (bit % 64))) == 0) return false;
    return std::binary_search(maybeRepeated_.begin(), maybeRepeated_.end(), hash);
}

std::optional<std::string_view> LineListRewrite::FirstCandidate() const {
    if (candidates_.empty()) return std::nullopt;
    // The file's first entry stays first; every later one goes in front of those before
    // it, so the candidate that first appears last comes next.
    if (candidates_.front().firstIndex == 0) return candidates_.front().bytes;
    return candidates_.back().bytes;
}

bool LineListRewrite::HoldsCandidate(std::string_view entry) const {
    return std::any_of(candidates_.begin(), candidates_.end(),
                       [&](const Candidate& c) { return c.bytes == entry; });
}

void LineListRewrite::FindFirstAppearances() {
    firstAppearances_.clear();
    repeats_.clear();
    repeatsKept_ = true;
    if (maybeRepeated_.empty()) return;
    struct Seen {
        std::size_t index;
        std::uint64_t at;
        std::size_t size;
    };
    std::unordered_map<std::uint64_t, std::vector<Seen>> seen;
    std::string earlier;
    std::size_t index = 0;
    const std::string path = path_.string();
    ReadEntriesAt(fd_.get(), path, kBlock, [&](std::string_view entry, std::uint64_t at) {
        const std::size_t current = index++;
        const std::size_t quick = QuickBit(entry);
        if ((quickBits_[quick / 64] & (std::uint64_t{1} << (quick % 64))) == 0) return;
        const std::uint64_t h = HashOf(entry);
        if (!MaybeRepeated(h)) return;
        std::vector<Seen>& same = seen[h];
        for (const Seen& s : same) {
            if (s.size != entry.size()) continue;
            earlier.resize(s.size);
            if (ReadAt(fd_.get(), earlier.data(), s.size, s.at, path_) == s.size &&
                earlier == entry) {
                // A repeat: the list has it at its first place.
                if (repeatsKept_ && repeats_.size() < kKeptRepeats) {
                    repeats_.push_back(current);
                } else if (repeatsKept_) {
                    repeatsKept_ = false;
                    repeats_ = {};
                }
                return;
            }
        }
        same.push_back({current, at, entry.size()});
        firstAppearances_.push_back(current);
    });
}

bool LineListRewrite::IsRepeat(std::string_view entry, std::size_t index) const {
    if (repeatsKept_) return std::binary_search(repeats_.begin(), repeats_.end(), index);
    if (maybeRepeated_.empty() || !MaybeRepeated(HashOf(entry))) return false;
    return !std::binary_search(firstAppearances_.begin(), firstAppearances_.end(), index);
}

void LineListRewrite::Write(const Change& change, NewFileMode mode) {
    if (!surveyed_) throw std::logic_error("LineListRewrite: written before the survey");
    if (longLine_) throw LongLineError(path_, *longLine_);
    const std::optional<std::string_view> target = change.removed;
    std::optional<std::size_t> removedIndex;
    if (target) {
        for (const Candidate& c : candidates_)
            if (c.bytes == *target) removedIndex = c.firstIndex;
        if (!removedIndex) throw std::logic_error("LineListRewrite: removing what is not there");
    }
    // Insert and Append add nothing the list holds already.
    std::optional<std::string_view> added;
    if (change.added && (!HoldsCandidate(*change.added) || (target && *target == *change.added)))
        added = *change.added;
    FindFirstAppearances();

    AtomicFileWriter writer(path_, mode);
    bool first = true;
    const auto write = [&](std::string_view entry) {
        writer.Write(entry);
        writer.Write("\r\n");
        if (first && added && change.where == Where::InsertionRule) {
            writer.Write(*added);
            writer.Write("\r\n");
            added.reset();
        }
        first = false;
    };

    if (entries_ > 0) {
        // The first entry, and where the others begin: after its line end. No entry is
        // over-long here, so the first is the whole of its line but the end.
        std::string head(firstEntrySize_ + 2, '\0');
        const std::size_t got = ReadAt(fd_.get(), head.data(), head.size(), firstEntryAt_, path_);
        if (got < firstEntrySize_) ThrowChanged();
        const std::uint64_t end = firstEntryAt_ + firstEntrySize_;
        std::uint64_t bodyStart = size_;
        if (got > firstEntrySize_ && head[firstEntrySize_] == '\n')
            bodyStart = end + 1;
        else if (got > firstEntrySize_ + 1 && head[firstEntrySize_] == '\r' &&
                 head[firstEntrySize_ + 1] == '\n')
            bodyStart = end + 2;
        head.resize(firstEntrySize_);
        if (removedIndex != 0) write(head);
        ForEachEntryBackwards(bodyStart, [&](std::string_view entry, std::size_t index) {
            if (index != removedIndex && !IsRepeat(entry, index)) write(entry);
        });
    }
    // Into a list left empty, or at its end.
    if (added) {
        writer.Write(*added);
        writer.Write("\r\n");
    }
    writer.Commit();
}

void LineListRewrite::ThrowChanged() const {
    throw FileError(FileError::Operation::Read, path_,
                    "it changed while it was read, though its lock was held");
}

void LineListRewrite::ForEachEntryBackwards(
    std::uint64_t from, const std::function<void(std::string_view, std::size_t)>& visit) {
    std::size_t index = entries_;
    std::string window;
    std::string carry;  // the unfinished line at the start of the last window, with its end
    std::uint64_t low = size_;  // the first byte read so far
    bool last = true;           // the next line found is the file's last
    const auto take = [&](std::string_view line, bool ended) {
        if (ended && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) return;
        if (index <= 1 || line.size() > kMaxLineBytes) ThrowChanged();
        visit(line, --index);
    };
    while (low > from) {
        const std::uint64_t start = low > from + kBlock ? low - kBlock : from;
        const auto read = static_cast<std::size_t>(low - start);
        window.resize(read + carry.size());
        if (ReadAt(fd_.get(), window.data(), read, start, path_) != read) ThrowChanged();
        std::memcpy(window.data() + read, carry.data(), carry.size());
        low = start;
        carry.clear();
        std::string_view rest(window);
        if (last) {
            // A last line without a line end keeps a CR it ends with.
            const std::size_t newline = LastLineEnd(rest, rest.size());
            if (newline == std::string_view::npos && low > from) {
                carry.assign(rest);
                continue;
            }
            const std::size_t begin = newline == std::string_view::npos ? 0 : newline + 1;
            take(rest.substr(begin), false);
            rest = rest.substr(0, begin);
            last = false;
        }
        // `rest` ends with a line end, or is empty.
        while (!rest.empty()) {
            const std::size_t end = rest.size() - 1;  // its line end
            const std::size_t newline =
                LastLineEnd(rest, end);
            if (newline == std::string_view::npos && low > from) {
                carry.assign(rest);
                break;
            }
            const std::size_t begin = newline == std::string_view::npos ? 0 : newline + 1;
            take(rest.substr(begin, end - begin), true);
            rest = rest.substr(0, begin);
        }
    }
    if (index != (entries_ > 0 ? 1 : 0)) ThrowChanged();
}

}  // namespace ftpd
