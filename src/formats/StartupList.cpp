#include "StartupList.h"

#include "FileLock.h"
#include "LineList.h"

namespace ftpd {

std::string StartupEntryFor(std::string_view definitionFilePath) {
    std::size_t slash = definitionFilePath.rfind('/');
    std::string_view name =
        slash == std::string_view::npos ? definitionFilePath : definitionFilePath.substr(slash + 1);
    return "ftpdstart " + std::string(name);
}

void AddStartupEntry(std::string_view definitionFilePath,
                     const std::filesystem::path& startupListPath) {
    std::string entry = StartupEntryFor(definitionFilePath);
    FileLock lock(startupListPath);
    LineList list;
    ReadLineList(startupListPath, list);
    if (list.Contains(entry)) return;
    list.Append(entry);
    // The server reads the list where it is: a folder closed to new files does not stop
    // an update of a list that may itself be written.
    WriteLineList(list, startupListPath, NewFileMode::Default, FolderRefuses::RewriteInPlace);
}

}  // namespace ftpd
