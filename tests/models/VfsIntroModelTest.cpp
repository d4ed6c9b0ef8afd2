#include "models/VfsIntroModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "models/WizardState.h"

namespace ftpd {
namespace {

TEST(VfsIntroModel, NextAddsTheDefaultRootOnlyWhenNothingWasSetUp) {
    WizardState state;
    state.definition.rootDirectory = "D:\\ftp";
    VfsIntroModel page(state);
    EXPECT_EQ(page.Next().move, PageMove::Next);
    const std::vector<std::string> expected = {"D:\\ftp|/|default|default|754|r"};
    EXPECT_EQ(state.vfsLines.Lines(), expected);

    // Back and forth: no second default, and Back changes nothing.
    EXPECT_EQ(VfsIntroModel(state).Back().move, PageMove::Back);
    EXPECT_EQ(VfsIntroModel(state).Next().move, PageMove::Next);
    EXPECT_EQ(VfsIntroModel(state).Enter().move, PageMove::Next);
    EXPECT_EQ(state.vfsLines.Lines(), expected);

    // Lines the editor handed over stay as they are, even without a root mount line.
    state.vfsLines.Clear();
    state.vfsLines.Insert("/data|/data|default|default|754|n");
    VfsIntroModel(state).Next();
    EXPECT_EQ(state.vfsLines.Lines(),
              std::vector<std::string>{"/data|/data|default|default|754|n"});
}

TEST(VfsIntroModel, CancelEndsTheProgramWithoutTouchingTheDesign) {
    WizardState state;
    state.definition.rootDirectory = "/srv/ftp";
    EXPECT_EQ(VfsIntroModel(state).Cancel().move, PageMove::ExitProgram);
    EXPECT_TRUE(state.vfsLines.empty());
}

}  // namespace
}  // namespace ftpd
