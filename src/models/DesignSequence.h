#pragma once

namespace ftpd {

// How a design page was left.
enum class PageMove {
    Next,  // Next (Finish on the last page ends the sequence instead)
    Back,
    EndSequence,  // Cancel on pages 1 and 5, Finish: back to the welcome screen
    ExitProgram,  // Cancel on pages 2 to 4: the process ends at once, status 0
};

// Where the sequence goes after a page.
struct Destination {
    enum class Kind { Page, WelcomeScreen, ExitProgram };
    Kind kind = Kind::Page;
    int page = 0;  // for Kind::Page

    bool operator==(const Destination&) const = default;
};

// The five design pages as a loop over page numbers: one page is open at a time, so any
// number of Next/Back moves costs no stack. A page without a view (pages 3 and 4 until
// their views exist) is passed through in the direction the user was going.
class DesignSequence {
public:
    static constexpr int kFirstPage = 1;
    static constexpr int kLastPage = 5;

    int page() const { return page_; }
    int moves() const { return moves_; }

    // The current page was left with `move`.
    Destination Leave(PageMove move);
    // The current page has no view: go on the way the user came.
    Destination PassThrough();

private:
    int page_ = kFirstPage;
    int moves_ = 0;
    PageMove direction_ = PageMove::Next;
};

}  // namespace ftpd
