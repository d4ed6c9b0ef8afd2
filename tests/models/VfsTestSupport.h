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

#include "models/VfsEditorPrompts.h"

namespace ftpd::vfstest {

// A folder of its own for each test, removed afterwards.
class Folder {
public:
    Folder() {
        std::string name = (std::filesystem::temp_directory_path() / "ftpd-vfs-XXXXXX").string();
        if (!mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
        path_ = name;
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    // A sub-folder that exists, for physical paths.
    std::string Dir(const std::string& name) const {
        std::filesystem::create_directories(path_ / name);
        return (path_ / name).string();
    }

private:
    std::filesystem::path path_;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline std::string Crlf(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

inline std::string Fixture(const std::string& name) {
    return ReadBytes(std::string(FTPD_FIXTURES) + "/vfs/" + name);
}

// Chooser answers given in advance; every question asked is recorded.
class ScriptedVfsPrompts : public VfsEditorPrompts {
public:
    std::deque<std::optional<std::string>> openAnswers;
    std::deque<std::optional<std::string>> saveAnswers;
    std::vector<FileKind> opened;
    std::vector<std::string> saveProposals;
    std::deque<ChangedFileAnswer> changedAnswers;
    std::vector<std::string> changedFiles;

    std::optional<std::string> ChooseFileToOpen(FileKind kind) override {
        opened.push_back(kind);
        return Next(openAnswers);
    }
    std::optional<std::string> ChooseFileToSave(const std::string& proposed) override {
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
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace ftpd::vfstest
