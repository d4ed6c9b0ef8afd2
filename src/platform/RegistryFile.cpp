/*
 * Turns registry export text into a RegistryFile and back. On reading, Decode brings the bytes to
 * one 8-bit text, the parser walks it line by line, and each key and value it finds is stored
 * through CreateKey and SetValue, the same route callers use. Strings are held as UTF-8 text; one
 * read in hex form also keeps its original bytes, which Serialize prefers over the text. Keys and
 * values stay in the order they were first added and are found by a linear scan that ignores ASCII
 * case. The load and save functions at the end add the file access and tie a format error to the
 * file's path.
 */
#include "platform/RegistryFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <optional>
#include <system_error>

#include "lists/AsciiCase.h"
#include "formats/FileError.h"
#include "formats/FileIO.h"
#include "platform/ProtectedFile.h"

namespace ftpd {

namespace {

// The parser accepts either header, but Serialize writes only this one, so a REGEDIT4 file changes
// its first line when it is saved.
constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
constexpr std::string_view kOldHeader = "REGEDIT4";
// 25 bytes at three characters each ("xx,") make 75 columns; with the two-blank indent and the
// closing backslash a continuation line is 78 wide.
constexpr std::size_t kHexBytesPerLine = 25;

// The first byte takes the highest bits and each further byte six more, so U+20AC becomes E2 82
// AC. Utf16ToUtf8 passes no surrogates and nothing above U+10FFFF.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// UTF-16LE to UTF-8, up to the first NUL; unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes) {
    std::string out;
    // Reads bytes i and i + 1, so the caller must have checked that both exist. The casts to
    // unsigned char keep a byte of 0x80 or more from being sign-extended into the other half.
    auto unit = [&](std::size_t i) {
        return static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                     (static_cast<unsigned char>(bytes[i + 1]) << 8));
    };
    // The bound i + 1 leaves out an odd last byte, which cannot form a unit.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char16_t u = unit(i);
        if (u == 0) break;
        // i + 3 is the last byte of the following unit, so a high surrogate at the very end falls
        // through to U+FFFD. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            char16_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (low - 0xDC00));
                // Together with the loop's own step this passes all four bytes of the pair.
                i += 2;
                continue;
            }
        }
        AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? char32_t(0xFFFD) : char32_t(u));
    }
    return out;
}

// UTF-8 to UTF-16LE with a terminating NUL; a byte that is not valid UTF-8 stands for the
// character of the same number, so no byte is lost.
std::string Utf8ToUtf16(std::string_view text) {
    std::string out;
    auto put = [&](char16_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    };
    std::size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        // The sequence length follows from the top bits of the first byte. Zero marks a byte that
        // cannot start a sequence: a continuation byte (80 to BF) or F8 and above.
        std::size_t length = b < 0x80         ? 1
                             : (b >> 5) == 6  ? 2
                             : (b >> 4) == 14 ? 3
                             : (b >> 3) == 30 ? 4
                                              : 0;
        char32_t cp = b;
        // A sequence cut off by the end of the text is ruled out here, before its missing bytes
        // would be read.
        bool valid = length > 0 && i + length <= text.size();
        if (valid && length > 1) {
            // The mask keeps the payload bits of the first byte: 0x1F for length 2, 0x0F for 3,
            // 0x07 for 4.
            cp = b & (0x7F >> length);
            for (std::size_t k = 1; k < length; ++k) {
                auto c = static_cast<unsigned char>(text[i + k]);
                if ((c & 0xC0) != 0x80) valid = false;
                cp = (cp << 6) | (c & 0x3F);
            }
        }
        // Only the one byte is used up, so the bytes after it are tried again as starts of their
        // own: E9 61 62 becomes U+00E9, "a", "b".
        if (!valid) {
            cp = b;
            length = 1;
        }
        // Beyond 16 bits the character needs a surrogate pair: 0x1F600 less 0x10000 is 0xF600,
        // which splits into D83D and DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            put(static_cast<char16_t>(0xD800 + (cp >> 10)));
            put(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            put(static_cast<char16_t>(cp));
        }
        i += length;
    }
    put(0);
    return out;
}

