/*
 * Passes a chooser's answer, whichever subclass gives it, through WithDefaultExtension, so that
 * callers get the finished name.
 */
#include "models/FilePrompts.h"

#include <utility>

namespace ftpd {
namespace {

std::optional<std::string> WithExtension(std::optional<std::string> chosen, DataFileKind kind) {
    // A cancelled chooser stays nullopt: the extension is added to a real answer only.
    if (chosen) *chosen = WithDefaultExtension(std::move(*chosen), kind);
    return chosen;
}

}  // namespace

std::optional<std::string> FilePrompts::AskToOpen(DataFileKind kind, const std::string& startAt) {
    return WithExtension(ChooseFileToOpen(kind, startAt), kind);
}

std::optional<std::string> FilePrompts::AskToSave(DataFileKind kind, const std::string& startAt) {
    return WithExtension(ChooseFileToSave(kind, startAt), kind);
}

}  // namespace ftpd
