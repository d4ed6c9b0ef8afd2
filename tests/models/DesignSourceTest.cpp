/*
 * Covers filling a WizardState from a definition file already on disk. The definition points by
 * path at two more files, which SetUp writes and Definition refers to, so a load can fail in the
 * definition itself or in a file it names. Start passes the state, the definition and the start-up
 * list to StartDesignFrom. The tests then check both the notices and the state: a good load fills
 * it, a refused one leaves it untouched.
 */
#include "models/DesignSource.h"

#include <gtest/gtest.h>

#include <functional>

#include "NoticeChecks.h"
#include "TempFolder.h"
#include "formats/StartupList.h"
#include "models/WizardState.h"

namespace ftpd {
namespace {

class DesignSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Dir("root");
        // The folder before the first bar is mapped to "/", and that is where the loaded
        // rootDirectory comes from; the definition text has no root of its own.
        folder.Write("main.vfs", folder.File("root") + "|/|default|default|754|r\r\n");
        folder.Write("main.user", "alice:2::staff:1:0:0:0:0:0:0:0::default\r\n");
    }
    std::string Definition(const std::string& more = {}) const {
        return "[FTPD]\r\nSERVER_NAME=main\r\nLISTEN_PORT=2121\r\nVFSFILE=" +
               folder.File("main.vfs") + "\r\nUSRFILE=" + folder.File("main.user") + "\r\n" + more;
    }
    ModelOutcome<> Start(const std::string& definition) {
        return StartDesignFrom(state, folder / definition, folder / "ftpharbor.startup");
    }

    test::TempFolder folder;
    WizardState state;
};

TEST_F(DesignSourceTest, AReadableDefinitionFillsTheDesignWithoutANotice) {
    folder.Write("main.ftpd", Definition());
    // Nothing in the definition says whether it starts with the server. The entry in the start-up
    // list does, and it is what makes startWithServer 1 below.
    folder.Write("ftpharbor.startup", StartupEntryFor(folder.File("main.ftpd")) + "\r\n");
    const auto started = Start("main.ftpd");
    EXPECT_TRUE(started.notices.empty());
    EXPECT_EQ(state.definition.listenPort, 2121U);
    EXPECT_EQ(state.definition.rootDirectory, folder.File("root"));
    EXPECT_EQ(state.definition.startWithServer, 1);
    EXPECT_EQ(state.userLines.size(), 1U);
    EXPECT_EQ(state.designSource, folder.File("main.ftpd"));
}

// Each refusal is the one error notice of the outcome, of the kind that says why, and the
// design keeps what it held.
TEST_F(DesignSourceTest, EachRefusalIsOneErrorAndChangesNothing) {
    folder.Write("bad.ftpd", Definition("IPCHK=7\r\n"));
    // The key is a known one, but it stands under another section, so the file counts as holding
    // no definition.
    folder.Write("none.ftpd", "[Other]\r\nIPCHK=1\r\n");
    folder.Write("long.user", std::string(600, 'u') + "\r\n");
    folder.Write("long.ftpd",
                 "[FTPD]\r\nSERVER_NAME=long\r\nUSRFILE=" + folder.File("long.user") + "\r\n");
    // A folder in place of the users file exists but cannot be read as a file. The error must name
    // that path, not the definition that led to it.
    folder.Dir("folder.user");
    folder.Write("dir.ftpd",
                 "[FTPD]\r\nSERVER_NAME=dir\r\nUSRFILE=" + folder.File("folder.user") + "\r\n");
    const struct {
        const char* file;
        // The checks capture the fixture to build paths, so a function pointer would not do. They
        // return void because a failing ASSERT inside them returns from the lambda.
        std::function<void(const ModelNotice&)> check;
    } cases[] = {
        {"bad.ftpd",
         [&](const ModelNotice& n) {
             const auto* problem = n.As<DesignSourceProblem>();
             ASSERT_NE(problem, nullptr);
             EXPECT_EQ(problem->kind, DesignSourceProblem::Kind::BadValue);
             EXPECT_EQ(problem->file, folder.File("bad.ftpd"));
             EXPECT_EQ(problem->value.key, "IPCHK");
             EXPECT_EQ(problem->value.value, "7");
             EXPECT_EQ(problem->value.lineNumber, 6);
         }},
        {"none.ftpd",
         [&](const ModelNotice& n) {
             const auto* problem = n.As<DesignSourceProblem>();
             ASSERT_NE(problem, nullptr);
             EXPECT_EQ(problem->kind, DesignSourceProblem::Kind::NoDefinition);
             EXPECT_EQ(problem->file, folder.File("none.ftpd"));
         }},
        {"missing.ftpd",
         [&](const ModelNotice& n) {
             const auto* error = n.As<FileError>();
             ASSERT_NE(error, nullptr);
             EXPECT_EQ(error->path(), folder.File("missing.ftpd"));
         }},
        {"dir.ftpd",
         [&](const ModelNotice& n) {
             const auto* error = n.As<FileError>();
             ASSERT_NE(error, nullptr);
             EXPECT_EQ(error->path(), folder.File("folder.user"));
         }},
        {"long.ftpd",
         [&](const ModelNotice& n) {
             const auto* line = n.As<LongLine>();
             ASSERT_NE(line, nullptr);
             EXPECT_EQ(line->file, folder.File("long.user"));
             EXPECT_EQ(line->lineNumber, 1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A fresh state with one marked field lets each case prove on its own that nothing was
        // written, including those where the definition reads well and only its users file fails.
        state = WizardState();
        state.definition.serverName = "kept";
        const auto started = Start(c.file);
        ASSERT_EQ(started.notices.size(), 1U);
        EXPECT_FALSE(started.notices[0].warning());
        c.check(started.notices[0]);
        EXPECT_EQ(state.definition.serverName, "kept");
        EXPECT_TRUE(state.designSource.empty());
        EXPECT_TRUE(state.userLines.empty());
    }
}

}  // namespace
}  // namespace ftpd
