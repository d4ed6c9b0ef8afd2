/*
 * Decides which file a command works on and reports a missing or overlong path. A path given on
 * the command line wins; otherwise the current folder is searched for the pattern, and a result is
 * taken only when exactly one file matches. The required and optional choices share that search
 * and differ in what they do when the count is not one.
 */
#include "cli/DataFileChoice.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "cli/Catalogue.h"
#include "cli/Errors.h"
#include "formats/DataFiles.h"
#include "formats/FormatLimits.h"
#include "formats/StagedFiles.h"
#include "texts/ModelTexts.h"

namespace ftpd::cli {
namespace fs = std::filesystem;
namespace {

std::vector<fs::path> Candidates(std::string_view pattern) {
    std::error_code error;
    const fs::path folder = fs::current_path(error);
    // An unreadable current folder counts as one without matches: the required choice then throws
    // a usage error and the optional one yields nullopt.
    if (error) return {};
    return FindDataFiles(folder, pattern);
}

}  // namespace

void CheckPathFits(const std::string& path, std::string_view option) {
    // size() counts bytes, so a name in Chinese reaches the limit with fewer characters.
    if (path.size() > kMaxPathBytes) {
        throw UsageError(
            Fill(Utf8(CliTr::tr("%1: the path is %2 bytes long; the FTP server reads paths "
                                "of at most %3 bytes")),
                 {option, std::to_string(path.size()), std::to_string(kMaxPathBytes)}));
    }
}

std::string RequiredDataFile(const std::optional<std::string>& given, std::string_view pattern,
                             std::string_view option) {
    if (given) {
        CheckPathFits(*given, option);
        return *given;
    }
    const auto found = Candidates(pattern);
    if (found.size() == 1) return found.front().string();
    if (found.empty()) {
        throw UsageError(Fill(Utf8(CliTr::tr("no %1 file in the current folder: name one with %2")),
                              {pattern, option}));
    }
    throw UsageError(
        Fill(Utf8(CliTr::tr("the current folder holds %1 %2 files: choose one with %3")),
             {std::to_string(found.size()), pattern, option}));
}

std::optional<std::string> OptionalDataFile(const std::optional<std::string>& given,
                                            std::string_view pattern) {
    // A name given as an empty string means no file, and the folder is not searched.
    if (given) return given->empty() ? std::nullopt : given;
    const auto found = Candidates(pattern);
    if (found.size() == 1) return found.front().string();
    return std::nullopt;
}

void RequireExistingFile(const std::string& path) {
    if (ExistsOrStaged(path)) return;
    throw CommandFailed(
        Utf8(FileErrorText(FileError::Operation::Read, path, std::strerror(ENOENT))));
}

}  // namespace ftpd::cli
