/*
 * Exercises the wizard page that edits a server's name, address, port, root directory and user
 * limits. A test opens the model on a WizardState, changes the returned values as a user would
 * change the boxes, and hands them to Next or CheckPort. What happened is read from two places:
 * the outcome, with its notices, moveOn or status, and the shared state, whose definition Next
 * fills. Open has to come first, because it supplies the starting values and the sorted address
 * list that selectedAddress points into.
 */
#include "models/BasicOptionsModel.h"

#include <gtest/gtest.h>

#include "NoticeChecks.h"
#include "TempFolder.h"

namespace ftpd {
namespace {

using namespace BasicOptionsIds;

class BasicOptionsModelTest : public ::testing::Test {
protected:
    BasicOptionsValues Open(std::vector<std::string> addresses = {"192.168.0.9", "10.0.0.2"}) {
        return model.Open(addresses, folder.path());
    }
    // Values that pass Next, with an existing root directory.
    BasicOptionsValues Valid() {
        auto values = Open();
        values.rootDirectory = folder.path().string();
        return values;
    }

    // Members are built in this order, and the model is constructed on state, so state must stay
    // declared before it. Tests then change state directly and expect the model to see the change.
    test::TempFolder folder;
    WizardState state;
    BasicOptionsModel model{state};
};

TEST_F(BasicOptionsModelTest, OpensOnTheDefaultsAndResetsTheTwoDataFilePaths) {
    // Other paths are put in first so that the reset shows: Open replaces both with default names
    // inside the folder it is given.
    state.userFilePath = "/elsewhere/chosen.user";
    state.allowFilePath = "/elsewhere/chosen.allow";
    const auto values = Open();
    // The whole struct is compared, so fields not set here, such as rootDirectory, must come back
    // from Open as a default-constructed BasicOptionsValues has them.
    BasicOptionsValues expected;
    expected.serverName = "SorrelFTPD32";
    expected.port = "21";
    expected.selectedAddress = 0;
    expected.autoChooseIp = true;
    expected.allowAnonymous = expected.useAnonymousMax = expected.useUserMax =
        expected.useMaxUsersPerIp = true;
    expected.anonymousMax = "16";
    expected.userMax = "32";
    expected.maxUsersPerIp = "2";
    EXPECT_EQ(values, expected);
    EXPECT_EQ(state.userFilePath, (folder / "default.user").string());
    EXPECT_EQ(state.allowFilePath, (folder / "default.allow").string());
}

TEST_F(BasicOptionsModelTest, AddressesAreSortedAsTextWithTheLastReportedOrServerIpSelected) {
    auto values = Open();
    EXPECT_EQ(model.addresses(), (std::vector<std::string>{"10.0.0.2", "192.168.0.9"}));
    EXPECT_EQ(values.selectedAddress, 0U) << "10.0.0.2 was reported last";

    state.definition.serverIp = "192.168.0.9";
    EXPECT_EQ(Open().selectedAddress, 1U);

    values = Open({"9.1.1.1", "10.0.0.2", "172.16.0.1"});
    EXPECT_EQ(model.addresses(), (std::vector<std::string>{"10.0.0.2", "172.16.0.1", "9.1.1.1"}));
    EXPECT_EQ(values.selectedAddress, 1U);
}

TEST_F(BasicOptionsModelTest, WithoutAddressesNextKeepsServerIp) {
    state.definition.serverIp = "10.1.1.1";
    // With no addresses there is nothing to select, so selectedAddress is empty and Next must
    // leave the stored serverIp as it was instead of clearing it.
    auto values = model.Open({}, folder.path());
    EXPECT_FALSE(values.selectedAddress);
    values.rootDirectory = folder.path().string();
    EXPECT_TRUE(model.Next(values).moveOn);
    EXPECT_EQ(state.definition.serverIp, "10.1.1.1");
}

TEST_F(BasicOptionsModelTest, ValidationStopsAtTheFirstBadBoxAndStoresNothing) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the edits capture nothing.
        void (*edit)(BasicOptionsValues&);
        int controlId;
    };
    const Case cases[] = {
        {"33-character name", [](BasicOptionsValues& v) { v.serverName = std::string(33, 'n'); },
         kServerName},
        {"port not a number", [](BasicOptionsValues& v) { v.port = "ftp"; }, kPort},
        {"root of 256 bytes",
         [](BasicOptionsValues& v) { v.rootDirectory = std::string(256, 'r'); }, kRootDirectory},
        {"anonymous max 0, unticked",
         [](BasicOptionsValues& v) {
             // Clearing the tick does not excuse the number beside it: 0 is refused although the
             // limit would not be applied.
             v.useAnonymousMax = false;
             v.anonymousMax = "0";
         },
         kAnonymousMax},
        {"user max 70000", [](BasicOptionsValues& v) { v.userMax = "70000"; }, kUserMax},
        {"per-IP max empty", [](BasicOptionsValues& v) { v.maxUsersPerIp = ""; }, kMaxPerIp},
        {"name and port bad",
         [](BasicOptionsValues& v) {
             // Two boxes are wrong at once and only the name is expected back, which fixes the
             // order of the checks: name before port.
             v.serverName = std::string(40, 'n');
             v.port = "x";
         },
         kServerName},
    };
    for (const auto& c : cases) {
        auto values = Valid();
        // Anonymous access is off in these cases, and the anonymous limit must be checked all the
        // same.
        values.allowAnonymous = false;
        c.edit(values);
        const ServerDefinition before = state.definition;
        const auto result = model.Next(values);
        const auto invalid = test::FirstOf<FieldProblem>(result);
        ASSERT_TRUE(invalid) << c.what;
        EXPECT_EQ(invalid->controlId, c.controlId) << c.what;
        EXPECT_FALSE(result.moveOn);
        EXPECT_EQ(state.definition, before) << c.what << ": nothing stored";
    }
}

