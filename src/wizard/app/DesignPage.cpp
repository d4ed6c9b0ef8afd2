/*
 * Gives a page its object name and icon, and stores the move before closing, so that move() is
 * right once exec() returns.
 */
#include "wizard/app/DesignPage.h"

#include "wizard/app/Artwork.h"
#include "wizard/app/ControlIds.h"

namespace ftpd {

DesignPage::DesignPage(WizardContext& context, int dialogId, QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName(DialogName(dialogId));
    setWindowIcon(Artwork::ProgramIcon());
}

void DesignPage::leave(PageMove move) {
    move_ = move;
    done(QDialog::Accepted);
}

}  // namespace ftpd
