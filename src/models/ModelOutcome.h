#pragma once
#include <utility>
#include <vector>

#include "models/ModelNotice.h"

namespace ftpd {

// The result of a command that answers nothing but its notices.
struct NoResult {};

// What every dialog model's command answers: the message boxes it asks for, in the order
// they are shown, and the little it did besides, typed per command (`Result`: the move,
// accepted, the control to focus). The result is a base rather than a member so that a
// call site reads `outcome.accepted` or `outcome.move` as it always has, while the notices
// are the same field of the same type everywhere, shown by one loop in a view and in
// ftpdconf. A common struct with optional fields would let every command seem to answer
// every question; a per-command result says exactly what this one can.
template <class Result = NoResult>
struct ModelOutcome : Result {
    std::vector<ModelNotice> notices;

    // An outcome of the one notice `notice` and a default result.
    static ModelOutcome Of(ModelNotice notice) {
        ModelOutcome outcome;
        outcome.notices.push_back(std::move(notice));
        return outcome;
    }
    void Tell(ModelNotice notice) { notices.push_back(std::move(notice)); }

    // An error is among the notices: the command stopped there.
    bool stopped() const {
        for (const ModelNotice& notice : notices) {
            if (!notice.warning()) return true;
        }
        return false;
    }
    // The first notice of kind T; nullptr when there is none. It points into the outcome,
    // so a command's outcome is kept in a variable before it is searched.
    template <class T>
    const T* Find() const& {
        for (const ModelNotice& notice : notices) {
            if (const T* found = notice.As<T>()) return found;
        }
        return nullptr;
    }
    template <class T>
    const T* Find() const&& = delete;
};

}  // namespace ftpd