// UTF-16LE is recognised by its BOM alone. Other bytes are passed on unchanged apart from a UTF-8
// BOM, which would otherwise keep the first line from matching the header.
std::string Decode(std::string_view bytes) {
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
        return Utf16ToUtf8(bytes.substr(2));
    }
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return std::string(bytes);
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // CR is trimmed only at the end: NextLine splits at LF, so this is where the CR of a CR LF
    // line end goes.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Reads a "..." string at the start of `s`; returns the text and removes it from `s`.
bool TakeQuoted(std::string_view& s, std::string& text) {
    if (s.empty() || s.front() != '"') return false;
    // On success `s` is left just after the closing quote. On failure `s` is unchanged, but `text`
    // may hold a partial string.
    text.clear();
    for (std::size_t i = 1; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            s.remove_prefix(i + 1);
            return true;
        }
        // A backslash makes the next character literal whatever it is, so \n reads as "n", not as
        // a line feed.
        if (c == '\\' && i + 1 < s.size()) c = s[++i];
        text += c;
    }
    return false;
}

// The counterpart of TakeQuoted: C:\a is written "C:\\a". A line feed is not escaped, which is why
// Serialize turns to hex form for data that holds one.
std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

// Good for a single Run, as the read position only moves forward. The lines handed out are views
// into text_, so they must not outlive the parser.
class Parser {
public:
    explicit Parser(std::string text) : text_(std::move(text)) {}

    RegistryFile Run() {
        RegistryFile registry;
        bool headerSeen = false;
        std::string keyPath;
        std::string_view line;
        while (NextLine(line)) {
            std::string_view content = TrimBlanks(line);
            // Blank and comment lines are skipped before the header is checked, so comments may
            // precede it, and a text with nothing else in it gives an empty registry.
            if (content.empty() || content.front() == ';') continue;
            if (!headerSeen) {
                if (content != kHeader && content != kOldHeader) {
                    Fail("the file does not start with \u201C" + std::string(kHeader) + "\u201D");
                }
                headerSeen = true;
                continue;
            }
            if (content.front() == '[') {
                // The length test refuses "[]": an empty path would look the same as no key seen
                // yet in the check before values.
                if (content.back() != ']' || content.size() < 3)
                    Fail("a key line must end with \u201C]\u201D");
                if (content[1] == '-') Fail("a key deletion cannot be stored");
                keyPath = std::string(content.substr(1, content.size() - 2));
                // Creating the key at once keeps a key that has no values. A key named twice is
                // one key, and the values of both sections gather in it.
                registry.CreateKey(keyPath);
                continue;
            }
            if (keyPath.empty()) Fail("a value comes before any key");
            // A name repeated within a key replaces the earlier value, so the last one in the file
            // counts.
            registry.SetValue(keyPath, ParseValue(content));
        }
        return registry;
    }

private:
    bool NextLine(std::string_view& line) {
        // After a last line without LF the position is one past the size, hence >=. A final LF
        // yields no extra empty line.
        if (position_ >= text_.size()) return false;
        std::size_t end = text_.find('\n', position_);
        if (end == std::string::npos) end = text_.size();
        line = std::string_view(text_).substr(position_, end - position_);
        position_ = end + 1;
        // Counts physical lines, continuation lines of a hex list included, so Fail names the line
        // the bad text is on.
        ++lineNumber_;
        return true;
    }

    [[noreturn]] void Fail(const std::string& reason) const {
        throw RegistryFormatError(lineNumber_, reason);
    }

