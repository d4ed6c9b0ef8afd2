// The virtual file system editor's commands on a file of 10,000 mount lines, the tree
// beside the list included. Each command must stay well under a quarter of a second,
// opening under half a second.
#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "VfsBenchSupport.h"
#include "models/VfsEditorModel.h"
#include "models/VfsIntroModel.h"
#include "models/WizardState.h"

namespace ftpd {
namespace {

// Stands in for the file dialogs: both choices return next at once. It is empty until a benchmark
// sets it, which answers a prompt with no file.
class Answers : public FilePrompts {
public:
    std::optional<std::string> next;
    std::optional<std::string> ChooseFileToOpen(DataFileKind, const std::string&) override {
        return next;
    }
    std::optional<std::string> ChooseFileToSave(DataFileKind, const std::string&) override {
        return next;
    }
    // The bench's file changes only through the editor itself.
    ChangedFileAnswer AskFileChanged(const std::string&) override {
        return ChangedFileAnswer::Overwrite;
    }
};

// One folder for all benchmarks, created on first use, so the cost of writing the mount lines is
// not repeated for each editor.
vfsbench::Site& TheSite() {
    static vfsbench::Site site;
    return site;
}

// An editor model opened on the site's files. The model sits behind a pointer because the paths
// must be in state before it is constructed; file mode is then set before Opening. Being the last
// member, it is destroyed before the state and answers it was given.
struct Editor {
    WizardState state;
    Answers answers;
    std::unique_ptr<VfsEditorModel> model;

