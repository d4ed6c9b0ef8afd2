/*
 * Checks the options page's round trip between its text boxes and the server definition in
 * WizardState. Open turns the definition into the values the page shows, and Leave checks the
 * edited values and stores them, or stops with the control at fault. The IP check mode bypasses
 * Leave, since PickIpCheckMode writes it to the definition at once. A warning from Leave, unlike a
 * problem, does not stop the values from being stored.
 */
#include "models/MoreOptionsModel.h"

#include <gtest/gtest.h>

#include "NoticeChecks.h"

namespace ftpd {
namespace {

using namespace MoreOptionsIds;

TEST(MoreOptionsModelTest, OpensOnTheDefaults) {
    WizardState state;
    // The whole struct is compared, so the fields not set below must open at the defaults of
    // MoreOptionsValues.
    const auto values = MoreOptionsModel(state).Open();
    MoreOptionsValues expected;
    expected.portFrom = "200";
    expected.portTo = "500";
    expected.timeoutEnabled = true;
    expected.timeoutSeconds = "600";
    EXPECT_EQ(values, expected);
}

TEST(MoreOptionsModelTest, RadioButtonsStoreAtOnceAndCannotReturnToZero) {
    WizardState state;
    MoreOptionsModel model(state);
    model.PickIpCheckMode(2);
    EXPECT_EQ(state.definition.ipCheckMode, 2);
    // A second model on the same state sees the choice, which shows that it lives in the state and
    // not in the model that took it.
    EXPECT_EQ(MoreOptionsModel(state).Open().ipCheckMode, 2);
    model.PickIpCheckMode(0);
    EXPECT_EQ(state.definition.ipCheckMode, 2);
    model.PickIpCheckMode(1);
    EXPECT_EQ(state.definition.ipCheckMode, 1);
}

TEST(MoreOptionsModelTest, RangeAndTimeoutAreKeptOnlyWhileTicked) {
    WizardState state;
    MoreOptionsModel model(state);
    auto values = model.Open();
    values.portFrom = "3000";
    values.portTo = "4000";
    values.timeoutEnabled = false;
    values.timeoutSeconds = "900";
    values.pasvIpRolling = true;
    // With both boxes unticked the typed 3000, 4000 and 900 are dropped and the old numbers stay.
    // The timeout's tick itself is stored, as 0, and so is the unrelated pasvIpRolling.
    ASSERT_FALSE(model.Leave(values).stopped());
    EXPECT_EQ(state.definition.portFrom, 200U);
    EXPECT_EQ(state.definition.portTo, 500U);
    EXPECT_EQ(state.definition.timeoutEnabled, 0);
    EXPECT_EQ(state.definition.timeoutSeconds, 600);
    EXPECT_EQ(state.definition.pasvIpRolling, 1);

    // The same values are used again, so the 900 typed earlier is still in them and is stored now
    // that the timeout is ticked.
    values.useDataPortRange = true;
    values.portFrom = "500";
    values.portTo = "200";  // stored as entered: no check relates the two
    values.timeoutEnabled = true;
    ASSERT_FALSE(model.Leave(values).stopped());
    EXPECT_EQ(state.definition.useDataPortRange, 1);
    EXPECT_EQ(state.definition.portFrom, 500U);
    EXPECT_EQ(state.definition.portTo, 200U);
    EXPECT_EQ(state.definition.timeoutSeconds, 900);
}

TEST(MoreOptionsModelTest, EveryBoxIsValidatedTickedOrNotAndAFailureStoresNothing) {
    struct Case {
        const char* portFrom;
        const char* portTo;
        const char* timeout;
        int controlId;
    };
    // The cases stand just outside the limits where there is one: 0 and 65536 for a port, 59 and
    // 100001 for the timeout. 3000000000 does not fit a signed 32-bit integer, and the last case
    // is an empty box.
    const Case cases[] = {
        {"x", "500", "600", kPortFrom},          {"200", "-5", "600", kPortTo},
        {"0", "500", "600", kPortFrom},          {"200", "65536", "600", kPortTo},
        {"3000000000", "500", "600", kPortFrom}, {"200", "500", "59", kTimeout},
        {"200", "500", "100001", kTimeout},      {"200", "500", "", kTimeout},
    };
    for (const auto& c : cases) {
        WizardState state;
        MoreOptionsModel model(state);
        auto values = model.Open();
        values.timeoutEnabled = false;
        // A valid change beside the bad box: if Leave stored fields before it had checked them
        // all, this one would show in the definition compared below.
        values.checkDataConnectionIp = true;
        values.portFrom = c.portFrom;
        values.portTo = c.portTo;
        values.timeoutSeconds = c.timeout;
        const auto problem = test::FirstOf<FieldProblem>(model.Leave(values));
        ASSERT_TRUE(problem) << c.timeout;
        EXPECT_EQ(problem->controlId, c.controlId);
        EXPECT_EQ(state.definition, ServerDefinition{}) << "nothing stored";
    }
}

// A ticked range whose first port is above its last is taken as typed, with a warning.
// A reversed range, and a range holding page 1's listening port, are warned about; the
// page still takes the values as typed.
TEST(MoreOptionsModelTest, ARangeThatCannotWorkAsMeantIsWarnedAbout) {
    using Kind = PassiveRangeWarning::Kind;
    struct Case {
        bool ticked;
        const char* from;
        const char* to;
        std::uint32_t listen;
        std::optional<PassiveRangeWarning> warning;
    };
    // Both ends belong to the range: listening on 200 or 500 is warned about for 200-500,
    // listening on 501 is not. A range of one port, 300-300, is not reversed. An unticked range
    // gives no warning, even with the listening port 300 inside it.
    const Case cases[] = {
        {true, "500", "200", 21, PassiveRangeWarning{Kind::Reversed, 500, 200, 21}},
        {true, "200", "500", 21, std::nullopt},
        {true, "300", "300", 21, std::nullopt},
        {false, "500", "200", 21, std::nullopt},
        {true, "x", "200", 21, std::nullopt},
        {true, "200", "500", 200, PassiveRangeWarning{Kind::HoldsListen, 200, 500, 200}},
        {true, "200", "500", 500, PassiveRangeWarning{Kind::HoldsListen, 200, 500, 500}},
        {true, "200", "500", 501, std::nullopt},
        {false, "200", "500", 300, std::nullopt},
    };
    for (const auto& c : cases) {
        WizardState state;
        // The listening port is not among the page's values, so it has to be put in the
        // definition.
        state.definition.listenPort = c.listen;
        MoreOptionsModel model(state);
        auto values = model.Open();
        values.useDataPortRange = c.ticked;
        values.portFrom = c.from;
        values.portTo = c.to;
        const auto left = model.Leave(values);
        EXPECT_EQ(test::FirstOf<PassiveRangeWarning>(left), c.warning)
            << c.from << "-" << c.to << " " << c.listen;
        if (c.warning) {
            EXPECT_FALSE(left.stopped());
            EXPECT_EQ(std::to_string(state.definition.portFrom), c.from);
            EXPECT_EQ(std::to_string(state.definition.portTo), c.to);
        }
    }
}

}  // namespace
}  // namespace ftpd
