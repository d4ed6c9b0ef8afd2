#pragma once
#include <sys/stat.h>

#include <cstdlib>
#include <stdexcept>

#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempFolder.h"

#include "models/FilePrompts.h"
#include "models/UserManagerModel.h"

namespace ftpd::test {

// An atomic write gives the file a new inode, so an unchanged inode means "not written".
inline ino_t Inode(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

inline unsigned Mode(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777u) : 0u;
}

// Answers the choosers and records the messages, as a test scripts them.
class ScriptedPrompts : public FilePrompts {
public:
    std::deque<std::optional<std::string>> openAnswers;
    std::deque<std::optional<std::string>> saveAnswers;
    std::vector<std::string> asked;  // "open users", "save allow", "not found users", ...

    std::optional<std::string> ChooseFileToOpen(DataFileKind kind, const std::string&) override {
        asked.push_back("open " + Name(kind));
        return Next(openAnswers);
    }
    std::optional<std::string> ChooseFileToSave(DataFileKind kind, const std::string&) override {
        asked.push_back("save " + Name(kind));
        return Next(saveAnswers);
    }
    void ShowNotFound(DataFileKind kind) override { asked.push_back("not found " + Name(kind)); }

private:
    static std::string Name(DataFileKind kind) {
        return kind == DataFileKind::Users ? "users" : "allow";
    }
    static std::optional<std::string> Next(std::deque<std::optional<std::string>>& answers) {
        if (answers.empty()) {
            ADD_FAILURE() << "a chooser opened that the test did not expect";
            return std::nullopt;
        }
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// What the view would hand over: the controls as the model last showed them.
inline UserManagerForm FormOf(const UserManagerModel& model) { return model.CurrentForm(); }

}  // namespace ftpd::test
