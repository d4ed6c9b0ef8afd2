// Qt's own words in the Chinese interface: the buttons of a message box and the file
// chooser come from Qt's catalogue, and the chooser's dates read right.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>

#include "GuiTest.h"
#include "texts/ModelTexts.h"
#include "wizard/app/FileDateColumn.h"
#include "wizard/app/Prompts.h"

namespace ftpd::test {
namespace {

class QtWordsChineseTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // Has to come after the base class's set-up, so that nothing there can put a scripted
        // backend back in place.
        Prompts::SetBackend(nullptr);  // the real dialogs, not the scripted ones
    }

    // Runs `open`, which shows a modal dialog; `look` sees it, then it is closed.
    static void WhileOpen(const std::function<void()>& open,
                          const std::function<void(QWidget*)>& look) {
        // A modal dialog keeps `open` from returning, so the checks have to run from a timer that
        // fires inside the dialog's own event loop. It ticks every 20 ms until a visible dialog is
        // active.
        bool seen = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible()) return;
            // Stopped before `look` runs, because `look` may wait and let events through; a
            // further tick would then start the same checks again on the same dialog.
            poll.stop();
            seen = true;
            look(dialog);
            // Ends the modal loop so that `open` returns. A failed ASSERT in `look` leaves only
            // `look`, so this line is still reached.
            dialog->reject();
        });
        // A modal dialog still up after ten seconds is rejected, so that `open` can return. If the
        // poll never saw it visible, `seen` is still false and the test fails.
        QTimer::singleShot(10000, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        poll.start();
        open();
        // Without this, a call that shows no dialog would pass with none of its checks run.
        EXPECT_TRUE(seen);
    }

    static QStringList ButtonTexts(const QWidget* dialog) {
        QStringList texts;
        for (const auto* button : dialog->findChildren<QAbstractButton*>())
            if (button->isVisible() && !button->text().isEmpty()) texts << button->text();
        // Sorting makes the result independent of the button order in the layout. It goes by
        // character code, so expected lists must too: 儲 (U+5132) comes before 取 (U+53D6), and 取
        // before 開 (U+958B).
        texts.sort();
        return texts;
    }
};

TEST_F(QtWordsChineseTest, MessageBoxButtonIsChinese) {
    WhileOpen([] { Prompts::Message(nullptr, ErrorCaption(), QStringLiteral("x")); },
              [](QWidget* dialog) {
                  auto* box = qobject_cast<QMessageBox*>(dialog);
                  ASSERT_NE(box, nullptr);
                  EXPECT_EQ(box->button(QMessageBox::Ok)->text(), QString::fromUtf8("確定"));
              });
}

TEST_F(QtWordsChineseTest, FileChooserIsChinese) {
    // Gives the chooser a file to list, since the date check needs at least one row.
    Write(InFolder("a.user"), "alice:4::staff:1:0:0:0:0:0:0:0::default\r\n");
    const QString lookIn = QString::fromUtf8("尋找於：");
    const auto chineseChooser = [&](const QStringList& buttons) {
        // The button list is captured by value because the parameter is gone by the time the check
        // runs; lookIn lives in the test body and can be taken by reference.
        return [&, buttons](QWidget* dialog) {
            ASSERT_NE(qobject_cast<QFileDialog*>(dialog), nullptr);
            QStringList labels;
            for (const auto* label : dialog->findChildren<QLabel*>()) labels << label->text();
            EXPECT_TRUE(labels.contains(lookIn)) << labels.join(QLatin1Char('|')).toStdString();
            // Only the button box is searched, which leaves out the chooser's tool buttons.
            EXPECT_EQ(ButtonTexts(dialog->findChild<QDialogButtonBox*>()), buttons);

            // The date column: no letter of a day period Qt cannot render.
            auto* files = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            ASSERT_NE(files, nullptr);
            // Waits at most 250 times 20 ms, five seconds, which stays below the ten-second limit
            // in WhileOpen.
            for (int i = 0; i < 250 && files->model()->rowCount(files->rootIndex()) == 0; ++i)
                QTest::qWait(20);  // the folder is read in the background
            ASSERT_GT(files->model()->rowCount(files->rootIndex()), 0);
            // Column 3 of Qt's file system model is the modification date.
            const QString date = files->model()->index(0, 3, files->rootIndex()).data().toString();
            EXPECT_FALSE(date.isEmpty());
            EXPECT_FALSE(date.contains(QLatin1Char('B'))) << date.toStdString();
        };
    };
    const FileChoice choice{QStringLiteral("user&group file|*.user|All files|*.*||"),
                            QStringLiteral("user"), QString()};
    WhileOpen([&] { Prompts::OpenFile(nullptr, choice); },
              chineseChooser({QString::fromUtf8("取消"), QString::fromUtf8("開啟(&O)")}));
    // The same choice serves both choosers; only the accepting button changes, from open to save.
    WhileOpen([&] { Prompts::SaveFile(nullptr, choice); },
              chineseChooser({QString::fromUtf8("儲存(&S)"), QString::fromUtf8("取消")}));
}

TEST(FileDateColumnTest, DayPeriodsBecomeAmPm) {
    // A run of B of whatever length becomes a single AP, so BBBBh gives APh. A format without B
    // stays as it is, and so does a B inside quotes: 'Bis' survives while the B after it is
    // replaced.
    const std::pair<const char*, const char*> cases[] = {
        {"y/M/d Bh:mm", "y/M/d APh:mm"},
        {"y/M/d BBBBh:mm", "y/M/d APh:mm"},
        {"d.M.yy HH:mm", "d.M.yy HH:mm"},
        {"'Bis' h:mm B", "'Bis' h:mm AP"},
    };
    for (const auto& [format, renderable] : cases)
        EXPECT_EQ(RenderableDateTimeFormat(QString::fromUtf8(format)),
                  QString::fromUtf8(renderable))
            << format;
}

}  // namespace
}  // namespace ftpd::test
