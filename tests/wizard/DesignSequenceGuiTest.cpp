// The design sequence driven from the welcome screen through the real pages 1, 2 and 5.
// Pages 3 and 4 are taken out of the registry here, so the loop passes through them.
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include "GuiTest.h"
#include "models/BasicOptionsModel.h"
#include "models/FinishModel.h"
#include "wizard/app/DesignPage.h"
#include "wizard/app/WelcomeDlg.h"

namespace ftpd::test {
namespace {

// A page that moves on as soon as it runs.
class NextAtOnce : public DesignPage {
public:
    NextAtOnce(WizardContext& context, QWidget* parent) : DesignPage(context, 142, parent) {}
    // Public way to end the page from outside: the page factory in a test below queues a call to
    // it, so the page leaves without a scripted click.
    void next() { leave(PageMove::Next); }
};

// Each test gets a fresh welcome screen and a page registry without pages 3 and 4. A test adds one
// script step for each page visit it expects, in order, then calls Design, which opens the
// sequence and plays the steps. What the pages stored is read from state, what they told the user
// from prompts.
class DesignSequenceGuiTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        views.removeDesignPage(3);
        views.removeDesignPage(4);
        // Built last, once the registry holds only the pages the loop should find. A test that
        // changes the context in a way the welcome screen shows at its start has to build the
        // window again.
        welcome = std::make_unique<CWelcomeDlg>(*context);
        welcome->show();
    }
    void TearDown() override {
        // The window was built from the context, so it goes before the base class takes the
        // fixture apart.
        welcome.reset();
        GuiTest::TearDown();
    }
    // Clicks the welcome screen's design button from inside Run, so that the script's steps act on
    // the modal pages while that click is still being handled. All steps must be added before this
    // call. The result is the script's own verdict, which the tests check before they look at
    // state or files.
    bool Design(ModalScript& script) {
        return script.Run([this] { Click(welcome.get(), 1006); });
    }
    QString Root() const { return QString::fromStdString(folder().string()); }

    std::unique_ptr<CWelcomeDlg> welcome;
};

// The whole text of the definition that the first test expects, with only the folder left open. It
// is compared as one string, so the order of the keys and the CRLF line ends count too.
// SERVER_NAME, LISTEN_PORT, USER_MAX and the port range repeat what the test types; a change there
// needs the same change here.
std::string ExpectedDefinition(const std::string& folder) {
    return "[FTPD]\r\nSERVER_NAME=Main\r\nSERVER_IP=10.0.0.2\r\nLISTEN_PORT=2121\r\n"
           "ALLOW_ANON=0\r\nUSE_ANON_MAX=1\r\nANON_MAX=16\r\nUSE_USER_MAX=1\r\nUSER_MAX=40\r\n"
           "USE_MAXUSER_PER_IP=1\r\nMAXUSER_PER_IP=2\r\nIPCHK=2\r\nIPCHK_DATA=1\r\n"
           "PASV_IP_ROLLING=0\r\nAUTO_CHOOSE_IP=1\r\nVFSFILE=" +
           folder +
           "/Main.vfs\r\n"
           "USRFILE=" +
           folder + "/default.user\r\nIPFILE=" + folder +
           "/default.allow\r\n"
           "USE_DATAPORT_RANGE=1\r\nPORT_FROM=3000\r\nPORT_TO=3100\r\nTIMEOUT=0\r\n";
}

