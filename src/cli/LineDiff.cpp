/*
 * Compares two lists of lines and groups the differences for display. EditScript sets aside the
 * common head and tail, has Myers compare what lies between, and puts the pieces together in
 * order. Hunks then works on that script alone, finding ranges of its entries that hold changes
 * and their context.
 */
#include "cli/LineDiff.h"

#include <algorithm>

namespace ftpd::cli {
namespace {

// Past this many differences the trace Myers keeps (d² entries) would grow large.
constexpr long kMostEdits = 2000;

using Lines = std::vector<std::string_view>;

// Myers' greedy algorithm on before[b0..b1) and after[a0..a1): false when it needs more
// than kMostEdits steps.
bool Myers(const Lines& before, std::size_t b0, std::size_t b1, const Lines& after, std::size_t a0,
           std::size_t a1, std::vector<EditLine>& out) {
    const long n = static_cast<long>(b1 - b0);
    const long m = static_cast<long>(a1 - a0);
    const long most = std::min(n + m, kMostEdits);
    // Diagonals run from -most-1 to most+1, so the neighbours k - 1 and k + 1 always have a slot.
    // The zeros matter too: round 0 reads at(1) and so starts at x = 0.
    std::vector<long> v(static_cast<std::size_t>(2 * most + 3), 0);
    const auto at = [&](long k) -> long& { return v[static_cast<std::size_t>(k + most + 1)]; };
    std::vector<std::vector<long>> trace;  // trace[d][k + d]: x reached on diagonal k
    long found = -1;
    for (long d = 0; d <= most && found < 0; ++d) {
        for (long k = -d; k <= d; k += 2) {
            // Takes whichever neighbour got further: from k + 1, x stays and a line of `after` is
            // added; from k - 1, x grows by one and a line of `before` is removed.
            long x = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? at(k + 1) : at(k - 1) + 1;
            long y = x - k;
            while (x < n && y < m &&
                   before[b0 + static_cast<std::size_t>(x)] ==
                       after[a0 + static_cast<std::size_t>(y)])
                ++x, ++y;
            at(k) = x;
            if (x >= n && y >= m) found = d;
        }
        // Later rounds overwrite v, so the way back needs a copy of each round. Row d has 2d + 1
        // entries, with diagonal -d at index 0.
        std::vector<long> row(static_cast<std::size_t>(2 * d + 1));
        for (long k = -d; k <= d; ++k) row[static_cast<std::size_t>(k + d)] = at(k);
        trace.push_back(std::move(row));
    }
    if (found < 0) return false;
    std::vector<EditLine> reversed;
    long x = n;
    long y = m;
    for (long d = found; d >= 0; --d) {
        const long k = x - y;
        long px = 0;
        long py = 0;
        if (d > 0) {
            const auto& prev = trace[static_cast<std::size_t>(d - 1)];
            const auto pv = [&](long kk) { return prev[static_cast<std::size_t>(kk + d - 1)]; };
            // This must stay the same choice as in the forward pass, ties included, or the path
            // traced back is not the one that was found. The tests on -d and d also keep pv inside
            // the shorter previous row.
            const long pk = (k == -d || (k != d && pv(k - 1) < pv(k + 1))) ? k + 1 : k - 1;
            px = pv(pk);
            py = px - pk;
        }
        while (x > px && y > py) {
            --x, --y;
            reversed.push_back({LineEdit::Keep, b0 + static_cast<std::size_t>(x),
                                a0 + static_cast<std::size_t>(y)});
        }
        if (d == 0) break;
        // With the matching lines walked back, one step separates this point from (px, py): an
        // unchanged x means it was an addition, otherwise a removal.
        if (x == px) {
            --y;
            reversed.push_back({LineEdit::Add, b0 + static_cast<std::size_t>(x),
                                a0 + static_cast<std::size_t>(y)});
        } else {
            --x;
            reversed.push_back({LineEdit::Remove, b0 + static_cast<std::size_t>(x),
                                a0 + static_cast<std::size_t>(y)});
        }
    }
    out.insert(out.end(), reversed.rbegin(), reversed.rend());
    return true;
}

}  // namespace

std::vector<EditLine> EditScript(const Lines& before, const Lines& after) {
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
    std::size_t tail = 0;
    // The tail may not reach into the head: for "a a" against "a" the head takes one line, nothing
    // is left of `after`, and the tail stays 0.
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    std::vector<EditLine> script;
    for (std::size_t i = 0; i < head; ++i) script.push_back({LineEdit::Keep, i, i});
    const std::size_t bEnd = before.size() - tail;
    const std::size_t aEnd = after.size() - tail;
    // Myers appends to the script only when it succeeds, so after a failure the script still holds
    // just the head, and the whole middle is written as removals followed by additions.
    if (!Myers(before, head, bEnd, after, head, aEnd, script)) {
        for (std::size_t i = head; i < bEnd; ++i) script.push_back({LineEdit::Remove, i, head});
        for (std::size_t i = head; i < aEnd; ++i) script.push_back({LineEdit::Add, bEnd, i});
    }
    for (std::size_t i = 0; i < tail; ++i) script.push_back({LineEdit::Keep, bEnd + i, aEnd + i});
    return script;
}

std::vector<Hunk> Hunks(const std::vector<EditLine>& script, std::size_t context) {
    std::vector<Hunk> hunks;
    for (std::size_t i = 0; i < script.size(); ++i) {
        if (script[i].edit == LineEdit::Keep) continue;
        const std::size_t from = i > context ? i - context : 0;
        // The hunk runs on while the next change is within twice the context.
        std::size_t last = i;
        // Distances count script entries. With context 3, a change at 10 takes in one at 16. One
        // at 17 starts its own range at 14, which touches the first range's end at 14 and is
        // joined to it below; one at 18 opens a new hunk.
        for (std::size_t j = i + 1; j < script.size() && j <= last + 2 * context; ++j)
            if (script[j].edit != LineEdit::Keep) last = j;
        const std::size_t to = std::min(script.size(), last + 1 + context);
        if (!hunks.empty() && from <= hunks.back().to)
            hunks.back().to = to;
        else
            hunks.push_back({from, to});
        i = last;
    }
    return hunks;
}

}  // namespace ftpd::cli