    Editor() {
        state.vfsFilePath = TheSite().VfsPath();
        state.userFilePath = TheSite().UsersPath();
        model = std::make_unique<VfsEditorModel>(state, TheSite().root(), answers);
        model->SetFileMode(true);
        model->Opening();
    }
    // The fields now shown, with both paths replaced. The physical path is one of the folders the
    // site really creates, disk7.
    VfsFields Form(const std::string& virtualPath) const {
        VfsFields fields = model->fields();
        fields.physicalPath = TheSite().Folder(7);
        fields.virtualPath = virtualPath;
        return fields;
    }
    // A row far from both ends: 5000 of 10,000, and 4999 when one line is missing.
    long Middle() const { return static_cast<long>(model->mountList().size() / 2); }
    // Finds the first line containing part by searching from the top, or gives -1. Callers put the
    // separators into part to match a whole field: "|/dept3/new/place|" does not match a line for
    // /dept3/new/place2.
    long RowOf(const std::string& part) const {
        const auto& lines = model->mountList().entries();
        for (std::size_t row = 0; row < lines.size(); ++row) {
            if (lines[row].find(part) != std::string::npos) return static_cast<long>(row);
        }
        return -1;
    }
};

void BM_OpenFileMode(benchmark::State& state) {
    for (auto _ : state) {
        Editor editor;
        benchmark::DoNotOptimize(editor.model->tree().top().childCount());
    }
}
BENCHMARK(BM_OpenFileMode)->Unit(benchmark::kMillisecond);

void BM_ShowLine(benchmark::State& state) {
    Editor editor;
    long row = 0;
    for (auto _ : state) {
        editor.model->SelectLine(row);
        // Moves by almost half the list each time, so successive lines are far apart: with 10,000
        // rows 0, 4999, 9998, 4997.
        row = (row + 4999) % static_cast<long>(editor.model->mountList().size());
    }
}
BENCHMARK(BM_ShowLine)->Unit(benchmark::kMicrosecond);

void BM_Add(benchmark::State& state) {
    Editor editor;
    for (auto _ : state) {
        editor.model->Add(editor.Form("/dept3/new/place"));
        // The added line is removed with the clock stopped, so that the list does not grow from
        // round to round. Its row is looked up rather than assumed, since the list decides where
        // the line goes.
        state.PauseTiming();
        editor.model->SelectLine(editor.RowOf("|/dept3/new/place|"));
        editor.model->Delete(editor.model->fields());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Add)->Unit(benchmark::kMicrosecond);

void BM_AddExistingVirtualPath(benchmark::State& state) {
    Editor editor;
    for (auto _ : state) editor.model->Add(editor.Form("/dept9/team9/project9989"));
}
BENCHMARK(BM_AddExistingVirtualPath)->Unit(benchmark::kMicrosecond);

void BM_DeleteAndAddBack(benchmark::State& state) {
    Editor editor;
    for (auto _ : state) {
        editor.model->SelectLine(editor.Middle());
        // A copy taken before the deletion, so that Add gets the fields of the very line just
        // removed. Selecting, deleting and adding are timed together.
        const VfsFields shown = editor.model->fields();
        editor.model->Delete(shown);
        editor.model->Add(shown);
    }
}
BENCHMARK(BM_DeleteAndAddBack)->Unit(benchmark::kMicrosecond);

void BM_Update(benchmark::State& state) {
    Editor editor;
    bool inherit = false;
    for (auto _ : state) {
        state.PauseTiming();
        editor.model->SelectLine(editor.Middle());
        VfsFields fields = editor.model->fields();
        // Flips from round to round, true, false, true, so that Update is not handed the same
        // setting twice running.
        fields.inherit = inherit = !inherit;
        state.ResumeTiming();
        editor.model->Update(fields);
    }
}
BENCHMARK(BM_Update)->Unit(benchmark::kMicrosecond);

void BM_Save(benchmark::State& state) {
    Editor editor;
    // The answer must be in place before SaveAs asks for it. That first save is outside the loop,
    // so only the repeated Save calls are timed.
    editor.answers.next = (TheSite().root() / "copy.vfs").string();
    editor.model->SaveAs(editor.model->fields());
    for (auto _ : state) editor.model->Save(editor.model->fields());
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

void BM_SaveAs(benchmark::State& state) {
    Editor editor;
    editor.answers.next = (TheSite().root() / "other.vfs").string();
    for (auto _ : state) editor.model->SaveAs(editor.model->fields());
}
BENCHMARK(BM_SaveAs)->Unit(benchmark::kMillisecond);

void BM_Ok(benchmark::State& state) {
    for (auto _ : state) {
        // Each round gets a newly opened editor, already saved under another name, with the clock
        // stopped. The editor goes out of scope after timing has resumed, so its destruction is
        // included.
        state.PauseTiming();
        Editor editor;
        editor.answers.next = (TheSite().root() / "ok.vfs").string();
        editor.model->SaveAs(editor.model->fields());
        state.ResumeTiming();
        editor.model->Ok(editor.model->fields());
    }
}
BENCHMARK(BM_Ok)->Unit(benchmark::kMillisecond);

void BM_OpenCommand(benchmark::State& state) {
    Editor editor;
    // The prompt is answered with the site's own mount file, so each round loads it anew into the
    // same editor.
    editor.answers.next = TheSite().VfsPath();
    for (auto _ : state) editor.model->Open(editor.model->fields());
}
BENCHMARK(BM_OpenCommand)->Unit(benchmark::kMillisecond);

void BM_New(benchmark::State& state) {
    for (auto _ : state) {
        // Opening the editor is off the clock, so New is timed on a freshly loaded list instead of
        // one that an earlier round has already emptied.
        state.PauseTiming();
        Editor editor;
        state.ResumeTiming();
        editor.model->New();
    }
}
BENCHMARK(BM_New)->Unit(benchmark::kMillisecond);

void BM_PageNext(benchmark::State& state) {
    WizardState wizard;
    wizard.definition.rootDirectory = TheSite().Folder(0);
    for (auto _ : state) {
        // Cleared each round so that Next starts from an empty list and cannot find the lines of
        // the round before. The model is a temporary, so building it is part of the time.
        wizard.vfsLines.Clear();
        VfsIntroModel(wizard).Next();
    }
}
BENCHMARK(BM_PageNext)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ftpd

BENCHMARK_MAIN();
