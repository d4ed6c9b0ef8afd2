#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "service/ResultReport.h"

namespace ftpd {

// The message box lives in a module of its own, beside the program, loaded only when a
// result is shown: linked in, its Qt libraries cost every start of the service some
// forty libraries and most of its start-up time. The module is taken from the modules
// folder beside the program, never from a search path, so it is as trusted as the program.
bool ShowResultBox(bool succeeded, const std::string& text) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return false;
    const std::string module = (self.parent_path() / "modules" / "ftpd_result_box.so").string();
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return false;  // the text then goes to the console
    using Show = bool (*)(bool, const char*);
    const auto show = reinterpret_cast<Show>(::dlsym(handle, "ftpd_show_result_box"));
    // Qt stays loaded until the program ends: it is about to, and Qt is not made to unload.
    return show != nullptr && show(succeeded, text.c_str());
}

}  // namespace ftpd
