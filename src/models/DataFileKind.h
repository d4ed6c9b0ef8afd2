#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "models/WizardMessage.h"

namespace ftpd {

// The kinds of file the wizard and ftpdconf read, write and ask for: the three data files
// and the server definition.
enum class DataFileKind { Users, Allow, Vfs, Definition };

struct DataFileType {
    DataFileKind kind;
    std::string_view pattern;    // "*.user"
    std::string_view extension;  // "user", added to a name typed without one
    std::optional<WizardMessage> notFoundMessage;
};
const DataFileType& TypeOf(DataFileKind kind);

// `path` with ".extension" added when its file name has no extension of its own.
std::string WithDefaultExtension(std::string path, std::string_view extension);
// A name typed in a chooser for `kind`, with the kind's extension when it has none.
inline std::string WithDefaultExtension(std::string path, DataFileKind kind) {
    return WithDefaultExtension(std::move(path), TypeOf(kind).extension);
}

}  // namespace ftpd
