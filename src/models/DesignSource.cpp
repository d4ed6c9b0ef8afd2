/*
 * Everything that can be refused is read and checked in local lists and paths first; the state is
 * assigned only afterwards, so a refusal leaves the design as it was. The definition gives the
 * three data paths, which may be redirected to its own folder, and the lists loaded from them
 * supply what the definition does not: the root directory comes out of the vfs lines, the start-up
 * choice out of the start-up list. A FileError thrown on the way is caught and handed back as a
 * notice.
 */
#include "models/DesignSource.h"

#include <utility>

#include "formats/DataFiles.h"
#include "formats/DefinitionReader.h"
#include "formats/LineList.h"
#include "formats/MountLine.h"
#include "formats/StartupList.h"
#include "models/UserManagerFiles.h"
#include "models/WizardState.h"

namespace ftpd {
namespace {

ModelOutcome<> Refused(DesignSourceProblem::Kind kind, const std::filesystem::path& file,
                       DefinitionValueProblem value = {}) {
    return ModelOutcome<>::Of(ModelNotice::Of(DesignSourceProblem{kind, file.string(), value}));
}

// The physical folder of the "/" mount point, the root directory page 1 shows.
std::string RootDirectoryOf(const LineList& vfsLines) {
    // The first "/" mount wins; a list without one, such as that of a missing vfs file, gives an
    // empty root directory.
    for (const std::string_view line : vfsLines) {
        const MountLine mount = ParseMountLine(line);
        if (mount.virtualPath == "/") return mount.physicalPath;
    }
    return {};
}

}  // namespace

// For "/srv/a/old.user" and folder "/srv/b": "/srv/b/old.user" if it exists, else a lone
// "/srv/b/new.user". With two or more candidates none is picked, and "/srv/b/old.user" is returned
// although it does not exist.
std::string DataFileHere(const std::filesystem::path& folder, const std::string& named) {
    const std::filesystem::path name = std::filesystem::path(named).filename();
    const std::filesystem::path same = folder / name;
    std::error_code error;
    if (std::filesystem::exists(same, error)) return same.string();
    if (name.has_extension()) {
        const auto found = FindDataFiles(folder, "*" + name.extension().string());
        if (found.size() == 1) return found.front().string();
    }
    return same.string();
}

ModelOutcome<> StartDesignFrom(WizardState& state, const std::filesystem::path& definitionFile,
                               const std::filesystem::path& startupListPath, DataFilesFrom from) {
    ReadDefinition read;
    LineList vfsLines;
    LineList userLines;
    LineList allowLines;
    LineList startup;
    try {
        read = ReadServerDefinition(definitionFile);
        if (read.problem)
            return Refused(DesignSourceProblem::Kind::BadValue, definitionFile, *read.problem);
        if (!read.anyKey) return Refused(DesignSourceProblem::Kind::NoDefinition, definitionFile);
        if (from == DataFilesFrom::DefinitionFolder) {
            // Made absolute first, because a bare file name has an empty parent path.
            const std::filesystem::path folder =
                std::filesystem::absolute(definitionFile).parent_path();
            // An empty path stays empty: joined to the folder it would name the folder itself.
            for (std::string* path : {&read.paths.vfs, &read.paths.user, &read.paths.allow})
                if (!path->empty()) *path = DataFileHere(folder, *path);
        }
        // Each data file as the pages would load it: a missing one is empty.
        for (auto [path, lines] :
             {std::pair{&read.paths.vfs, &vfsLines}, std::pair{&read.paths.user, &userLines},
              std::pair{&read.paths.allow, &allowLines}}) {
            if (auto longLine = ReadDataFile(*path, *lines))
                return ModelOutcome<>::Of(ModelNotice::LongLineRefused(std::move(*longLine)));
        }
        ReadLineList(startupListPath, startup);
    } catch (const FileError& error) {
        return ModelOutcome<>::Of(ModelNotice::Of(error));
    }

    read.definition.rootDirectory = RootDirectoryOf(vfsLines);
    read.definition.startWithServer =
        startup.Contains(StartupEntryFor(definitionFile.string())) ? 1 : 0;
    state.definition = std::move(read.definition);
    state.definitionFilePath = definitionFile.string();
    state.vfsFilePath = std::move(read.paths.vfs);
    state.userFilePath = std::move(read.paths.user);
    state.allowFilePath = std::move(read.paths.allow);
    state.vfsLines = std::move(vfsLines);
    state.userLines = std::move(userLines);
    state.allowLines = std::move(allowLines);
    state.designSource = definitionFile.string();
    return {};
}

}  // namespace ftpd
