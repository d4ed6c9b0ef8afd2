#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "formats/FileError.h"

namespace ftpd {

inline constexpr const char* kTaskKeeperKey = "HKEY_LOCAL_MACHINE\\Software\\TaskKeeper";
inline constexpr const char* kIniPathValue = "INIPath";

// Registry value types, numbered as in the export format's hex(N).
enum class RegistryType : std::uint32_t {
    None = 0,
    String = 1,
    ExpandString = 2,
    Binary = 3,
    Dword = 4,
};

// A registry file that does not follow the export format. what() gives the line and why.
class RegistryFormatError : public std::runtime_error {
public:
    RegistryFormatError(std::size_t line, const std::string& reason);
    std::size_t line() const { return line_; }

private:
    std::size_t line_;
};

// A registry file that is not in the export format: a FileError on reading the file, with
// no system error; reason() is "damaged at line N: why", and what() the whole sentence,
// "The registry file “/etc/taskkeeper/registry.reg” is damaged at line N: why".
class DamagedRegistryError : public FileError {
public:
    DamagedRegistryError(const std::filesystem::path& path, const RegistryFormatError& error);
    const char* what() const noexcept override { return message_.c_str(); }
    std::size_t line() const { return line_; }

private:
    std::string message_;
    std::size_t line_;
};

// The registry, kept as one text file in the registry export format:
//   Windows Registry Editor Version 5.00
//   [HKEY_LOCAL_MACHINE\Software\TaskKeeper]
//   "INIPath"="/etc/ftpharborservice.ini"
// Strings are "..." (with \\ and \" escapes), expandable strings hex(2): (UTF-16LE, as the
// export format has them), numbers dword:, anything else hex: or hex(N):. Key and value
// names match ignoring letter case.
class RegistryFile {
public:
    struct Value {
        std::string name;  // empty for the key's default value, written "@"
        std::uint32_t type = 0;
        // String and ExpandString: the text (UTF-8); Dword: its four bytes, little-endian;
        // any other type: the raw bytes.
        std::string data;
        // A String or ExpandString read in hex form: its bytes as stored (UTF-16LE, with
        // whatever follows a NUL), written back unchanged, so that a value the reader
        // accepts is never rewritten into one it refuses. Empty for a value set by SetValue.
        std::optional<std::string> storedBytes;
    };
    struct Key {
        std::string path;
        std::vector<Value> values;
    };

    enum class ReadStatus { Found, NoKey, NoValue, WrongType };
    struct StringRead {
        ReadStatus status = ReadStatus::NoKey;
        std::string text;  // for Found: the value's text up to its first NUL
    };

    // Reads the export format: UTF-8 (a BOM is skipped) or UTF-16LE with its BOM, CR LF or LF
    // line ends. An empty text is an empty registry. Throws RegistryFormatError.
    static RegistryFile Parse(std::string_view bytes);
    // The export format, UTF-8, CR LF line ends. A string holding a line feed is written in
    // hex(1) form, as a quoted string ends at the line's end.
    std::string Serialize() const;

    const std::vector<Key>& keys() const { return keys_; }
    const Key* FindKey(std::string_view path) const;
    const Value* FindValue(std::string_view keyPath, std::string_view name) const;

    // A string value (String or ExpandString; an expandable string's references are left
    // unexpanded). Any other type gives WrongType.
    StringRead ReadString(std::string_view keyPath, std::string_view name) const;
    // Creates the key when it is missing and sets the value to a String. Throws
    // std::invalid_argument for a text with a line break, which the format cannot hold.
    void WriteString(std::string_view keyPath, std::string_view name, std::string_view text);
    // Creates the key when it is missing, then sets (or adds) the value.
    void SetValue(std::string_view keyPath, Value value);
    void CreateKey(std::string_view path) { KeyFor(path); }

private:
    Key& KeyFor(std::string_view path);
    std::vector<Key> keys_;
};

// The registry file at `path`; a missing file is an empty registry. Throws FileError (a
// DamagedRegistryError for a file that is not in the format), or RefusedFileError for a
// file that is no regular file or too large.
RegistryFile LoadRegistryFile(const std::filesystem::path& path);
// Parses bytes read from `path`; throws DamagedRegistryError, naming the file and the line.
RegistryFile ParseRegistryFile(const std::filesystem::path& path, std::string_view bytes);
// Replaces the file atomically; creates its folder when missing. Throws FileError.
void SaveRegistryFile(const std::filesystem::path& path, const RegistryFile& registry);

}  // namespace ftpd
