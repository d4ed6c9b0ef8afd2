// The design pages keep one window size and place through Next and Back.
#include "PageFrameCheck.h"
#include "wizard/app/WelcomeDlg.h"

namespace ftpd::test {
namespace {

TEST_F(PageFrameTest, EveryPageOpensWithTheSameSizeAtTheSamePlace) {
    state.definition.rootDirectory = folder().string();
    Write(InFolder("site.user"), "ann:2::staff:1:0:0:0:0:0:0:0::eng\r\n");
    CWelcomeDlg welcome(*context);
    welcome.show();
    ModalScript script;
    ScriptThePages(script);
    ASSERT_TRUE(script.Run([&] { Click(&welcome, 1006); }));
    ExpectOneFrame();
    EXPECT_GE(seen.front().size.width(), 600);
}

}  // namespace
}  // namespace ftpd::test
