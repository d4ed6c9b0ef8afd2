// The real virtual file system editor on a file of 10,000 mount lines, on the offscreen
// platform: opening until it is painted, then each command as the administrator gives it,
// the tree beside the list included. Prints the slowest of several runs of each.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>

#include "VfsBenchSupport.h"
#include "models/WizardState.h"
#include "wizard/app/ControlIds.h"
#include "wizard/app/Prompts.h"
#include "wizard/app/ViewRegistry.h"
#include "wizard/app/WizardContext.h"
#include "wizard/vfs/VfsEditorDlg.h"

namespace ftpd {
namespace {

// Answers the editor's prompts without opening a window, so the run needs nobody at the screen.
// Messages and questions go to stderr, which keeps them apart from the report on stdout.
class Answers final : public PromptBackend {
public:
    // The reply to both file prompts; it has to be set before the command that asks.
    QString file;
    void Message(QWidget*, const QString&, const QString& text, QMessageBox::Icon) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    std::optional<QString> OpenFile(QWidget*, const FileChoice&) override { return file; }
    std::optional<QString> SaveFile(QWidget*, const FileChoice&) override { return file; }
    std::optional<QString> Folder(QWidget*, const QString&, const QString&) override {
        return std::nullopt;
    }
    // The bench changes its file only through the editor, so no question is expected.
    int Choose(QWidget*, const QString&, const QString& text, const QStringList&) override {
        std::fprintf(stderr, "question: %s\n", qPrintable(text));
        return -1;
    }
};

struct Time {
    double wall = 0;  // milliseconds
    double cpu = 0;   // milliseconds of this process: what the machine's load does not add
};

// Processor time used by all threads of this process. Seconds and nanoseconds are both brought to
// milliseconds: 1 s and 250000000 ns give 1250.
double CpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Runs one step and then the events it left pending, so that deferred layout and painting count as
// part of the command. The processor clock is read first at the start and last at the end, so its
// span encloses the wall clock's.
Time Milliseconds(const std::function<void()>& step) {
    QElapsedTimer clock;
    const double cpuStart = CpuMilliseconds();
    clock.start();
    step();
    QApplication::processEvents();
    return {static_cast<double>(clock.nsecsElapsed()) / 1e6, CpuMilliseconds() - cpuStart};
}

// Takes the largest wall time and the largest processor time separately; they may come from
// different runs. The verdict rests on processor time alone: 400 ms wall with 120 ms cpu passes a
// limit of 250. Reaching the limit exactly counts as too slow.
void Report(const char* what, const std::vector<Time>& times, double limit) {
    double wall = 0;
    double cpu = 0;
    for (const Time& time : times) {
        wall = std::max(wall, time.wall);
        cpu = std::max(cpu, time.cpu);
    }
    std::printf("%-32s wall %7.1f ms  cpu %7.1f ms  (limit %.0f ms) %s\n", what, wall, cpu, limit,
                cpu < limit ? "ok" : "TOO SLOW");
}

}  // namespace
}  // namespace ftpd

// Puts a new editor through the same sequence of commands in each run and collects one time per
// command and run. The site folder is shared by the runs. The exit code is 0 whatever the verdicts
// are; they appear in the printed table.
int main(int argc, char** argv) {
    using namespace ftpd;
    QApplication app(argc, argv);
    vfsbench::Site site;
    Answers answers;
    // Set before the first editor exists, so that no prompt reaches a real dialog.
    Prompts::SetBackend(&answers);
    const ViewRegistry views = BuildViewRegistry();
    constexpr int kRuns = 5;

    std::vector<Time> open, select, add, remove, update, save, saveAs, openCommand, newFile, ok;
    for (int run = 0; run < kRuns; ++run) {
        WizardState state;
        state.vfsFilePath = site.VfsPath();
        state.userFilePath = site.UsersPath();
        WizardContext context(state, views);
        context.currentDirectory = [&] { return site.root(); };
        auto editor = std::make_unique<CVfsEditorDlg>(context, nullptr);
        editor->setFileMode(true);
        // show() alone may leave the painting for later; grab() renders the widget and its
        // children at once, so the time includes it.
        open.push_back(Milliseconds([&] {
            editor->show();
            editor->grab();  // painted, list and tree included
        }));
        QWidget* d = editor.get();
        auto* list = FindControl<QListView>(d, 1015);
        const auto click = [&](int id) { FindControl<QPushButton>(d, id)->click(); };
        // Goes through the selection model, as a click on the row would. ClearAndSelect drops the
        // previous selection, so the command that follows acts on this row alone.
        const auto selectRow = [&](int row) {
            list->selectionModel()->select(list->model()->index(row, 0),
                                           QItemSelectionModel::ClearAndSelect);
        };
        select.push_back(Milliseconds([&] { selectRow(5000); }));
        // Filling in the two fields is timed together with the button, since the editor may react
        // to the text as well.
        add.push_back(Milliseconds([&] {
            FindControl<QLineEdit>(d, 1003)->setText(QString::fromStdString(site.Folder(3)));
            FindControl<QLineEdit>(d, 1004)->setText(QStringLiteral("/dept3/added/here"));
            click(1013);
        }));
        // Selecting the row is preparation here and is not timed; showing a line has its own
        // measurement above. The same holds for the row that is deleted below.
        selectRow(7000);
        update.push_back(Milliseconds([&] {
            FindControl<QLineEdit>(d, 1004)->setText(QStringLiteral("/dept4/moved/there"));
            click(1016);
        }));
        selectRow(6000);
        remove.push_back(Milliseconds([&] { click(1014); }));
        // The answer for Save As: a second file beside site.vfs.
        answers.file = QString::fromStdString((site.root() / "copy.vfs").string());
        saveAs.push_back(
            Milliseconds([&] { d->findChild<QAction*>(ControlName(32772))->trigger(); }));
        save.push_back(
            Milliseconds([&] { d->findChild<QAction*>(ControlName(32773))->trigger(); }));
        // The open prompt is answered with the site's own file, so the menu command reads a full
        // list again.
        answers.file = QString::fromStdString(site.VfsPath());
        openCommand.push_back(
            Milliseconds([&] { d->findChild<QAction*>(ControlName(32771))->trigger(); }));
        // From here on prompts are answered with the copy, so a file name asked for by OK or New
        // does not lead to site.vfs.
        answers.file = QString::fromStdString((site.root() / "copy.vfs").string());
        ok.push_back(Milliseconds([&] { click(1); }));
        // Shown again so that New is measured on a visible window even if OK has closed it.
        editor->show();
        newFile.push_back(
            Milliseconds([&] { d->findChild<QAction*>(ControlName(32774))->trigger(); }));
    }
    std::printf("virtual file system editor, %d mount lines, worst of %d runs:\n",
                vfsbench::kMountLines, kRuns);
    Report("open (read, sort, tree, paint)", open, 500);
    Report("show a line", select, 250);
    Report("Add", add, 250);
    Report("Update", update, 250);
    Report("Delete", remove, 250);
    Report("Save As", saveAs, 250);
    Report("Save", save, 250);
    Report("Open (menu)", openCommand, 250);
    Report("OK", ok, 250);
    Report("New", newFile, 250);
    // answers is a local of main, so the backend is taken away before it is destroyed.
    Prompts::SetBackend(nullptr);
    return 0;
}
