#include "models/ListedUsers.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "formats/EntryScan.h"
#include "lists/LargeMemory.h"
#include "lists/SortedList.h"

namespace ftpd {
namespace {

// One huge page each: the rows, once sorted, visit the kept bytes in no order, and a
// page-table walk per visit cost more than the visit.
constexpr std::size_t kChunk = std::size_t{2} << 20;
constexpr std::size_t kHeader = 6;  // name length, group length (two bytes each), level, allowed

std::size_t FileSize(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && status.st_size > 0
               ? static_cast<std::size_t>(status.st_size)
               : 0;
}

std::string_view NameOf(const unsigned char* kept) {
    return {reinterpret_cast<const char*>(kept + kHeader), std::size_t{kept[0]} << 8 | kept[1]};
}

}  // namespace

ListedUsers::ListedUsers(const std::string& usersFile) {
    const std::size_t fileSize = FileSize(usersFile);
    std::optional<std::string> head;
    std::size_t seen = 0;
    std::size_t seenBytes = 0;
    longLine_ = ScanFileEntries(usersFile, [&](std::string_view entry) {
        if (!head) [[unlikely]]
            head = std::string(entry);
        // Sized once from the first thousand entries, so that the rows never move twice.
        if (++seen == 1000) [[unlikely]]
            rows_.reserve(fileSize / (seenBytes / 1000 + 1) * 9 / 8 + 1000);
        seenBytes += entry.size() + 2;
        const UserRecordSummary summary = SummariseUserRecord(entry);
        if (summary.name.empty()) return;  // the dialog cannot show it
        const auto* name = summary.name.data();
        rows_.push_back({FoldedKeyAt(name, summary.name.size(), 0),
                         FoldedKeyAt(name, summary.name.size(), 8), Keep(summary)});
    });
    Sort();
    ResolveRepeats(usersFile);
}

const unsigned char* ListedUsers::Keep(const UserRecordSummary& summary) {
    const std::size_t size = kHeader + summary.name.size() + summary.group.size();
    if (chunks_.empty() || chunkUsed_ + size > kChunk) {
        chunks_.push_back(MakeLargeArray<unsigned char>(kChunk));
        chunkUsed_ = 0;
    }
    unsigned char* kept = chunks_.back().get() + chunkUsed_;
    chunkUsed_ += size;
    // An entry is at most kMaxLineBytes long: each length fits two bytes.
    kept[0] = static_cast<unsigned char>(summary.name.size() >> 8);
    kept[1] = static_cast<unsigned char>(summary.name.size());
    kept[2] = static_cast<unsigned char>(summary.group.size() >> 8);
    kept[3] = static_cast<unsigned char>(summary.group.size());
    kept[4] = static_cast<unsigned char>(summary.level);
    kept[5] = summary.accountAllowed ? 1 : 0;
    std::memcpy(kept + kHeader, summary.name.data(), summary.name.size());
    if (!summary.group.empty())
        std::memcpy(kept + kHeader + summary.name.size(), summary.group.data(),
                    summary.group.size());
    return kept;
}

UserRecordSummary ListedUsers::Summary(const unsigned char* kept) {
    UserRecordSummary summary;
    summary.name = NameOf(kept);
    summary.group = {reinterpret_cast<const char*>(kept + kHeader + summary.name.size()),
                     std::size_t{kept[2]} << 8 | kept[3]};
    summary.level = kept[4];
    summary.accountAllowed = kept[5] != 0;
    return summary;
}

void ListedUsers::Sort() {
    // Most names differ within their first sixteen bytes: two integers decide, and only
    // names alike that far are compared as texts.
    const auto less = [](const Row& a, const Row& b) {
        if (a.key0 != b.key0) return a.key0 < b.key0;
        if (a.key1 != b.key1) return a.key1 < b.key1;
        return SortedList::Less(NameOf(a.kept), NameOf(b.kept));
    };
    // A range of many rows is spread, in place, by the eleven highest bits of its keys in
    // which its rows differ (key0, else key1), and each bucket is sorted the same way:
    // buckets fit the cache, so that ten times the users take about ten times as long.
    // Names that share a long prefix (user0000001 and on) are spread again by the bytes
    // after it, where one spread left a million such users in a few dozen buckets of
    // fifty thousand (a third of the listing's time went to sorting them).
    constexpr std::size_t kFew = 4096;
    constexpr std::size_t kBuckets = 2048;
    const auto sortRows = [&](const auto& self, std::size_t first, std::size_t last) -> void {
        const auto begin = rows_.begin() + static_cast<std::ptrdiff_t>(first);
        const auto end = rows_.begin() + static_cast<std::ptrdiff_t>(last);
        std::uint64_t differ0 = 0;
        std::uint64_t differ1 = 0;
        if (last - first >= kFew) {
            for (auto it = begin; it != end; ++it) {
                differ0 |= it->key0 ^ begin->key0;
                differ1 |= it->key1 ^ begin->key1;
            }
        }
        if (differ0 == 0 && differ1 == 0) {  // few, or alike in their first sixteen bytes
            std::sort(begin, end, less);
            return;
        }
        const bool byKey0 = differ0 != 0;
        const int shift = std::max(0, 63 - __builtin_clzll(byKey0 ? differ0 : differ1) - 10);
        const auto bucket = [shift, byKey0](const Row& row) {
            return static_cast<std::size_t>((byKey0 ? row.key0 : row.key1) >> shift) &
                   (kBuckets - 1);
        };
        std::vector<std::size_t> start(kBuckets + 1, 0);
        for (auto it = begin; it != end; ++it) ++start[bucket(*it) + 1];
        start[0] = first;
        for (std::size_t b = 0; b < kBuckets; ++b) start[b + 1] += start[b];
        std::vector<std::size_t> next(start.begin(), start.end() - 1);
        for (std::size_t b = 0; b < kBuckets; ++b) {
            while (next[b] < start[b + 1]) {
                Row& row = rows_[next[b]];
                const std::size_t home = bucket(row);
                if (home == b)
                    ++next[b];
                else
                    std::swap(row, rows_[next[home]++]);
            }
        }
        for (std::size_t b = 0; b < kBuckets; ++b)
            if (start[b + 1] - start[b] > 1) self(self, start[b], start[b + 1]);
    };
    sortRows(sortRows, 0, rows_.size());
}

void ListedUsers::ResolveRepeats(const std::string& usersFile) {
    const auto same = [](const Row& a, const Row& b) {
        return a.key0 == b.key0 && a.key1 == b.key1 && NameOf(a.kept) == NameOf(b.kept);
    };
    std::unordered_map<std::string, std::vector<std::string>> records;
    for (std::size_t i = 1; i < rows_.size(); ++i)
        if (same(rows_[i - 1], rows_[i])) records.try_emplace(std::string(NameOf(rows_[i].kept)));
    if (records.empty()) return;
    rows_.erase(std::unique(rows_.begin(), rows_.end(), same), rows_.end());

    // The record the dialog shows for a name is the first in list order: the file's first
    // entry when it has that name, else the one of the name's distinct records that first
    // appears last in the file.
    std::optional<std::string> head;
    ScanFileEntries(usersFile, [&](std::string_view entry) {
        if (!head) head = std::string(entry);
        const auto found = records.find(std::string(UserNameOf(entry)));
        if (found == records.end()) return;
        std::vector<std::string>& distinct = found->second;
        if (std::find(distinct.begin(), distinct.end(), entry) == distinct.end())
            distinct.emplace_back(entry);
    });
    for (auto& [name, distinct] : records) {
        if (distinct.empty()) continue;  // the file changed between the reads
        const bool headShown = head && distinct.front() == *head;
        repeated_.emplace(name, std::move(headShown ? distinct.front() : distinct.back()));
    }
}

UserRecordSummary ListedUsers::operator[](std::size_t row) const {
    // Sorted rows point all over the kept bytes: asking for a later row's bytes ahead of
    // time hides the wait for memory, which otherwise took a third of a million-user list.
    constexpr std::size_t kAhead = 32;
    if (row + kAhead < rows_.size()) __builtin_prefetch(rows_[row + kAhead].kept);
    const UserRecordSummary kept = Summary(rows_[row].kept);
    if (repeated_.empty()) return kept;
    const auto found = repeated_.find(std::string(kept.name));
    return found == repeated_.end() ? kept : SummariseUserRecord(found->second);
}

}  // namespace ftpd