    RegistryFile::Value ParseValue(std::string_view content) {
        RegistryFile::Value value;
        // Run passes only non-empty content, so front() is valid here. "@" leaves the name empty,
        // which makes it the same value as one named "".
        if (content.front() == '@') {
            content.remove_prefix(1);
        } else if (!TakeQuoted(content, value.name)) {
            Fail("a value line must start with a quoted name or \u201C@\u201D");
        }
        content = TrimBlanks(content);
        if (content.empty() || content.front() != '=')
            Fail("\u201C=\u201D is missing after the value name");
        content = TrimBlanks(content.substr(1));
        if (content == "-") Fail("a value deletion cannot be stored");
        if (!content.empty() && content.front() == '"') {
            // Nothing but blanks may follow the closing quote, so a comment after a string value
            // is an error.
            if (!TakeQuoted(content, value.data) || !TrimBlanks(content).empty()) {
                Fail("the string value is not closed by \u201C\"\u201D");
            }
            value.type = static_cast<std::uint32_t>(RegistryType::String);
        } else if (content.substr(0, 6) == "dword:") {
            std::string_view digits = content.substr(6);
            std::uint32_t number = 0;
            auto [end, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), number, 16);
            // The end pointer must reach the last digit, which refuses "12g" and a 0x prefix; the
            // size test refuses longer numbers padded with zeros, which from_chars would accept.
            if (error != std::errc() || end != digits.data() + digits.size() || digits.size() > 8) {
                Fail("dword: needs up to eight hexadecimal digits");
            }
            value.type = static_cast<std::uint32_t>(RegistryType::Dword);
            // Lowest byte first: dword:0000000a is stored as 0A 00 00 00, the same layout a
            // hex(4): list gives.
            for (int i = 0; i < 4; ++i) value.data += static_cast<char>((number >> (8 * i)) & 0xFF);
        } else if (content.substr(0, 3) == "hex") {
            ParseHex(content, value);
        } else {
            Fail("the value is neither a string, dword: nor hex:");
        }
        return value;
    }

    void ParseHex(std::string_view content, RegistryFile::Value& value) {
        content.remove_prefix(3);
        // Plain "hex:" means Binary; a number in parentheses replaces it.
        std::uint32_t type = static_cast<std::uint32_t>(RegistryType::Binary);
        if (!content.empty() && content.front() == '(') {
            std::size_t close = content.find(')');
            if (close == std::string_view::npos) Fail("hex( is not closed");
            std::string_view digits = content.substr(1, close - 1);
            auto [end, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), type, 16);
            if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
                Fail("hex(N) needs a hexadecimal type number");
            }
            content.remove_prefix(close + 1);
        }
        if (content.empty() || content.front() != ':') Fail("\u201C:\u201D is missing after hex");
        content.remove_prefix(1);
        std::string bytes;
        for (;;) {
            content = TrimBlanks(content);
            // Tested after trimming, so blanks or a CR behind the backslash do not hide the
            // continuation.
            bool continued = !content.empty() && content.back() == '\\';
            if (continued) content.remove_suffix(1);
            while (!content.empty()) {
                std::size_t comma = content.find(',');
                std::string_view item = TrimBlanks(content.substr(0, comma));
                content = comma == std::string_view::npos ? std::string_view()
                                                          : content.substr(comma + 1);
                // In "01, \" the blank between the comma and the backslash leaves an empty last
                // item, which merely ends the line. An empty item with a comma after it, as in
                // "01,,02", is an error.
                if (item.empty()) {
                    if (comma == std::string_view::npos) break;
                    Fail("an empty byte in a hex list");
                }
                unsigned byte = 0;
                auto [end, error] =
                    std::from_chars(item.data(), item.data() + item.size(), byte, 16);
                if (error != std::errc() || end != item.data() + item.size() || item.size() > 2) {
                    Fail("\u201C" + std::string(item) + "\u201D is not a hexadecimal byte");
                }
                bytes += static_cast<char>(byte);
            }
            if (!continued) break;
            // Continuation lines come straight from NextLine, past the comment and blank-line
            // handling in Run: a blank line here ends the list, and one starting with ";" is
            // refused as a bad byte.
            std::string_view next;
            if (!NextLine(next)) Fail("the file ends inside a hex list");
            content = next;
        }
        value.type = type;
        // The text stops at the first NUL while the stored bytes keep everything: 61 00 00 00 62
        // 00 reads as "a", yet all six bytes are written back.
        if (type == static_cast<std::uint32_t>(RegistryType::String) ||
            type == static_cast<std::uint32_t>(RegistryType::ExpandString)) {
            value.data = Utf16ToUtf8(bytes);
            value.storedBytes = std::move(bytes);
        } else if (type == static_cast<std::uint32_t>(RegistryType::Dword) && bytes.size() != 4) {
            Fail("a hex(4) value needs four bytes");
        } else {
            value.data = std::move(bytes);
        }
    }

    std::string text_;
    std::size_t position_ = 0;
    std::size_t lineNumber_ = 0;
};

