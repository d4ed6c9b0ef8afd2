/*
 * Checks the Traditional Chinese wording of the mount editor and of the wizard page that opens it,
 * then that the editor still fits a small screen in this language. Texts are read from freshly
 * built dialogs by control id. The editor is also shown and its Add button clicked with nothing
 * entered, which brings the error caption and text into the recorded prompts.
 */
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

#include "../vfs/VfsGuiSupport.h"
#include "GuiTest.h"
#include "wizard/app/Tooltip.h"
#include "wizard/vfs/VfsEditorDlg.h"
#include "wizard/vfs/VfsIds.h"
#include "wizard/vfs/VfsIntroDlg.h"

namespace ftpd::test {
namespace {

using namespace VfsEditorIds;

class VfsChineseTest : public GuiTest {
protected:
    // Works for push buttons and check boxes alike, as both derive from QAbstractButton. The id
    // must belong to one of them, or the cast yields null.
    static QString ButtonText(const QWidget* dialog, int id) {
        return qobject_cast<QAbstractButton*>(Control(dialog, id))->text();
    }
};

TEST_F(VfsChineseTest, EditorSpeaksTraditionalChinese) {
    CVfsEditorDlg dialog(*context, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "伺服器精靈 虛擬檔案系統");
    EXPECT_EQ(ButtonText(&dialog, kAdd), "新增");
    EXPECT_EQ(ButtonText(&dialog, kDelete), "刪除");
    EXPECT_EQ(ButtonText(&dialog, kUpdate), "更新");
    EXPECT_EQ(ButtonText(&dialog, kBrowse), "瀏覽");
    EXPECT_EQ(ButtonText(&dialog, kOwnerRead), "讀取");
    EXPECT_EQ(ButtonText(&dialog, kGroupWrite), "寫入");
    EXPECT_EQ(ButtonText(&dialog, kOtherDelete), "執行");
    EXPECT_EQ(ButtonText(&dialog, kInherit), "子目錄繼承本權限設定");
    // The gap is the full-width space U+3000, which an ordinary space does not equal; the user
    // dialog's OK caption has two ordinary spaces instead.
    EXPECT_EQ(ButtonText(&dialog, kOk), "確\u3000定");
    EXPECT_EQ(ButtonText(&dialog, kCancel), "取\u3000消");
    EXPECT_EQ(qobject_cast<QLabel*>(Control(&dialog, kGroupLabel))->text(), "同群組使用者");
    EXPECT_EQ(Control(&dialog, kPhysicalPath)->accessibleName(), "連結點實體目錄位址 ：");
    EXPECT_EQ(Control(&dialog, kOwnerUser)->accessibleName(), "目錄擁有者");
    // The folder button is read out in Chinese; its chooser keeps the English title.
    EXPECT_EQ(Control(&dialog, kBrowse)->accessibleName(), "瀏覽實體目錄位置");
    // The two literals join into one string, so the spaces around each comma count in the
    // comparison.
    EXPECT_EQ(TooltipText(Control(&dialog, kInherit)),
              "若設定為打勾 , 則該虛擬目錄之下的子目錄也會繼承相同的權限設定 , "
              "但若另為一連結點則例外");
    EXPECT_EQ(dialog.findChild<QMenuBar*>()->actions().at(0)->text(), "檔案(&F)");
    EXPECT_EQ(dialog.findChild<QAction*>(ControlName(kSaveAs))->text(), "另存新檔(&A)");

    dialog.show();
    // The physical path is still empty, so Add reports that one error.
    Click(&dialog, kAdd);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, "錯誤");
    EXPECT_EQ(prompts.messages[0].text, "實體目錄位置不可為空");
}

TEST_F(VfsChineseTest, PageSpeaksTraditionalChinese) {
    CVfsIntroDlg page(*context, nullptr);
    EXPECT_EQ(page.windowTitle(), "伺服器精靈 虛擬檔案系統設定");
    EXPECT_EQ(ButtonText(&page, VfsIntroIds::kSetup), "設定虛擬檔案系統連結點");
    EXPECT_EQ(ButtonText(&page, VfsIntroIds::kCancel), "取消");
    EXPECT_EQ(ButtonText(&page, VfsIntroIds::kBack), "上一步");
    EXPECT_EQ(ButtonText(&page, VfsIntroIds::kNext), "下一步");
    // Only the opening words are compared. The letters and digits in them are full-width
    // characters, so ASCII FTPD32 would not match.
    EXPECT_TRUE(page.findChild<QLabel*>("VfsIntroText")->text().startsWith("青嵐ＦＴＰＤ３２提共"));
}

// The size check is repeated here because translated captions have other widths than the English
// ones.
TEST_F(VfsChineseTest, EditorFitsA1024By768Screen) { ExpectFitsSmallScreen(*context); }

}  // namespace
}  // namespace ftpd::test
