#include "wizard/app/DesignLoop.h"

#include <memory>

#include "wizard/app/DesignPage.h"
#include "wizard/app/ViewRegistry.h"
#include "wizard/app/WizardContext.h"

namespace ftpd {

Destination::Kind RunDesignSequence(WizardContext& context, QWidget* parent) {
    DesignSequence sequence;
    Destination next{Destination::Kind::Page, DesignSequence::kFirstPage};
    while (next.kind == Destination::Kind::Page) {
        const PageFactory* factory = context.views.designPage(next.page);
        if (factory == nullptr) {
            next = sequence.PassThrough();
            continue;
        }
        std::unique_ptr<DesignPage> page = (*factory)(context, parent);
        page->exec();
        const PageMove move = page->move();
        page.reset();
        next = sequence.Leave(move);
    }
    if (next.kind == Destination::Kind::ExitProgram) context.exitProgram(0);
    return next.kind;
}

}  // namespace ftpd
