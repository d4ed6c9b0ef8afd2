// The real user management dialog, offscreen, on the same 100,000 users and allow entries:
// the combo boxes are filled, the dialog laid out and shown, each command runs through its
// button as a click would.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <memory>

#include "UsersBenchSupport.h"
#include "models/WizardState.h"
#include "wizard/app/ControlIds.h"
#include "wizard/app/ViewRegistry.h"
#include "wizard/app/WizardContext.h"
#include "wizard/users/UserManagerDlg.h"

namespace ftpd::bench {
namespace {

// Created on first use and shared by the benchmarks of this program, so what one command writes to
// the files is still there for the next.
UsersFiles& Files() {
    static UsersFiles files;
    return files;
}

// A dialog on the shared files, shown and ready for commands. The paths go into state before the
// dialog is created from the context. The dialog is declared last and so is destroyed first, while
// state, views and context still exist.
struct Shown {
    WizardState state;
    ViewRegistry views;
    WizardContext context{state, views};
    std::unique_ptr<CUserManagerDlg> dialog;
    Shown() {
        state.userFilePath = Files().users();
        state.allowFilePath = Files().allow();
        dialog = std::make_unique<CUserManagerDlg>(context);
        dialog->show();
        QApplication::processEvents();
    }
    // click() runs the connected slots before it returns; processing the events afterwards brings
    // the layout and painting they caused into the measured time.
    void Click(int id) {
        FindControl<QPushButton>(dialog.get(), id)->click();
        QApplication::processEvents();
    }
    QComboBox* Box(int id) { return FindControl<QComboBox>(dialog.get(), id); }
};

void OpenDialog(benchmark::State& state) {
    for (auto _ : state) {
        // Built and destroyed inside the loop, so closing the dialog is timed along with opening
        // it.
        Shown shown;
        benchmark::DoNotOptimize(shown.Box(1031)->count());
    }
}

void SelectUser(benchmark::State& state) {
    Shown shown;
    int index = 0;
    for (auto _ : state) {
        // Jumps through the list instead of stepping to the neighbour: 7919, 15838, 23757 and so
        // on with 100,000 users. The remainder keeps the index valid for smaller counts.
        index = (index + 7919) % kUsers;
        shown.Box(1031)->setCurrentIndex(index);
        QApplication::processEvents();
    }
}

void AddUser(benchmark::State& state) {
    Shown shown;
    int serial = 0;
    for (auto _ : state) {
        // The serial number gives each round a new name: added0, added1, added2.
        shown.Box(1031)->setEditText(QStringLiteral("added%1").arg(serial++));
        shown.Click(1006);
    }
}

void UpdateUser(benchmark::State& state) {
    Shown shown;
    for (auto _ : state) shown.Click(1008);
}

void DeleteAddress(benchmark::State& state) {
    Shown shown;
    for (auto _ : state) {
        // The entry is put in place with the clock stopped, so the timed click has something to
        // work on. The text is set a second time so that the click on 1010 finds it whatever the
        // first click left in the box.
        state.PauseTiming();
        shown.Box(1039)->setEditText(QStringLiteral("172.16."));
        shown.Click(1009);
        shown.Box(1039)->setEditText(QStringLiteral("172.16."));
        state.ResumeTiming();
        shown.Click(1010);
    }
}

void OpenUserList(benchmark::State& state) {
    Shown shown;
    for (auto _ : state) {
        shown.Box(1031)->showPopup();
        QApplication::processEvents();
        shown.Box(1031)->hidePopup();
        QApplication::processEvents();
    }
}

BENCHMARK(OpenDialog)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SelectUser)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(AddUser)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(UpdateUser)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(DeleteAddress)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(OpenUserList)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace ftpd::bench

// Written out because the dialogs need a QApplication first. It also takes Qt's own options out of
// argv before the benchmark library reads the rest.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
