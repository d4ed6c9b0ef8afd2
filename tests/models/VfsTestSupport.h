/*
 * Helpers for tests of the vfs models: fixture bytes are read from the vfs folder below
 * FTPD_FIXTURES, and file dialogs are answered from queues. A test fills the queues before it runs
 * the model, then compares the recorded questions with what it expected.
 */
#pragma once
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "models/FilePrompts.h"

namespace ftpd::test {

inline std::string Fixture(const std::string& name) {
    return ReadBytes(std::string(FTPD_FIXTURES) + "/vfs/" + name);
}

// Chooser answers given in advance; every question asked is recorded.
class ScriptedVfsPrompts : public FilePrompts {
public:
    // An entry of std::nullopt is an answer and is handed back as such, while an empty queue means
    // the question was not expected and throws.
    std::deque<std::optional<std::string>> openAnswers;
    std::deque<std::optional<std::string>> saveAnswers;
    std::vector<DataFileKind> opened;
    std::vector<std::string> saveProposals;
    std::deque<ChangedFileAnswer> changedAnswers;
    std::vector<std::string> changedFiles;

    std::optional<std::string> ChooseFileToOpen(DataFileKind kind, const std::string&) override {
        // Recorded before the answer is taken, so the question is on record even when Next throws.
        opened.push_back(kind);
        return Next(openAnswers);
    }
    std::optional<std::string> ChooseFileToSave(DataFileKind,
                                                const std::string& proposed) override {
        saveProposals.push_back(proposed);
        return Next(saveAnswers);
    }
    ChangedFileAnswer AskFileChanged(const std::string& path) override {
        changedFiles.push_back(path);
        if (changedAnswers.empty()) throw std::logic_error("a question nobody expected");
        const ChangedFileAnswer answer = changedAnswers.front();
        changedAnswers.pop_front();
        return answer;
    }

private:
    static std::optional<std::string> Next(std::deque<std::optional<std::string>>& answers) {
        if (answers.empty()) throw std::logic_error("a chooser nobody expected");
        // Copied out first, because pop_front destroys the element that front refers to.
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace ftpd::test
