#include "wizard/app/DesignLoop.h"

#include <QPoint>
#include <QSize>
#include <QWidget>
#include <memory>
#include <optional>

#include "wizard/app/DesignPage.h"
#include "wizard/app/ViewRegistry.h"
#include "wizard/app/WizardContext.h"

namespace ftpd {
namespace {

// Every page of one sequence opens with the same size at the same place, so Next and Back
// change the contents of the window, not the window. The size is one that holds the largest
// page in either language; a page that needs more (another font) widens the frame for the
// pages after it, never narrows it again.
class PageFrame {
public:
    void Place(QWidget& page) {
        page.ensurePolished();
        size_ = size_.expandedTo(kPageSize).expandedTo(page.minimumSizeHint());
        page.resize(size_);
        if (position_) page.move(*position_);
    }
    void Remember(const QWidget& page) {
        size_ = size_.expandedTo(page.size());
        position_ = page.pos();
    }

private:
    static constexpr QSize kPageSize{kDesignPageWidth, kDesignPageHeight};
    QSize size_;
    std::optional<QPoint> position_;
};

}  // namespace

Destination::Kind RunDesignSequence(WizardContext& context, QWidget* parent) {
    DesignSequence sequence;
    PageFrame frame;
    Destination next{Destination::Kind::Page, DesignSequence::kFirstPage};
    while (next.kind == Destination::Kind::Page) {
        const PageFactory* factory = context.views.designPage(next.page);
        if (factory == nullptr) {
            next = sequence.PassThrough();
            continue;
        }
        std::unique_ptr<DesignPage> page = (*factory)(context, parent);
        frame.Place(*page);
        page->exec();
        frame.Remember(*page);
        const PageMove move = page->move();
        page.reset();
        next = sequence.Leave(move);
    }
    if (next.kind == Destination::Kind::ExitProgram) context.exitProgram(0);
    return next.kind;
}

}  // namespace ftpd
