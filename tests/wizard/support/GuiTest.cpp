/*
 * Gives each GUI test a Qt application, a temporary folder as current directory and a wizard
 * context with fixed answers for addresses, ports and program exit, and goes back to the former
 * folder afterwards. The helpers that take a control id go through Control, which records a
 * missing control as a failure but lets the test run on with a null pointer, so each of them copes
 * with null.
 */
#include "GuiTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <fstream>
#include <iterator>

#include "texts/UiLanguage.h"

namespace ftpd::test {

void EnsureApplication() {
    if (QApplication::instance() != nullptr) return;
    // QApplication keeps referring to argc and argv for as long as it lives, so they are static
    // rather than local.
    static int argc = 1;
    static char name[] = "ftpdwizard-tests";
    static char* argv[] = {name, nullptr};
    // Kept for the whole test program; destroying Qt during static teardown is not safe.
    static QApplication* app = new QApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ftpdwizard"));
    InstallTranslators(*app);
}

// In the first test this runs before SetUp has created the QApplication, so building the registry
// must not create widgets.
GuiTest::GuiTest() : views(BuildViewRegistry()) {}
GuiTest::~GuiTest() = default;

void GuiTest::SetUp() {
    EnsureApplication();
    temp_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(temp_->isValid());
    folder_ = std::filesystem::path(temp_->path().toStdString());
    previousFolder_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    context = std::make_unique<WizardContext>(state, views);
    // Reads the member at each call, so a test can still change the address list after SetUp.
    context->hostAddresses = [this] { return hostAddresses; };
    context->probePort = [](std::uint32_t) { return PortStatus::Free; };
    context->exitProgram = [this](int status) { exitStatuses.push_back(status); };
}

void GuiTest::TearDown() {
    EXPECT_TRUE(prompts.AllAnswersUsed()) << "a scripted chooser answer was not used";
    // Leave the folder before it is deleted. Otherwise the process would stand in a removed
    // directory, and current_path() in the next SetUp would throw.
    std::filesystem::current_path(previousFolder_);
    temp_.reset();
}

std::string GuiTest::Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool GuiTest::Exists(const std::filesystem::path& path) { return std::filesystem::exists(path); }

void GuiTest::Write(const std::filesystem::path& path, const std::string& bytes) {
    // Binary mode keeps "\r\n" exactly as given. Existing content is replaced, and the parent
    // folder must exist already.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

QWidget* GuiTest::Control(const QWidget* dialog, int controlId) {
    QWidget* control = FindControl(dialog, controlId);
    EXPECT_NE(control, nullptr) << "no control " << ControlName(controlId).toStdString() << " in "
                                << dialog->objectName().toStdString();
    return control;
}

void GuiTest::Click(const QWidget* dialog, int controlId) {
    // click() rather than a mouse click at the centre, which may miss a wide check box's
    // hit area.
    if (auto* button = qobject_cast<QAbstractButton*>(Control(dialog, controlId))) button->click();
}

void GuiTest::SetText(const QWidget* dialog, int controlId, const QString& text) {
    QWidget* control = Control(dialog, controlId);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // Types into the box without choosing an entry. Qt ignores this on a combo box that is not
        // editable.
        combo->setEditText(text);
    } else {
        ADD_FAILURE() << "control " << controlId << " takes no text";
    }
}

QString GuiTest::Text(const QWidget* dialog, int controlId) {
    QWidget* control = Control(dialog, controlId);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->currentText();
    if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
    // Other kinds of control, such as a label, read as empty without a failure.
    return {};
}

void GuiTest::SetChecked(const QWidget* dialog, int controlId, bool checked) {
    auto* button = qobject_cast<QAbstractButton*>(Control(dialog, controlId));
    // A click flips the state, so it is sent only when the state differs: asking for true on a
    // checked box must not clear it. Clicking also runs the handlers a user's click would run.
    if (button != nullptr && button->isChecked() != checked) button->click();
}

bool GuiTest::IsChecked(const QWidget* dialog, int controlId) {
    auto* button = qobject_cast<QAbstractButton*>(Control(dialog, controlId));
    return button != nullptr && button->isChecked();
}

void GuiTest::Key(QWidget* dialog, int key) {
    // The key goes to the focused child first and reaches the dialog only if that child does not
    // use it.
    QWidget* target = dialog->focusWidget() != nullptr ? dialog->focusWidget() : dialog;
    QTest::keyClick(target, static_cast<Qt::Key>(key));
}

}  // namespace ftpd::test
