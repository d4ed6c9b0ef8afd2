#pragma once
// Walks the design sequence through the five real pages, forward and back, recording each
// page's window size and place and whether its buttons stand in the page's own order from
// left to right (Back, Next, Cancel; the virtual file system page Cancel, Back, Next).
// Shared by the English and the Chinese test programs.
#include <QPoint>
#include <QSize>
#include <QWidget>
#include <vector>

#include "GuiTest.h"

namespace ftpd::test {

struct PageSeen {
    QString name;
    QSize size;
    QPoint position;
    bool buttonsInOrder = false;  // left to right; page 1 has no Back
};

// Control ids of each page's Back, Next (or Finish) and Cancel, in their order from left to
// right; 0 for none.
struct PageButtons {
    const char* dialog;
    int leftToRight[3];
};
inline constexpr PageButtons kPageButtons[] = {
    {"IDD_102", {0, 1, 2}},       {"IDD_131", {2, 1, 3}},    {"IDD_142", {2, 1, 1038}},
    {"IDD_136", {1038, 3, 2}},    {"IDD_135", {2, 1, 1038}},
};

// The sequence with every real page, opened over a welcome screen.
class PageFrameTest : public GuiTest {
protected:
    PageSeen Look(QWidget* page) const {
        PageSeen look{page->objectName(), page->size(), page->pos(), false};
        for (const PageButtons& ids : kPageButtons) {
            if (page->objectName() != ids.dialog) continue;
            const auto x = [page](int id) {
                return id == 0 ? -1 : Control(page, id)->mapTo(page, QPoint()).x();
            };
            look.buttonsInOrder = x(ids.leftToRight[0]) < x(ids.leftToRight[1]) &&
                                  x(ids.leftToRight[1]) < x(ids.leftToRight[2]);
        }
        return look;
    }

    // Pages 1 to 5 by Next, back to 1 by Back, then Cancel. The folder must hold one
    // *.user file, so page 3 asks nothing.
    void ScriptThePages(ModalScript& script) {
        const auto step = [this](int button) {
            return [this, button](QWidget* page) {
                seen.push_back(Look(page));
                Click(page, button);
            };
        };
        script.Then("IDD_102", step(1));
        script.Then("IDD_131", step(1));
        script.Then("IDD_142", step(1));
        script.Then("IDD_136", step(2));
        script.Then("IDD_135", step(2));
        script.Then("IDD_136", step(3));
        script.Then("IDD_142", step(2));
        script.Then("IDD_131", step(2));
        script.Then("IDD_102", step(2));
    }

    // One size and one place for every page, and each page's buttons in their order.
    void ExpectOneFrame() const {
        ASSERT_EQ(seen.size(), 9u);
        for (const PageSeen& page : seen) {
            EXPECT_EQ(page.size, seen.front().size) << page.name.toStdString();
            EXPECT_EQ(page.position, seen.front().position) << page.name.toStdString();
            EXPECT_TRUE(page.buttonsInOrder) << page.name.toStdString();
        }
    }

    std::vector<PageSeen> seen;
};

}  // namespace ftpd::test