void AppendHex(std::string& out, std::string_view prefix, std::string_view bytes) {
    out += prefix;
    static constexpr char kDigits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        auto b = static_cast<unsigned char>(bytes[i]);
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
        // The separator goes only between bytes, so the list never ends in a comma or in a
        // backslash that would make ParseHex ask for another line. Bytes 01 AB after "hex:" give
        // hex:01,ab.
        if (i + 1 < bytes.size()) {
            out += ',';
            if ((i + 1) % kHexBytesPerLine == 0) out += "\\\r\n  ";
        }
    }
}

}  // namespace

RegistryFormatError::RegistryFormatError(std::size_t line, const std::string& reason)
    : std::runtime_error("line " + std::to_string(line) + ": " + reason), line_(line) {}

// The format error's text already starts with "line N: ", so "damaged at " completes the phrase in
// both messages.
DamagedRegistryError::DamagedRegistryError(const std::filesystem::path& path,
                                           const RegistryFormatError& error)
    : FileError(FileError::Operation::Read, path, std::string("damaged at ") + error.what()),
      message_("The registry file \u201C" + path.string() + "\u201D is damaged at " + error.what()),
      line_(error.line()) {}

RegistryFile RegistryFile::Parse(std::string_view bytes) { return Parser(Decode(bytes)).Run(); }

// Builds the text from the keys and values alone; comments and blank lines of a file that was read
// are not carried over.
std::string RegistryFile::Serialize() const {
    std::string out = std::string(kHeader) + "\r\n\r\n";
    for (const Key& key : keys_) {
        out += "[" + key.path + "]\r\n";
        for (const Value& value : key.values) {
            out += value.name.empty() ? std::string("@") : Quote(value.name);
            out += '=';
            switch (static_cast<RegistryType>(value.type)) {
            case RegistryType::String:
                // The stored bytes come first because the text may lack what followed a NUL.
                if (value.storedBytes) {
                    AppendHex(out, "hex(1):", *value.storedBytes);
                } else if (value.data.find('\n') != std::string::npos) {
                    AppendHex(out, "hex(1):", Utf8ToUtf16(value.data));
                } else {
                    out += Quote(value.data);
                }
                break;
            // This type has no quoted form: in quotes it would be read back as a plain String.
            case RegistryType::ExpandString:
                AppendHex(out, "hex(2):",
                          value.storedBytes ? *value.storedBytes : Utf8ToUtf16(value.data));
                break;
            case RegistryType::Dword: {
                std::uint32_t number = 0;
                // Data set by a caller may be shorter than four bytes; the missing high bytes then
                // count as zero.
                for (std::size_t i = 0; i < 4 && i < value.data.size(); ++i) {
                    number |= std::uint32_t(static_cast<unsigned char>(value.data[i])) << (8 * i);
                }
                char digits[9];
                auto [end, error] = std::to_chars(digits, digits + 8, number, 16);
                (void)error;
                // to_chars writes no leading zeros, so 10 comes out as "a" and gets seven zeros in
                // front: dword:0000000a. Eight digits hold any 32-bit number.
                out += "dword:" + std::string(8 - static_cast<std::size_t>(end - digits), '0');
                out.append(digits, end);
                break;
            }
            case RegistryType::Binary: AppendHex(out, "hex:", value.data); break;
            // Type None and numbers outside the enum keep their number in hex: type 7 is written
            // hex(7): with its raw bytes, and ParseHex reads it back the same way.
            default: {
                char digits[9];
                auto [end, error] = std::to_chars(digits, digits + 8, value.type, 16);
                (void)error;
                AppendHex(out, "hex(" + std::string(digits, end) + "):", value.data);
            }
            }
            out += "\r\n";
        }
        out += "\r\n";
    }
    return out;
}

// Compares the whole path. The pointer points into keys_, so it must not be used after a call that
// may add a key.
const RegistryFile::Key* RegistryFile::FindKey(std::string_view path) const {
    for (const Key& key : keys_) {
        if (EqualIgnoringAsciiCase(key.path, path)) return &key;
    }
    return nullptr;
}

