/*
 * Builds the user management dialog and the users and groups page and compares their titles,
 * captions, accessible names and a tooltip with the Traditional Chinese wording. Neither window is
 * shown; the texts are read straight from the constructed widgets. One click on Add User then
 * checks an error, which arrives in the list of recorded prompts instead of a real message box.
 */
#include <QAction>
#include <QMenuBar>

#include "GuiTest.h"
#include "wizard/app/Tooltip.h"
#include "wizard/users/UserManagerDlg.h"
#include "wizard/users/UsersGroupsIntroDlg.h"
#include "wizard/users/UsersIds.h"

namespace ftpd::test {
namespace {

using namespace UserManagerIds;

class UsersZhTest : public GuiTest {};

TEST_F(UsersZhTest, TheUserManagementDialogSpeaksTraditionalChinese) {
    CUserManagerDlg dialog(*context);  // no file named: the template's title
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("伺服器精靈 使用者設定"));
    EXPECT_EQ(Text(&dialog, kAddUser), QString::fromUtf8("追加使用者"));
    EXPECT_EQ(Text(&dialog, kDelUser), QString::fromUtf8("刪除使用者"));
    EXPECT_EQ(Text(&dialog, kUpdateUser), QString::fromUtf8("更新使用者"));
    EXPECT_EQ(Text(&dialog, kDownloadLimitOn), QString::fromUtf8("下傳限速不超過"));
    EXPECT_EQ(Text(&dialog, kRatioOn), QString::fromUtf8("用上下傳限制1:"));
    EXPECT_EQ(Text(&dialog, kOk), QString::fromUtf8("確  定"));
    EXPECT_EQ(Control(&dialog, kUserBox)->accessibleName(), QString::fromUtf8("名稱："));
    // The tooltip is a text of its own, apart from the label's caption, so it is checked
    // separately.
    EXPECT_EQ(TooltipText(Control(&dialog, kNoteLabel)),
              QString::fromUtf8("此項目可填寫也可不填寫"));
    // The menu is taken by position and the action below by its object name, so neither lookup
    // depends on the language being tested.
    EXPECT_EQ(dialog.findChild<QMenuBar*>()->actions().at(0)->text(),
              QString::fromUtf8("檔案 (&F)"));
    EXPECT_EQ(dialog.findChild<QAction*>("IDC_32778")->text(), QString::fromUtf8("另存新檔 (&A)"));

    // The name box of a fresh dialog is empty, so adding stops with an error.
    Click(&dialog, kAddUser);  // no name typed
    // An ASSERT, because reading messages[0] from an empty list would be out of bounds.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, QString::fromUtf8("錯誤"));
    EXPECT_EQ(prompts.messages[0].text, QString::fromUtf8("使用者名稱為空 , 無法新增或修改使用者"));
}

TEST_F(UsersZhTest, TheUsersAndGroupsPageSpeaksTraditionalChinese) {
    CUsersGroupsIntroDlg page(*context);
    EXPECT_EQ(page.windowTitle(), QString::fromUtf8("伺服器精靈 使用者與群組設定"));
    EXPECT_EQ(Text(&page, UsersGroupsIntroIds::kSetup), QString::fromUtf8("設定使用者與群組"));
    EXPECT_EQ(Text(&page, UsersGroupsIntroIds::kNext), QString::fromUtf8("下一步"));
    EXPECT_EQ(Text(&page, UsersGroupsIntroIds::kBack), QString::fromUtf8("上一步"));
    EXPECT_EQ(Text(&page, UsersGroupsIntroIds::kCancel), QString::fromUtf8("取消"));
    // The path control is checked by its accessible name, the words a screen reader speaks, since
    // its visible text is the path and not a translation.
    EXPECT_EQ(Control(&page, UsersGroupsIntroIds::kPath)->accessibleName(),
              QString::fromUtf8("現在使用："));
}

}  // namespace
}  // namespace ftpd::test
