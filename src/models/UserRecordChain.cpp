#include "models/UserRecordChain.h"

#include "models/UserManagerFiles.h"

namespace ftpd {

std::optional<UserRecordChain> UserRecordChain::From(const LineList& lines) {
    UserRecordChain chain;
    chain.byName_.reserve(lines.size());
    for (std::string_view line : lines) {
        chain.records_.emplace_back(line);
        const std::string_view name = UserNameField(chain.records_.back());
        if (name.empty()) continue;  // never looked up: an empty name is refused
        if (!chain.byName_.emplace(name, std::prev(chain.records_.end())).second)
            return std::nullopt;
    }
    return chain;
}

std::optional<std::string_view> UserRecordChain::Find(std::string_view name) const {
    const auto found = byName_.find(name);
    if (found == byName_.end()) return std::nullopt;
    return std::string_view(*found->second);
}

void UserRecordChain::Remove(std::string_view name) {
    const auto found = byName_.find(name);
    if (found == byName_.end()) return;
    const auto record = found->second;
    byName_.erase(found);
    if (record == records_.begin() && records_.size() > 1) {
        // The entry after the first moves up into its place.
        const auto second = reversed_ ? std::prev(records_.end()) : std::next(records_.begin());
        records_.splice(records_.begin(), records_, second);
    }
    records_.erase(record);
}

void UserRecordChain::Insert(std::string record) {
    // Right after the first entry; in an empty list, first.
    auto at = records_.end();
    if (!records_.empty() && !reversed_) at = std::next(records_.begin());
    const auto placed = records_.insert(at, std::move(record));
    const std::string_view name = UserNameField(*placed);
    if (!name.empty()) byName_.emplace(name, placed);
}

LineList UserRecordChain::ToLineList() const {
    LineList lines;
    if (records_.empty()) return lines;
    lines.Append(records_.front());
    if (reversed_) {
        for (auto it = records_.rbegin(); std::next(it) != records_.rend(); ++it) lines.Append(*it);
    } else {
        for (auto it = std::next(records_.begin()); it != records_.end(); ++it) lines.Append(*it);
    }
    return lines;
}

}  // namespace ftpd
