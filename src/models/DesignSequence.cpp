#include "models/DesignSequence.h"

namespace ftpd {

Destination DesignSequence::Leave(PageMove move) {
    ++moves_;
    switch (move) {
    case PageMove::Next:
        if (page_ >= kLastPage) return {Destination::Kind::WelcomeScreen, 0};
        direction_ = PageMove::Next;
        return {Destination::Kind::Page, ++page_};
    case PageMove::Back:
        // Page 1 has no Back; a Back there can only mean leaving the sequence.
        if (page_ <= kFirstPage) return {Destination::Kind::WelcomeScreen, 0};
        direction_ = PageMove::Back;
        return {Destination::Kind::Page, --page_};
    case PageMove::EndSequence: return {Destination::Kind::WelcomeScreen, 0};
    case PageMove::ExitProgram: return {Destination::Kind::ExitProgram, 0};
    }
    return {Destination::Kind::WelcomeScreen, 0};
}

Destination DesignSequence::PassThrough() {
    --moves_;  // not a move of the user's
    return Leave(direction_);
}

}  // namespace ftpd
