// The user management dialog's model on a users file of 100,000 records and an allow file
// of 100,000 entries: each command reads and rewrites its whole file, as the dialog must.
#include <benchmark/benchmark.h>

#include <string>

#include "UsersBenchSupport.h"
#include "models/UserManagerModel.h"
#include "models/WizardState.h"

namespace ftpd::bench {
namespace {

// One pair of files for the whole program, made on first use: a benchmark starts from what the
// earlier ones left in them.
UsersFiles& Files() {
    static UsersFiles files;
    return files;
}

// A model ready for commands. The paths must be in state before Initialise is called, which is why
// that call stands last in the constructor.
struct Opened {
    WizardState state;
    UserManagerModel model{state};
    Opened() {
        state.userFilePath = Files().users();
        state.allowFilePath = Files().allow();
        model.Initialise();
    }
    UserManagerForm Form() const { return model.CurrentForm(); }
};

void Open(benchmark::State& state) {
    for (auto _ : state) {
        // A new model each round, so the timing covers Initialise on both files and the
        // destruction of what it loaded.
        Opened opened;
        benchmark::DoNotOptimize(opened.model.users().size());
    }
}

void SelectUser(benchmark::State& state) {
    Opened opened;
    int index = 0;
    for (auto _ : state) {
        // With 100,000 users the rounds select 7919, 15838, 23757 and so on, far apart in the
        // list; the remainder keeps the index below kUsers.
        index = (index + 7919) % kUsers;
        benchmark::DoNotOptimize(opened.model.ShowSelectedUser(index));
    }
}

void AddUser(benchmark::State& state) {
    Opened opened;
    int serial = 0;
    for (auto _ : state) {
        // Starts from the model's current form and changes nothing but the name, which the serial
        // number keeps different from round to round.
        UserManagerForm form = opened.Form();
        form.userName = "added" + std::to_string(serial++);
        benchmark::DoNotOptimize(opened.model.AddUser(form));
    }
}

void UpdateUser(benchmark::State& state) {
    Opened opened;
    // The form goes back as the model gave it, so this times an update without edits.
    for (auto _ : state) benchmark::DoNotOptimize(opened.model.UpdateUser(opened.Form()));
}

void DeleteAddress(benchmark::State& state) {
    Opened opened;
    for (auto _ : state) {
        // Adding the address is preparation and stays off the clock. The form is fetched again
        // afterwards, so that DeleteAddress gets one that matches the model after the addition,
        // with the address filled in once more.
        state.PauseTiming();
        UserManagerForm form = opened.Form();
        form.address = "172.16.";
        opened.model.AddAddress(form);
        form = opened.Form();
        form.address = "172.16.";
        state.ResumeTiming();
        benchmark::DoNotOptimize(opened.model.DeleteAddress(form));
    }
}

BENCHMARK(Open)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SelectUser)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(AddUser)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(UpdateUser)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(DeleteAddress)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace ftpd::bench

BENCHMARK_MAIN();
