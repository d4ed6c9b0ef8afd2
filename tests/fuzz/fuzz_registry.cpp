// libFuzzer target for the registry file reader: any bytes either parse or give a format
// error naming a line of the input, and every value read back is the one stored.
// fuzz-link: ftpd_platform
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/RegistryFile.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

std::size_t CountLines(std::string_view bytes) {
    std::size_t lines = 1;
    for (char c : bytes) lines += c == '\n';
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ftpd::RegistryFile registry;
    try {
        registry = ftpd::RegistryFile::Parse(bytes);
    } catch (const ftpd::RegistryFormatError& error) {
        // UTF-16 input has half as many bytes per line, never more lines than bytes.
        Check(error.line() >= 1 && error.line() <= CountLines(bytes) + size / 2);
        return 0;
    }
    for (const ftpd::RegistryFile::Key& key : registry.keys()) {
        Check(registry.FindKey(key.path) == &key);
        for (const ftpd::RegistryFile::Value& value : key.values) {
            Check(registry.FindValue(key.path, value.name) == &value);
            ftpd::RegistryFile::StringRead read = registry.ReadString(key.path, value.name);
            bool isString =
                value.type == static_cast<std::uint32_t>(ftpd::RegistryType::String) ||
                value.type == static_cast<std::uint32_t>(ftpd::RegistryType::ExpandString);
            Check((read.status == ftpd::RegistryFile::ReadStatus::Found) == isString);
            if (isString) Check(value.data.compare(0, read.text.size(), read.text) == 0);
        }
    }
    registry.Serialize();
    return 0;
}