// A port is 1 to 65535, and the number stored is the number typed; the server name becomes
// the name of the server's files in the current folder.
TEST_F(BasicOptionsModelTest, PortsAndServerNamesThatCannotMeanWhatTheySay) {
    struct Case {
        const char* what;
        void (*edit)(BasicOptionsValues&);
        int controlId;  // 0: taken
        FieldProblem::Kind kind = FieldProblem::Kind::NotInRange;
    };
    // 3000000000 fits an unsigned 32-bit number but not a signed one, so it must be refused by
    // range and not wrap. Of the names, only "." and ".." themselves and one with a slash are
    // refused; "..x" merely begins with dots and is taken.
    const Case cases[] = {
        {"port 0", [](BasicOptionsValues& v) { v.port = "0"; }, kPort},
        {"port 65536", [](BasicOptionsValues& v) { v.port = "65536"; }, kPort},
        {"port 3000000000", [](BasicOptionsValues& v) { v.port = "3000000000"; }, kPort},
        {"port 1", [](BasicOptionsValues& v) { v.port = "1"; }, 0},
        {"port 65535", [](BasicOptionsValues& v) { v.port = "65535"; }, 0},
        {"empty name", [](BasicOptionsValues& v) { v.serverName = ""; }, kServerName,
         FieldProblem::Kind::NotAFileName},
        {"name .", [](BasicOptionsValues& v) { v.serverName = "."; }, kServerName,
         FieldProblem::Kind::NotAFileName},
        {"name ..", [](BasicOptionsValues& v) { v.serverName = ".."; }, kServerName,
         FieldProblem::Kind::NotAFileName},
        {"name ../escape", [](BasicOptionsValues& v) { v.serverName = "../escape"; }, kServerName,
         FieldProblem::Kind::NotAFileName},
        {"name ..x", [](BasicOptionsValues& v) { v.serverName = "..x"; }, 0},
    };
    for (const auto& c : cases) {
        auto values = Valid();
        c.edit(values);
        // Copied on each pass, because an accepted case changes state and the next case starts
        // from that.
        const ServerDefinition before = state.definition;
        const auto result = model.Next(values);
        if (c.controlId == 0) {
            EXPECT_TRUE(result.moveOn) << c.what;
            // Turning the stored number back into text catches a port that lost bits on the way:
            // 65535 must read "65535" again.
            EXPECT_EQ(std::to_string(state.definition.listenPort), values.port) << c.what;
            continue;
        }
        const auto invalid = test::FirstOf<FieldProblem>(result);
        ASSERT_TRUE(invalid) << c.what;
        EXPECT_EQ(invalid->controlId, c.controlId) << c.what;
        EXPECT_EQ(invalid->kind, c.kind) << c.what;
        EXPECT_EQ(invalid->field, c.controlId == kPort ? "Server port" : "Server name");
        EXPECT_EQ(state.definition, before) << c.what;
        // The port check gives the same answer instead of probing a port that cannot be.
        bool probed = false;
        // The probe would answer Used, so a call that slipped through shows both in the flag and
        // in a missing problem.
        const auto checked = model.CheckPort(values, [&](std::uint32_t) {
            probed = true;
            return PortStatus::Used;
        });
        EXPECT_EQ(test::FirstOf<FieldProblem>(checked), invalid) << c.what;
        EXPECT_FALSE(probed) << c.what;
    }
}