const RegistryFile::Value* RegistryFile::FindValue(std::string_view keyPath,
                                                   std::string_view name) const {
    const Key* key = FindKey(keyPath);
    if (key == nullptr) return nullptr;
    for (const Value& value : key->values) {
        if (EqualIgnoringAsciiCase(value.name, name)) return &value;
    }
    return nullptr;
}

RegistryFile::StringRead RegistryFile::ReadString(std::string_view keyPath,
                                                  std::string_view name) const {
    // Checked separately because FindValue returns null both for a missing key and for a missing
    // value.
    if (FindKey(keyPath) == nullptr) return {ReadStatus::NoKey, {}};
    const Value* value = FindValue(keyPath, name);
    if (value == nullptr) return {ReadStatus::NoValue, {}};
    if (value->type != static_cast<std::uint32_t>(RegistryType::String) &&
        value->type != static_cast<std::uint32_t>(RegistryType::ExpandString)) {
        return {ReadStatus::WrongType, {}};
    }
    // Without a NUL, find gives npos and the whole text is taken. The cut matters for data that
    // did not come through the hex form, which is already cut when parsed.
    std::string text = value->data.substr(0, value->data.find('\0'));
    return {ReadStatus::Found, std::move(text)};
}

void RegistryFile::WriteString(std::string_view keyPath, std::string_view name,
                               std::string_view text) {
    // Tested before anything is stored, so a refused text neither creates the key nor touches the
    // old value.
    if (text.find_first_of("\r\n") != std::string_view::npos) {
        throw std::invalid_argument("a registry string cannot hold a line break");
    }
    // A fresh Value has no stored bytes, so replacing a string that was read in hex form makes
    // Serialize write the new text rather than the old bytes.
    Value value;
    value.name = std::string(name);
    value.type = static_cast<std::uint32_t>(RegistryType::String);
    value.data = std::string(text);
    SetValue(keyPath, std::move(value));
}

// An existing key keeps its first spelling. The reference is valid only until another key is
// added, as that may move the vector's elements.
RegistryFile::Key& RegistryFile::KeyFor(std::string_view path) {
    for (Key& key : keys_) {
        if (EqualIgnoringAsciiCase(key.path, path)) return key;
    }
    keys_.push_back({std::string(path), {}});
    return keys_.back();
}

void RegistryFile::SetValue(std::string_view keyPath, Value value) {
    Key& key = KeyFor(keyPath);
    for (Value& existing : key.values) {
        if (EqualIgnoringAsciiCase(existing.name, value.name)) {
            value.name = existing.name;  // keep the stored spelling
            // Type, data and stored bytes are replaced together, and the value keeps its place in
            // the order.
            existing = std::move(value);
            return;
        }
    }
    key.values.push_back(std::move(value));
}

RegistryFile ParseRegistryFile(const std::filesystem::path& path, std::string_view bytes) {
    try {
        return RegistryFile::Parse(bytes);
    } catch (const RegistryFormatError& error) {
        throw DamagedRegistryError(path, error);
    }
}

RegistryFile LoadRegistryFile(const std::filesystem::path& path) {
    std::string bytes;
    try {
        // Only a regular file of a sensible size: a FIFO or a device here must not hang or
        // swamp the reader.
        bytes = ReadProtectedFile(path, false);
    } catch (const FileError& error) {
        // Only a missing file counts as empty. Other failures go on to the caller, so that an
        // unreadable registry is not taken for an empty one and then saved over. RefusedFileError
        // is no FileError and passes this handler by.
        if (error.errorNumber() == ENOENT) return {};
        throw;
    }
    return ParseRegistryFile(path, bytes);
}

void SaveRegistryFile(const std::filesystem::path& path, const RegistryFile& registry) {
    std::error_code error;
    // An existing folder is not an error here, so only the error code is tested, not the return
    // value.
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) throw FileError(FileError::Operation::Write, path, error.value());
    WriteFileAtomically(path, registry.Serialize());
}

}  // namespace ftpd