TEST_F(DesignSequenceGuiTest, AWholeDesignWritesTheDefinitionByteForByteAndTheStartupEntry) {
    ModalScript script;
    script.Then("IDD_102", [&](QWidget* page) {
        SetText(page, 1002, "Main");
        SetText(page, 1003, "2121");
        SetText(page, 1005, Root());
        // Unticked here and written as ALLOW_ANON=0.
        SetChecked(page, 1011, false);
        SetText(page, 1020, "40");
        Click(page, 1);
    });
    script.Then("IDD_131", [](QWidget* page) {
        // This radio button stores mode 2, the IPCHK=2 of the expected text.
        Click(page, 1023);
        SetChecked(page, 1013, true);
        // The range is stored only while this box is ticked; without it the 3000 and 3100 typed
        // below would be dropped at Next.
        SetChecked(page, 1002, true);
        SetText(page, 1005, "3000");
        SetText(page, 1006, "3100");
        // With the timeout box unticked the file gets TIMEOUT=0, not the number of seconds that
        // still stands in the edit box.
        SetChecked(page, 1001, false);
        Click(page, 1);
    });
    script.Then("IDD_135", [](QWidget* page) { Click(page, 1); });
    ASSERT_TRUE(Design(script));
    // Page 5 follows page 2 directly, which shows that the loop steps over numbers with no
    // registered page.
    EXPECT_EQ(script.visited, QStringList({"IDD_102", "IDD_131", "IDD_135"}));

    const std::string dir = folder().string();
    EXPECT_EQ(Read(InFolder("Main.ftpd")), ExpectedDefinition(dir));
    EXPECT_EQ(Read(InFolder("Main.vfs")), "");
    // The definition names both list files although Finish creates neither of them while the lists
    // are empty. The user is told so by one message for each, users first.
    EXPECT_FALSE(Exists(InFolder("default.user")));
    EXPECT_FALSE(Exists(InFolder("default.allow")));
    // The entry holds the bare file name of the definition, not its full path.
    EXPECT_EQ(Read(InFolder("ftpharbor.startup")), "ftpdstart Main.ftpd\r\n");
    // An assertion that stops the test, since the next two lines index into the list.
    ASSERT_EQ(prompts.messages.size(), 2U);
    EXPECT_TRUE(prompts.messages[0].text.startsWith("your *.user file is empty"));
    EXPECT_TRUE(prompts.messages[1].text.startsWith("your *.allow (IP allowing file) is empty"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "every page closed";
    EXPECT_TRUE(welcome->isVisible());
    EXPECT_TRUE(exitStatuses.empty());
}

// Finish wrote the server's files into a folder that held none: the welcome screen says
// so as soon as it is back.
TEST_F(DesignSequenceGuiTest, AfterFinishTheWelcomeScreenShowsTheFolderAsItIsNow) {
    // SetUp has already built a welcome screen from the earlier value, so the origin is changed
    // first and the window then built anew to show the "no server" text.
    context->folderOrigin = FolderOrigin::NoServer;
    welcome = std::make_unique<CWelcomeDlg>(*context);
    welcome->show();
    // The same label is read again after the design, so the new text must come from the open
    // window refreshing itself, not from a new window.
    auto* label = welcome->findChild<QLabel*>("FolderLabel");
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->text().startsWith("This folder holds no FTP server files")) << label->text().toStdString();
    ModalScript script;
    script.Then("IDD_102", [&](QWidget* page) {
        SetText(page, 1005, Root());
        Click(page, 1);
    });
    script.Then("IDD_131", [](QWidget* page) { Click(page, 1); });
    script.Then("IDD_135", [](QWidget* page) { Click(page, 1); });
    ASSERT_TRUE(Design(script));
    // Page 1 was left with its default server name, and that name becomes the file name.
    ASSERT_TRUE(Exists(InFolder("SorrelFTPD32.ftpd")));
    EXPECT_EQ(label->text(), "Files are read and written in " + Root());
    EXPECT_EQ(context->folderOrigin, FolderOrigin::Here);
}

TEST_F(DesignSequenceGuiTest, TenMovesThenCancelOnPage5ReturnToTheWelcomeScreenKeepingValues) {
    // Page 1 refuses an empty root directory. Setting it in the state beforehand lets a step press
    // Next without typing a folder; the tests below do the same.
    state.definition.rootDirectory = folder().string();
    ModalScript script;
    script.Then("IDD_102", [](QWidget* page) {
        SetText(page, 1002, "Kept");
        Click(page, 1);
    });
    // Each round is one Next from page 2 and one Back from page 5, so five rounds make the ten
    // moves. With page 1 before them and one last visit to pages 2 and 5 after them, the script
    // has 1 + 10 + 2 = 13 steps.
    for (int i = 0; i < 5; ++i) {
        script.Then("IDD_131", [](QWidget* page) { Click(page, 1); });
        script.Then("IDD_135", [](QWidget* page) { Click(page, 2); });
    }
    script.Then("IDD_131", [](QWidget* page) {
        // The default of 600 seconds has come through all the rounds unchanged.
        EXPECT_EQ(Text(page, 1003), "600");
        Click(page, 1);
    });
    script.Then("IDD_135", [&](QWidget* page) {
        // Page 5 proposes its file from the name typed on page 1.
        EXPECT_EQ(Text(page, 1002), QString::fromStdString(InFolder("Kept.ftpd").string()));
        SetText(page, 1002, "/edited/by/hand.ftpd");
        // Button 1038 leaves page 5 without storing its boxes. Button 2, Back, would have stored
        // the edited path, so the edit above tells the two ways out apart.
        Click(page, 1038);
    });
    ASSERT_TRUE(Design(script));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(state.definition.serverName, "Kept");
    EXPECT_EQ(state.definitionFilePath, InFolder("Kept.ftpd").string()) << "Cancel kept no edit";
    EXPECT_FALSE(Exists(InFolder("Kept.ftpd")));
    EXPECT_FALSE(Exists(InFolder("ftpharbor.startup")));

    // A second design in the same run starts from the first one's values.
    ModalScript again;
    // The state outlives the sequence: page 1 is filled from it again and shows the name stored by
    // the first run.
    again.Then("IDD_102", [](QWidget* page) {
        EXPECT_EQ(Text(page, 1002), "Kept");
        Click(page, 2);
    });
    EXPECT_TRUE(Design(again));
}

TEST_F(DesignSequenceGuiTest, CancelOnPage1ReachedByBackEndsTheSequence) {
    state.definition.rootDirectory = folder().string();
    // A path left over from earlier, so that the check at the end can tell a reset from a value
    // that was never set.
    state.userFilePath = "/chosen/earlier.user";
    ModalScript script;
    script.Then("IDD_102", [](QWidget* page) { Click(page, 1); });
    script.Then("IDD_131", [](QWidget* page) { Click(page, 2); });
    // Page 1 is reached a second time through Back, and Escape there must end the sequence just as
    // it does on the first visit.
    script.Then("IDD_102", [](QWidget* page) { Key(page, Qt::Key_Escape); });
    ASSERT_TRUE(Design(script));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(state.userFilePath, InFolder("default.user").string()) << "page 1 resets it";
    EXPECT_TRUE(exitStatuses.empty());
}

TEST_F(DesignSequenceGuiTest, CancelOnPage2EndsTheProgramWithStatus0WritingNothing) {
    state.definition.rootDirectory = folder().string();
    ModalScript script;
    script.Then("IDD_102", [](QWidget* page) { Click(page, 1); });
    script.Then("IDD_131", [](QWidget* page) {
        // 1234 lies within the accepted 60 to 100000, so the 600 found afterwards shows that
        // Cancel discarded a valid entry, not that a check refused it.
        SetText(page, 1003, "1234");
        Click(page, 3);
    });
    ASSERT_TRUE(Design(script));
    // The fixture's exit hook notes the status and lets the test go on. The comparison with a list
    // of one zero also proves that it was called exactly once.
    EXPECT_EQ(exitStatuses, std::vector<int>{0});
    EXPECT_EQ(state.definition.timeoutSeconds, 600) << "nothing stored";
    EXPECT_TRUE(std::filesystem::is_empty(folder())) << "nothing written";
}

TEST_F(DesignSequenceGuiTest, CancelOnPage2EndsTheRealProcess) {
    // In this style the child process starts the test program anew and runs this test up to the
    // EXPECT_EXIT statement. A plain fork would carry over only the calling thread, which is a
    // poor base for a GUI program.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    state.definition.rootDirectory = folder().string();
    // Puts the real exit in place of the recording hook. From here on the sequence may only be run
    // inside the child process.
    context->exitProgram = &ExitProcessNow;
    // The block runs in the child. If the sequence returned instead of ending the process, the
    // child would go on to exit with status 3, and the expected status 0 would not be met. The
    // empty pattern accepts whatever is printed to stderr.
    EXPECT_EXIT(
        {
            ModalScript script;
            script.Then("IDD_102", [](QWidget* page) { Click(page, 1); });
            script.Then("IDD_131", [](QWidget* page) { Click(page, 3); });
            Design(script);
            std::fprintf(stderr, "still running\n");
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(std::filesystem::is_empty(folder()));
}

TEST_F(DesignSequenceGuiTest, ValidationFailuresShowTheLimitFocusTheBoxAndStoreNothing) {
    // A copy to compare with after each refusal: a page must check all its boxes before it stores
    // the first one.
    const ServerDefinition before = state.definition;
    ModalScript script;
    // One step makes all the wrong entries in turn. This works because a refused Next leaves the
    // page open, so the script does not move on until the last click, when all boxes are valid.
    script.Then("IDD_102", [&](QWidget* page) {
        // 33 characters, one more than the limit of 32.
        SetText(page, 1002, QString(33, 'n'));
        Click(page, 1);
        // Inside a lambda a failed assertion leaves only the lambda, so the rest of this step is
        // skipped while the script itself goes on.
        ASSERT_EQ(prompts.messages.size(), 1U);
        EXPECT_EQ(prompts.messages.back().caption, "ERROR");
        EXPECT_EQ(prompts.messages.back().text, "Server name: enter no more than 32 characters.");
        EXPECT_EQ(page->focusWidget(), Control(page, 1002));

        SetText(page, 1002, "../escape");  // the name becomes the server's file names
        Click(page, 1);
        EXPECT_EQ(
            prompts.messages.back().text,
            "Server name: it names the server's files, so it cannot be empty, \u201C.\u201D or "
            "\u201C..\u201D, nor hold \u201C/\u201D.");
        EXPECT_EQ(page->focusWidget(), Control(page, 1002));
        EXPECT_EQ(state.definition, before);
        EXPECT_EQ(state.definition, before);

        SetText(page, 1002, "Main");
        SetText(page, 1019, "0");  // unticked or not, 0 is refused
        SetChecked(page, 1013, false);
        Click(page, 1);
        EXPECT_EQ(prompts.messages.back().text,
                  "Max anonymous connections: enter a number from 1 to 65535.");
        EXPECT_EQ(page->focusWidget(), Control(page, 1019));
        EXPECT_EQ(state.definition, before);

        SetText(page, 1019, "16");
        // One value that is no number, one just below the range and one far above it. 3000000000
        // still fits 32 unsigned bits but not 32 signed ones, so it must be refused as typed,
        // before any narrowing.
        for (const char* port : {"ftp", "0", "3000000000"}) {
            SetText(page, 1003, port);
            Click(page, 1);
            EXPECT_EQ(prompts.messages.back().text, "Server port: enter a number from 1 to 65535.");
            EXPECT_EQ(page->focusWidget(), Control(page, 1003));
            // The port check names the box too, rather than calling the port used.
            Click(page, 1012);
            EXPECT_EQ(prompts.messages.back().text, "Server port: enter a number from 1 to 65535.");
        }

        // The port is made valid again, as the root directory is looked at only after the boxes
        // have passed their own checks.
        SetText(page, 1003, "21");
        SetText(page, 1005, QString::fromStdString(InFolder("missing").string()));
        Click(page, 1);
        EXPECT_EQ(prompts.messages.back().caption, "ERROR");
        EXPECT_EQ(prompts.messages.back().text, "the server root directory does not exist");
        // The directory check comes after storing, unlike the checks above. From here on the state
        // differs from the first copy although the page is still open.
        EXPECT_EQ(state.definition.serverName, "Main") << "stored before the check";
        SetText(page, 1005, "");
        Click(page, 1);
        EXPECT_EQ(prompts.messages.back().text, "the server root directory can not be empty");
        SetText(page, 1005, QString::fromStdString(folder().string()));
        Click(page, 1);
    });
    script.Then("IDD_131", [&](QWidget* page) {
        // A new copy is needed, because page 1 has stored its values by now.
        const ServerDefinition stored = state.definition;
        SetChecked(page, 1001, false);
        // One below the lowest accepted value. It is refused although the timeout box has just
        // been unticked, so the range holds whether the timeout is used or not.
        SetText(page, 1003, "59");
        Key(page, Qt::Key_Escape);  // Back validates too
        EXPECT_EQ(prompts.messages.back().text,
                  "Seconds of idling: enter a number from 60 to 100000.");
        EXPECT_EQ(page->focusWidget(), Control(page, 1003));
        EXPECT_EQ(state.definition, stored);
        SetText(page, 1003, "60");
        Click(page, 2);
    });
    script.Then("IDD_102", [](QWidget* page) { Click(page, 2); });
    ASSERT_TRUE(Design(script));
    EXPECT_EQ(state.definition.timeoutEnabled, 0);
    // The 60 typed last passed the check, but with the box unticked only the "off" is stored and
    // the earlier 600 seconds stay.
    EXPECT_EQ(state.definition.timeoutSeconds, 600);
}

TEST_F(DesignSequenceGuiTest, FinishIntoAnUnwritableFolderNamesTheFileAndKeepsThePageOpen) {
    state.definition.rootDirectory = folder().string();
    ModalScript script;
    script.Then("IDD_102", [](QWidget* page) { Click(page, 1); });
    script.Then("IDD_131", [](QWidget* page) { Click(page, 1); });
    script.Then("IDD_135", [&](QWidget* page) {
        // The directories on this path do not exist, so the file cannot be opened there even when
        // the tests run with full rights.
        SetText(page, 1003, QString::fromStdString(InFolder("no/such/dir/a.vfs").string()));
        Click(page, 1);
        ASSERT_FALSE(prompts.messages.empty());
        EXPECT_EQ(prompts.messages.back().caption, "ERROR");
        EXPECT_TRUE(prompts.messages.back().text.contains(
            QString::fromStdString(InFolder("no/such/dir/a.vfs").string())));
        EXPECT_TRUE(page->isVisible());
        // Finish writes the definition before the virtual file system file and does not take it
        // back when the later step fails.
        EXPECT_TRUE(Exists(InFolder("SorrelFTPD32.ftpd"))) << "earlier step kept";
        SetText(page, 1003, QString::fromStdString(InFolder("a.vfs").string()));
        // The page is still usable after the error: with a path that can be written, the same
        // button completes the sequence.
        Click(page, 1);
    });
    ASSERT_TRUE(Design(script));
    EXPECT_TRUE(Exists(InFolder("a.vfs")));
    EXPECT_TRUE(Exists(InFolder("ftpharbor.startup")));
}

TEST_F(DesignSequenceGuiTest, FinishRunAsRootRefusesALinkAnotherUserPlantedNamingIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "owners of links and folders can be set by root only";
    state.definition.rootDirectory = folder().string();
    const std::filesystem::path shared = InFolder("shared");
    // The mode is set by a separate chmod afterwards, because the process umask would take write
    // rights away from a mode given at creation.
    std::filesystem::create_directory(shared);
    ::chmod(shared.c_str(), 0777);
    Write(InFolder("victim"), "root's own\n");
    std::filesystem::create_symlink(InFolder("victim"), shared / "a.vfs");
    // lchown changes the owner of the link itself; chown would follow it and give the target file
    // away instead.
    ASSERT_EQ(::lchown((shared / "a.vfs").c_str(), 65534, 65534), 0);
    ModalScript script;
    script.Then("IDD_102", [](QWidget* page) { Click(page, 1); });
    script.Then("IDD_131", [](QWidget* page) { Click(page, 1); });
    script.Then("IDD_135", [&](QWidget* page) {
        SetText(page, 1003, QString::fromStdString((shared / "a.vfs").string()));
        Click(page, 1);
        ASSERT_FALSE(prompts.messages.empty());
        EXPECT_EQ(prompts.messages.back().caption, "ERROR");
        EXPECT_EQ(prompts.messages.back().text.toStdString(),
                  "Cannot write \u201C" + (shared / "a.vfs").string() +
                      "\u201D: it is a link owned by nobody in a folder others can change");
        EXPECT_TRUE(page->isVisible());
        SetText(page, 1003, QString::fromStdString(InFolder("a.vfs").string()));
        Click(page, 1);
    });
    ASSERT_TRUE(Design(script));
    // The link's target still has its content, so the refusal came before the file was opened for
    // writing and emptied.
    EXPECT_EQ(Read(InFolder("victim")), "root's own\n");
    EXPECT_TRUE(Exists(InFolder("a.vfs")));
}

TEST_F(DesignSequenceGuiTest, RegisteredPagesThreeAndFourAreShownInTheirPlaces) {
    state.definition.rootDirectory = folder().string();
    int shown = 0;
    // Registers a factory that the loop calls when it reaches page 3. The counter is captured by
    // reference and must outlive the run, which it does as a local of the test.
    views.setDesignPage(3, [&shown](WizardContext& c, QWidget* parent) {
        ++shown;
        auto page = std::make_unique<NextAtOnce>(c, parent);
        auto* raw = page.get();
        // The factory runs before the page is shown, so leaving at once would come too early. The
        // queued call waits for an event loop to run, and Qt drops it if the page has been
        // destroyed by then.
        QMetaObject::invokeMethod(
            raw, [raw] { raw->next(); }, Qt::QueuedConnection);
        return page;
    });
    ModalScript script;
    script.Then("IDD_102", [](QWidget* page) { Click(page, 1); });
    script.Then("IDD_131", [](QWidget* page) { Click(page, 1); });
    script.Then("IDD_135", [](QWidget* page) { Click(page, 1038); });
    ASSERT_TRUE(Design(script));
    // The script has no step for page 3, as that page closes itself; the counter is what proves
    // that it was shown, and only once.
    EXPECT_EQ(shown, 1);
}

// Changing the port of an existing server on the pages keeps every other setting and the
// files it names; Finish asks before it replaces the definition it proposed itself.
TEST_F(DesignSequenceGuiTest, StartingFromADefinitionKeepsItsSettingsAndFinishAsksFirst) {
    const std::string dir = folder().string();
    std::filesystem::create_directories(InFolder("srv"));
    // One line that maps the folder to the mount point "/". The definition has no key for the root
    // directory, so page 1 has to find it here.
    const std::string vfs = dir + "|/|default|default|755|r\r\n";
    Write(InFolder("srv/main.vfs"), vfs);
    Write(InFolder("srv/team.user"), "zoe:2::web:1:0:0:0:0:0:0:0::default\r\n");
    Write(InFolder("srv/team.allow"), "zoe@192.0.2.1\r\n");
    // Gives the definition with only the port left open, so the same text serves as the file
    // before and after: "21" is what is loaded, "2121" what Finish must write, with each other
    // byte the same.
    const auto definition = [&](const std::string& port) {
        return "[FTPD]\r\nSERVER_NAME=main\r\nSERVER_IP=10.0.0.2\r\nLISTEN_PORT=" + port +
               "\r\nALLOW_ANON=0\r\nUSE_ANON_MAX=1\r\nANON_MAX=16\r\nUSE_USER_MAX=1\r\n"
               "USER_MAX=32\r\nUSE_MAXUSER_PER_IP=1\r\nMAXUSER_PER_IP=2\r\nIPCHK=2\r\n"
               "IPCHK_DATA=0\r\nPASV_IP_ROLLING=0\r\nAUTO_CHOOSE_IP=1\r\nVFSFILE=" +
               dir + "/srv/main.vfs\r\nUSRFILE=" + dir + "/srv/team.user\r\nIPFILE=" + dir +
               "/srv/team.allow\r\nUSE_DATAPORT_RANGE=0\r\nPORT_FROM=200\r\nPORT_TO=500\r\n"
               "TIMEOUT=1200\r\n";
    };
    const std::string source = InFolder("srv/main.ftpd").string();
    Write(source, definition("21"));
    Write(InFolder("bad.ftpd"), "[FTPD]\r\nTIMEOUT=soon\r\n");

    // Answers are used up in the order they are queued: first the broken file, then the good one,
    // then Cancel and Replace for the two clicks on Finish. A choice is the index of the button in
    // the question, so 1 is Cancel and 0 is Replace.
    prompts.AnswerOpenFile(QString::fromStdString(InFolder("bad.ftpd").string()));
    prompts.AnswerOpenFile(QString::fromStdString(source));
    prompts.AnswerChoice(1);  // Cancel
    prompts.AnswerChoice(0);  // Replace
    ModalScript script;
    script.Then("IDD_102", [&](QWidget* page) {
        Click(page, BasicOptionsIds::kLoadDefinition);
        ASSERT_EQ(prompts.messages.size(), 1U);
        EXPECT_EQ(prompts.messages[0].caption, "ERROR");
        EXPECT_TRUE(prompts.messages[0].text.contains("TIMEOUT=soon"))
            << prompts.messages[0].text.toStdString();
        EXPECT_EQ(Text(page, 1002), "SorrelFTPD32") << "a refused file changes nothing";

        Click(page, BasicOptionsIds::kLoadDefinition);
        EXPECT_EQ(prompts.openRequests.back().filter.left(29), "FTP server configuration file");
        EXPECT_EQ(Text(page, 1002), "main");
        EXPECT_EQ(Text(page, 1005), QString::fromStdString(dir)) << "the / mount point";
        EXPECT_FALSE(IsChecked(page, 1011));
        SetText(page, 1003, "2121");
        Click(page, 1);
    });
    script.Then("IDD_131", [](QWidget* page) {
        EXPECT_TRUE(IsChecked(page, 1023));
        EXPECT_EQ(Text(page, 1003), "1200");
        Click(page, 1);
    });
    script.Then("IDD_135", [&](QWidget* page) {
        EXPECT_EQ(Text(page, 1002), QString::fromStdString(source));
        EXPECT_EQ(Text(page, 1005), QString::fromStdString(dir + "/srv/team.user"));
        // The box follows the start-up list and is off for a loaded server that the list does not
        // name. That is why no start-up file is expected at the end.
        EXPECT_FALSE(IsChecked(page, 1001)) << "the start-up list does not name it";
        Click(page, 1);  // answered No: nothing written, the page stays
        EXPECT_TRUE(page->isVisible());
        EXPECT_EQ(Read(source), definition("21"));
        Click(page, 1);  // answered Yes
    });
    ASSERT_TRUE(Design(script));
    ASSERT_EQ(prompts.questions.size(), 2U);
    EXPECT_EQ(prompts.questions[0].caption, "WARNING");
    EXPECT_EQ(prompts.questionButtons[0], QStringList({"Replace", "Cancel"}));
    EXPECT_EQ(prompts.questions[0].text,
              QString::fromStdString(source) + " already exists.\nDo you want to replace it?");
    EXPECT_EQ(Read(source), definition("2121"));
    EXPECT_EQ(Read(InFolder("srv/main.vfs")), vfs);
    EXPECT_EQ(Read(InFolder("srv/team.user")), "zoe:2::web:1:0:0:0:0:0:0:0::default\r\n");
    EXPECT_EQ(Read(InFolder("srv/team.allow")), "zoe@192.0.2.1\r\n");
    EXPECT_FALSE(Exists(InFolder("ftpharbor.startup")));
    // The one message is the error about the broken file. The loaded lists hold entries, so Finish
    // has nothing to say about empty files.
    EXPECT_EQ(prompts.messages.size(), 1U) << "no \"file is empty\" message";
    EXPECT_TRUE(prompts.AllAnswersUsed());

    // A new design from the welcome screen proposes its own files again; a name chosen with
    // the chooser was confirmed there, so Finish does not ask twice.
    prompts.AnswerSaveFile(QString::fromStdString(source));
    ModalScript again;
    again.Then("IDD_102", [](QWidget* page) { Click(page, 1); });
    again.Then("IDD_131", [](QWidget* page) { Click(page, 1); });
    again.Then("IDD_135", [&](QWidget* page) {
        Click(page, FinishIds::kDefinitionBrowse);
        Click(page, 1);
    });
    ASSERT_TRUE(Design(again));
    // Still the two questions of the first design: the definition exists and is replaced, but the
    // save chooser has already settled that.
    EXPECT_EQ(prompts.questions.size(), 2U);
    // The team.user path of the loaded server does not carry over into the new design.
    EXPECT_EQ(state.userFilePath, InFolder("default.user").string());
}

}  // namespace
}  // namespace ftpd::test
