// The start of the program list with many starts in flight: what the host reports, and
// when it learns of each line, must be as if the lines started one after the other.
#include "service/ProcessTable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "DescriptorsUsedUp.h"

namespace ftpd {
namespace {

using namespace std::chrono_literals;

// 40 lines: a program that runs on every line but those of the failures below.
std::vector<std::string> MixedLines() {
    std::vector<std::string> lines(40, "/bin/sleep 100");
    lines[3] = "/nonexistent/program";
    lines[4] = "\"/bin/sleep 100";
    lines[17] = "";
    lines[18] = "/etc/passwd";
    lines[39] = "/nonexistent/last";
    return lines;
}

// The report's failures as line index and reason.
std::vector<std::pair<std::size_t, std::string>> Failures(
    const ProcessTable::StartReport& report) {
    std::vector<std::pair<std::size_t, std::string>> failures;
    for (const auto& failure : report.failures) failures.emplace_back(failure.index, failure.reason);
    return failures;
}

TEST(ProcessTable, EachLineIsTakenInListOrder) {
    const std::vector<std::string> lines = MixedLines();
    ProcessTable table;
    ProcessTable::StartOptions options;
    std::vector<std::size_t> turns;
    std::vector<bool> heldAtItsTurn;
    options.afterLine = [&](std::size_t index) {
        turns.push_back(index);
        heldAtItsTurn.push_back(table.at(index) != nullptr);
        return true;
    };
    ProcessTable::StartReport report = table.Start(lines, options);

    EXPECT_EQ(report.notStartedFrom, lines.size());
    EXPECT_EQ(report.limit, "");
    const std::vector<std::pair<std::size_t, std::string>> failures = {{3, "No such file or directory"},
                                           {4, "a quote is not closed"},
                                           {17, "the line is empty"},
                                           {18, "Permission denied"},
                                           {39, "No such file or directory"}};
    EXPECT_EQ(Failures(report), failures);
    ASSERT_EQ(turns.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(turns[i], i);
        const bool fails = i == 3 || i == 4 || i == 17 || i == 18 || i == 39;
        EXPECT_EQ(heldAtItsTurn[i], !fails) << "line " << i;
    }
    EXPECT_EQ(table.startedCount(), lines.size() - failures.size());
    EXPECT_TRUE(table.TerminateAll(5s).empty());
    EXPECT_EQ(table.runningCount(), 0u);
}

// afterLine's "no more" ends the start: what is in flight is finished and kept (the stop
// ends it), nothing more is begun, and afterLine is not asked again.
TEST(ProcessTable, AnEndAskedForFinishesWhatIsInFlight) {
    const std::vector<std::string> lines(60, "/bin/sleep 100");
    ProcessTable table;
    ProcessTable::StartOptions options;
    std::vector<std::size_t> turns;
    options.afterLine = [&](std::size_t index) {
        turns.push_back(index);
        return index != 5;
    };
    ProcessTable::StartReport report = table.Start(lines, options);
    EXPECT_EQ(turns.back(), 5u);
    EXPECT_EQ(turns.size(), 6u);
    EXPECT_EQ(report.limit, "");
    EXPECT_GT(report.notStartedFrom, 5u);
    EXPECT_LT(report.notStartedFrom, lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(table.at(i) != nullptr, i < report.notStartedFrom) << "line " << i;
    }
    EXPECT_EQ(table.startedCount(), report.notStartedFrom);
    EXPECT_TRUE(table.TerminateAll(5s).empty());
}

// No descriptor left for the next pidfd: the start ends at that line, after the lines
// before it have all been taken, and says why.
TEST(ProcessTable, ALimitMetHereEndsTheStartAtItsLine) {
    test::DescriptorsUsedUp descriptors(256);
    ASSERT_TRUE(descriptors.lowered());
    const std::vector<std::string> lines(60, "/bin/sleep 100");
    ProcessTable table;
    ProcessTable::StartOptions options;
    options.reservedDescriptors = 0;
    std::vector<std::size_t> turns;
    options.afterLine = [&](std::size_t index) {
        turns.push_back(index);
        if (index == 10) descriptors.TakeAll();
        return true;
    };
    ProcessTable::StartReport report = table.Start(lines, options);
    descriptors.GiveBack();

    EXPECT_EQ(report.limit, "the service host reached its limit of 256 open files");
    EXPECT_GT(report.notStartedFrom, 10u);
    EXPECT_LT(report.notStartedFrom, lines.size());
    EXPECT_TRUE(report.failures.empty());
    ASSERT_EQ(turns.size(), report.notStartedFrom);
    for (std::size_t i = 0; i < turns.size(); ++i) EXPECT_EQ(turns[i], i);
    EXPECT_EQ(table.startedCount(), report.notStartedFrom);
    EXPECT_TRUE(table.TerminateAll(5s).empty());
}

}  // namespace
}  // namespace ftpd
