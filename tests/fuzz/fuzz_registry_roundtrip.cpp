// libFuzzer target: whatever the registry file reader accepts, the writer writes back in a
// form the reader accepts again, with the same keys, values, types and data; and writing
// that again gives the same bytes. Seeds in seeds/fuzz_registry_roundtrip/. Links with
// src/platform/RegistryFile.cpp and ProtectedFile.cpp, and src/formats.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/RegistryFile.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

void CheckSameContent(const ftpd::RegistryFile& a, const ftpd::RegistryFile& b) {
    Check(a.keys().size() == b.keys().size());
    for (std::size_t k = 0; k < a.keys().size(); ++k) {
        const auto& keyA = a.keys()[k];
        const auto& keyB = b.keys()[k];
        Check(keyA.path == keyB.path);
        Check(keyA.values.size() == keyB.values.size());
        for (std::size_t v = 0; v < keyA.values.size(); ++v) {
            const auto& valueA = keyA.values[v];
            const auto& valueB = keyB.values[v];
            Check(valueA.name == valueB.name);
            Check(valueA.type == valueB.type);
            Check(valueA.data == valueB.data);
            // A string read back must read as the same text (what the service host uses).
            auto readA = a.ReadString(keyA.path, valueA.name);
            auto readB = b.ReadString(keyB.path, valueB.name);
            Check(readA.status == readB.status && readA.text == readB.text);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ftpd::RegistryFile first;
    try {
        first = ftpd::RegistryFile::Parse(bytes);
    } catch (const ftpd::RegistryFormatError&) {
        return 0;  // refused input: nothing to write back
    }
    std::string written = first.Serialize();
    ftpd::RegistryFile second;
    try {
        second = ftpd::RegistryFile::Parse(written);
    } catch (const ftpd::RegistryFormatError&) {
        std::abort();  // the writer wrote what the reader refuses
    }
    CheckSameContent(first, second);
    Check(second.Serialize() == written);
    return 0;
}
