/*
 * Checks the order in which the five design pages follow each other. Leave takes the user's move,
 * goes to the next place and returns it, and PassThrough goes one page further in the direction of
 * the last move. Each sequence starts on page 1 and remembers its page between calls.
 */
#include "models/DesignSequence.h"

#include <gtest/gtest.h>

namespace ftpd {
namespace {

using Kind = Destination::Kind;

Destination Page(int n) { return {Kind::Page, n}; }
const Destination kWelcome{Kind::WelcomeScreen, 0};
const Destination kExit{Kind::ExitProgram, 0};

// Reaches a page by real moves: At(3) leaves pages 1 and 2 with Next, and At(1) makes no move.
DesignSequence At(int page) {
    DesignSequence sequence;
    for (int i = 1; i < page; ++i) sequence.Leave(PageMove::Next);
    return sequence;
}

TEST(DesignSequenceTest, EachPageLeadsWhereTheTableSays) {
    struct Case {
        int page;
        PageMove move;
        Destination to;
    };
    const Case cases[] = {
        {1, PageMove::Next, Page(2)},      {1, PageMove::EndSequence, kWelcome},
        {2, PageMove::Next, Page(3)},      {2, PageMove::Back, Page(1)},
        {2, PageMove::ExitProgram, kExit}, {3, PageMove::Next, Page(4)},
        {3, PageMove::Back, Page(2)},      {3, PageMove::ExitProgram, kExit},
        {4, PageMove::Next, Page(5)},      {4, PageMove::Back, Page(3)},
        {4, PageMove::ExitProgram, kExit}, {5, PageMove::EndSequence, kWelcome},
        {5, PageMove::Back, Page(4)},      {5, PageMove::Next, kWelcome},
    };
    for (const auto& c : cases) {
        DesignSequence sequence = At(c.page);
        ASSERT_EQ(sequence.page(), c.page);
        EXPECT_EQ(sequence.Leave(c.move), c.to) << "page " << c.page;
    }
}

TEST(DesignSequenceTest, PagesWithoutViewArePassedThroughInTheDirectionOfTravel) {
    DesignSequence sequence = At(2);
    EXPECT_EQ(sequence.Leave(PageMove::Next), Page(3));
    EXPECT_EQ(sequence.PassThrough(), Page(4));
    EXPECT_EQ(sequence.PassThrough(), Page(5));
    EXPECT_EQ(sequence.Leave(PageMove::Back), Page(4));
    EXPECT_EQ(sequence.PassThrough(), Page(3));
    EXPECT_EQ(sequence.PassThrough(), Page(2));
    // Only Leave counts as a move: one in At(2), then Next and Back; the four pass-throughs add
    // nothing.
    EXPECT_EQ(sequence.moves(), 3);
}

TEST(DesignSequenceTest, AThousandMovesThenCancelOnPage5ReturnToTheWelcomeScreen) {
    DesignSequence sequence = At(5);
    // 500 rounds of Back and Next, between pages 5 and 4, make the thousand moves.
    for (int i = 0; i < 500; ++i) {
        sequence.Leave(PageMove::Back);
        sequence.Leave(PageMove::Next);
    }
    EXPECT_EQ(sequence.page(), 5);
    EXPECT_EQ(sequence.Leave(PageMove::EndSequence), kWelcome);
}

}  // namespace
}  // namespace ftpd
