#pragma once
#include <QDialog>

#include "models/DesignSequence.h"

namespace ftpd {

struct WizardContext;

// Base of the five design pages. A page records how it was left and closes; the design
// loop (DesignLoop.h) then opens the next page. Pages never open one another.
class DesignPage : public QDialog {
    Q_OBJECT
public:
    DesignPage(WizardContext& context, int dialogId, QWidget* parent);

    // How the page was left; EndSequence when it was closed any other way.
    PageMove move() const { return move_; }

protected:
    WizardContext& context() const { return context_; }
    // Records the move and closes the page.
    void leave(PageMove move);

private:
    WizardContext& context_;
    PageMove move_ = PageMove::EndSequence;
};

}  // namespace ftpd
