// The wizard core in Traditional Chinese (this test program runs with LANG=zh_TW.UTF-8).
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>

#include "GuiTest.h"
#include "texts/UiLanguage.h"
#include "wizard/app/Tooltip.h"
#include "wizard/app/WelcomeDlg.h"
#include "wizard/pages/BasicOptionsDlg.h"
#include "wizard/pages/FinishDlg.h"
#include "wizard/pages/MoreOptionsDlg.h"

namespace ftpd::test {
namespace {

using WizardChineseTest = GuiTest;

TEST_F(WizardChineseTest, TheUiLanguageRuleChoosesChinese) {
    // Depends on the environment: the system's language list has to come from LANG=zh_TW.UTF-8, or
    // this fails whatever the rule does.
    EXPECT_TRUE(PrefersTraditionalChinese(QLocale::system().uiLanguages()));
    // A script tag outweighs the region: zh-Hant-CN is accepted and zh-Hans-TW is not. Without a
    // script, TW, HK and MO count as Traditional, while plain zh does not. Hyphen and underscore
    // are read alike.
    const std::pair<const char*, bool> cases[] = {
        {"zh-TW", true},      {"zh_HK", true},  {"zh-MO", true},       {"zh-Hant", true},
        {"zh-Hant-CN", true}, {"zh-CN", false}, {"zh-Hans-TW", false}, {"zh", false},
        {"en-US", false},     {"ja-JP", false},
    };
    // Every tag is followed by zh-TW, so the false cases also prove that the first language
    // decides: en-US before zh-TW gives false.
    for (const auto& [tag, chinese] : cases)
        EXPECT_EQ(PrefersTraditionalChinese({QString::fromLatin1(tag), "zh-TW"}), chinese) << tag;
    // With no language known, the answer is not Chinese.
    EXPECT_FALSE(PrefersTraditionalChinese({}));
}

TEST_F(WizardChineseTest, Page1ShowsEveryTextInChinese) {
    CBasicOptionsDlg page(*context, nullptr);
    EXPECT_EQ(page.windowTitle(), "伺服器精靈 基本選項設定");
    EXPECT_EQ(page.findChild<QGroupBox*>()->title(), "基本伺服器設定");
    const std::pair<int, const char*> labels[] = {
        {1007, "伺服器名稱："},
        {1008, "埠號："},
        {1009, "伺服器 IP："},
        {1010, "伺服器根目錄："},
    };
    // The id is streamed so that a failure inside the loop tells which control was wrong.
    for (const auto& [id, text] : labels)
        EXPECT_EQ(FindControl<QLabel>(&page, id)->text(), QString::fromUtf8(text)) << id;
    const std::pair<int, const char*> buttons[] = {
        {1012, "檢查"},
        {1001, "自動選擇 IP"},
        {1011, "允許匿名連線 (anonymous)"},
        {1013, "同時匿名連線使用者上限"},
        {1014, "同時一般使用者連線上限"},
        {1016, "來自同一個IP位置最多"},
        {1, "下一步"},
        {2, "取消"},
    };
    for (const auto& [id, text] : buttons)
        EXPECT_EQ(Text(&page, id), QString::fromUtf8(text)) << id;
    EXPECT_EQ(TooltipText(Control(&page, 1008)), "請填入你的伺服器的PORT (1-65535)");
    EXPECT_EQ(Control(&page, 1006)->accessibleName(), "瀏覽根目錄位置");  // the folder button

    // Emptying the root directory makes Next stop with exactly one message.
    SetText(&page, 1005, "");
    Click(&page, 1);
    ASSERT_EQ(prompts.messages.size(), 1U);
    EXPECT_EQ(prompts.messages[0].caption, "錯誤");
    EXPECT_EQ(prompts.messages[0].text, "伺服器根目錄位置不可為空");
    // The root directory is still empty, yet the last message is now about the user limit. Zero
    // lies just below the permitted range of 1 to 65535, and the message starts with the caption
    // of the option concerned.
    SetText(&page, 1020, "0");
    Click(&page, 1);
    EXPECT_EQ(prompts.messages.back().caption, "錯誤");
    EXPECT_EQ(prompts.messages.back().text,
              "同時一般使用者連線上限：請輸入 1 到 65535 之間的數字。");
}

TEST_F(WizardChineseTest, WelcomePage2AndPage5TextsAreChinese) {
    CWelcomeDlg welcome(*context);
    EXPECT_EQ(welcome.windowTitle(), "歡迎來到 青嵐FTPD32 伺服器設計精靈");
    EXPECT_EQ(Text(&welcome, 1006), "設計一個ＦＴＰ伺服器");
    EXPECT_EQ(Text(&welcome, 1), "離  開");

    // Pages 2 and 5 are built directly on the shared context instead of being reached through the
    // wizard, so no earlier page has to be filled in.
    CMoreOptionsDlg page2(*context, nullptr);
    EXPECT_EQ(page2.windowTitle(), "伺服器精靈 基本設定");
    EXPECT_EQ(Text(&page2, 1002), "DATA連線使用埠號 ");
    // The joined literals include a full-width space before the bracket, which has to match as
    // well.
    EXPECT_EQ(TooltipText(Control(&page2, 1013)),
              "若是您不允許使用者利用PASSIVE模式與未經授權的主機IP連線 , 請勾選此選項　"
              "(禁止與不明IP來FXP)");

    CFinishDlg page5(*context, nullptr);
    EXPECT_EQ(page5.windowTitle(), "完成伺服器設計精靈");
    EXPECT_EQ(Text(&page5, 1001), "啟動主程式時一併啟動本伺服器");
    // Scripts a cancelled file chooser, and has to be set before the click that opens it. The
    // request is recorded all the same, and its filter text is all this check needs.
    prompts.AnswerSaveFile(std::nullopt);
    Click(&page5, 1013);
    EXPECT_EQ(prompts.saveRequests.at(0).filter, "連線許可IP設定檔|*.allow|All files|*.*||");
}

}  // namespace
}  // namespace ftpd::test
