#pragma once
#include <gtest/gtest.h>
#include <QString>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ModalScript.h"
#include "ScriptedPrompts.h"
#include "models/WizardState.h"
#include "wizard/app/ControlIds.h"
#include "wizard/app/ViewRegistry.h"
#include "wizard/app/WizardContext.h"

class QWidget;

namespace ftpd::test {

// Base of the wizard's GUI tests (offscreen; the test's environment sets
// QT_QPA_PLATFORM and LANG). Each test gets a fresh state, the program's view registry,
// scripted prompts, fixed host addresses, a free port check, and its own empty temporary
// folder as the current working directory. Cancel on pages 2 to 4 calls the exit hook,
// which records the status instead of ending the process.
class GuiTest : public ::testing::Test {
protected:
    GuiTest();
    ~GuiTest() override;

    void SetUp() override;
    void TearDown() override;

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path InFolder(const std::string& name) const { return folder_ / name; }
    // The file's bytes ("" when it does not exist; see Exists).
    static std::string Read(const std::filesystem::path& path);
    static bool Exists(const std::filesystem::path& path);
    static void Write(const std::filesystem::path& path, const std::string& bytes);

public:
    // Control helpers by control id, failing the test when the control is missing; public
    // for the scripted steps that more than one test shares.
    static QWidget* Control(const QWidget* dialog, int controlId);
    static void Click(const QWidget* dialog, int controlId);
    static void SetText(const QWidget* dialog, int controlId, const QString& text);
    static QString Text(const QWidget* dialog, int controlId);
    static void SetChecked(const QWidget* dialog, int controlId, bool checked);
    static bool IsChecked(const QWidget* dialog, int controlId);
    // Sends a key to the dialog's focus widget (Enter, Escape).
    static void Key(QWidget* dialog, int key);

protected:
    WizardState state;
    ViewRegistry views;
    std::unique_ptr<WizardContext> context;
    ScriptedPrompts prompts;
    std::vector<int> exitStatuses;
    std::vector<std::string> hostAddresses{"192.168.0.9", "10.0.0.2"};

private:
    std::unique_ptr<QTemporaryDir> temp_;
    std::filesystem::path folder_;
    std::filesystem::path previousFolder_;
};

// The QApplication of the test program, created on first use.
void EnsureApplication();

}  // namespace ftpd::test
