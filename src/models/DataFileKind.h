#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "models/WizardMessage.h"

namespace ftpd {

// The kinds of data file the wizard and ftpdconf read, write and ask for.
enum class DataFileKind { Users, Allow, Vfs };

struct DataFileType {
    DataFileKind kind;
    std::string_view pattern;    // "*.user"
    std::string_view extension;  // "user", added to a name typed without one
    std::optional<WizardMessage> notFoundMessage;
};
const DataFileType& TypeOf(DataFileKind kind);

// `path` with ".extension" added when its file name has no extension of its own.
std::string WithDefaultExtension(std::string path, std::string_view extension);

}  // namespace ftpd