TEST_F(BasicOptionsModelTest, RootDirectoryMustExistAsAFolderButTheValuesAreStoredFirst) {
    // A plain file gives a path that exists but is no folder; it must be answered like a missing
    // one.
    folder.Touch("file");
    struct Case {
        std::string root;
        std::optional<WizardMessage> message;
    };
    const Case cases[] = {
        {"", WizardMessage::RootDirectoryEmpty},
        {(folder / "missing").string(), WizardMessage::RootDirectoryMissing},
        {(folder / "file").string(), WizardMessage::RootDirectoryMissing},
        {folder.path().string(), std::nullopt},
    };
    for (const auto& c : cases) {
        auto values = Open();
        values.serverName = "Main";
        values.port = "2121";
        values.rootDirectory = c.root;
        values.useUserMax = false;
        const auto result = model.Next(values);
        // A bad root is reported as a WizardMessage, not as a FieldProblem. Field problems stop
        // Next before it stores, while this check comes after storing, so the values below are
        // expected in the definition even when moveOn is false.
        EXPECT_FALSE(test::FirstOf<FieldProblem>(result));
        EXPECT_EQ(test::FirstOf<WizardMessage>(result), c.message) << c.root;
        EXPECT_EQ(result.moveOn, !c.message);
        EXPECT_EQ(state.definition.serverName, "Main");
        EXPECT_EQ(state.definition.listenPort, 2121U);
        EXPECT_EQ(state.definition.rootDirectory, c.root);
        EXPECT_EQ(state.definition.useUserMax, 0);
        // Comes from the selected address, index 0 of the sorted list. From the second pass on it
        // is also the stored serverIp, so the selection stays the same.
        EXPECT_EQ(state.definition.serverIp, "10.0.0.2");
    }
}

TEST_F(BasicOptionsModelTest, PortCheckReadsTheBoxesAndProbesWithoutStoring) {
    auto values = Valid();
    values.port = "8021";
    std::vector<std::uint32_t> probed;
    const auto probe = [&](std::uint32_t port) {
        probed.push_back(port);
        return PortStatus::Used;
    };
    const auto result = model.CheckPort(values, probe);
    EXPECT_EQ(result.status, PortStatus::Used);
    EXPECT_EQ(probed, std::vector<std::uint32_t>{8021});
    // Still the default: the 8021 typed in the box went to the probe only.
    EXPECT_EQ(state.definition.listenPort, 21U);

    // The port is still good here, but CheckPort reads the other boxes too, and one bad box is
    // enough to keep it from probing.
    values.anonymousMax = "0";
    const auto invalid = test::FirstOf<FieldProblem>(model.CheckPort(values, probe));
    ASSERT_TRUE(invalid);
    EXPECT_EQ(invalid->controlId, kAnonymousMax);
    EXPECT_EQ(probed.size(), 1U) << "no probe after a failed read";
}

}  // namespace
}  // namespace ftpd
