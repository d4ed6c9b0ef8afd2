/*
 * Checks the reading and writing of registry export text through RegistryFile, and its loading and
 * saving on disk. Text goes through Parse into keys and values, lookups and changes act on those,
 * and Serialize turns them back into text that Parse must accept again. Most tests share one
 * sample export or build small variants in memory; the last one goes through a real file in a
 * temporary folder. Damaged text must raise an error that carries the line number, and the file
 * functions add the path to it.
 */
#include "platform/RegistryFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include "TempFolder.h"

#include <fstream>
#include <sstream>

namespace ftpd {
namespace {

using ::testing::HasSubstr;
using Status = RegistryFile::ReadStatus;

// The first key holds six values, one per syntax the reader knows: quoted string, default value,
// dword, plain hex with a continued line, hex(2) and hex(7). The second key holds none and must
// still be counted. Tests below rely on this order and on the spelling SOFTWARE.
constexpr const char* kExport =
    "Windows Registry Editor Version 5.00\r\n"
    "\r\n"
    "; written by hand\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\TaskKeeper]\r\n"
    "\"INIPath\"=\"C:\\\\WINDOWS\\\\FTPHARBORSERVICE.INI\"\r\n"
    "@=\"default \\\"quoted\\\"\"\r\n"
    "\"Count\"=dword:0000002a\r\n"
    "\"Blob\"=hex:01,ff,\\\r\n"
    "  10\r\n"
    "\"Expand\"=hex(2):25,00,41,00,25,00,00,00\r\n"
    "\"Multi\"=hex(7):61,00,00,00,00,00\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Other]\r\n";

TEST(RegistryFile, ReadsTheExportFormat) {
    RegistryFile registry = RegistryFile::Parse(kExport);
    ASSERT_EQ(registry.keys().size(), 2u);
    EXPECT_EQ(registry.keys()[1].path, "HKEY_LOCAL_MACHINE\\Software\\Other");

    // Key and value names are both given in another letter case than the sample's, so this passes
    // only if lookup ignores case for both.
    auto read = registry.ReadString("hkey_local_machine\\software\\TASKKEEPER", "inipath");
    EXPECT_EQ(read.status, Status::Found);
    EXPECT_EQ(read.text, "C:\\WINDOWS\\FTPHARBORSERVICE.INI");
    // The empty name reaches the default value, written as @ in the text.
    EXPECT_EQ(registry.ReadString(kTaskKeeperKey, "").text, "default \"quoted\"");
    // The bytes 25,00,41,00,25,00,00,00 are UTF-16LE for %A% and a terminating NUL, which is not
    // part of the text.
    EXPECT_EQ(registry.ReadString(kTaskKeeperKey, "Expand").text, "%A%");  // left unexpanded
    EXPECT_EQ(registry.ReadString(kTaskKeeperKey, "Count").status, Status::WrongType);
    EXPECT_EQ(registry.ReadString(kTaskKeeperKey, "Blob").status, Status::WrongType);
    EXPECT_EQ(registry.ReadString(kTaskKeeperKey, "Multi").status, Status::WrongType);
    EXPECT_EQ(registry.ReadString(kTaskKeeperKey, "Missing").status, Status::NoValue);
    EXPECT_EQ(registry.ReadString("HKEY_LOCAL_MACHINE\\Software\\None", "INIPath").status,
              Status::NoKey);
    // A dword is kept as four little-endian bytes, so 0000002a becomes 2a 00 00 00. The explicit
    // length is needed because a plain literal would end at the first NUL.
    EXPECT_EQ(registry.FindValue(kTaskKeeperKey, "Count")->data, std::string("\x2a\0\0\0", 4));
    EXPECT_EQ(registry.FindValue(kTaskKeeperKey, "Blob")->data, "\x01\xff\x10");
}

TEST(RegistryFile, AcceptsOtherSpellingsOfTheSameContent) {
    // Differs from the sample in three ways at once: the older header, bare line feeds, and spaces
    // around the equals sign.
    const std::string lf =
        "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\TaskKeeper]\n\"INIPath\" = \"/etc/a.ini\"\n";
    EXPECT_EQ(RegistryFile::Parse(lf).ReadString(kTaskKeeperKey, kIniPathValue).text, "/etc/a.ini");

    std::string utf8Bom = "\xEF\xBB\xBF" + lf;
    EXPECT_EQ(RegistryFile::Parse(utf8Bom).ReadString(kTaskKeeperKey, kIniPathValue).text,
              "/etc/a.ini");

    std::string utf16 = "\xFF\xFE";  // as regedit writes it
    // Adding a zero byte after each character gives valid UTF-16LE only because the text is pure
    // ASCII.
    for (char c : lf) utf16 += std::string{c, '\0'};
    EXPECT_EQ(RegistryFile::Parse(utf16).ReadString(kTaskKeeperKey, kIniPathValue).text,
              "/etc/a.ini");

    // hex(1) is a string too; text after a NUL does not count.
    std::string hex1 =
        "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\TaskKeeper]\n\"INIPath\"=hex(1):2f,00,61,00,00,"
        "00,62,00\n";
    // The units are 2f, 61, 0, 62: slash and a, then the NUL that ends the text, so the b is
    // dropped.
    EXPECT_EQ(RegistryFile::Parse(hex1).ReadString(kTaskKeeperKey, kIniPathValue).text, "/a");

    // Empty text needs no header and gives an empty registry, whereas a wrong header is an error.
    EXPECT_TRUE(RegistryFile::Parse("").keys().empty());
}

TEST(RegistryFile, WritesBackWhatItRead) {
    RegistryFile registry = RegistryFile::Parse(kExport);
    std::string written = registry.Serialize();
    RegistryFile again = RegistryFile::Parse(written);
    // Compared with the first output, not with the sample, so the writer may lay the text out its
    // own way as long as it is stable.
    EXPECT_EQ(again.Serialize(), written);
    for (const auto& key : registry.keys()) {
        for (const auto& value : key.values) {
            const RegistryFile::Value* copy = again.FindValue(key.path, value.name);
            // Must be fatal: the next checks dereference the pointer.
            ASSERT_NE(copy, nullptr) << value.name;
            EXPECT_EQ(copy->type, value.type) << value.name;
            EXPECT_EQ(copy->data, value.data) << value.name;
        }
    }
    // The round trip alone would pass if reader and writer shared a mistake, so the written forms
    // are pinned here as literal text.
    EXPECT_THAT(written, HasSubstr("\"Count\"=dword:0000002a\r\n"));
    EXPECT_THAT(written, HasSubstr("\"Expand\"=hex(2):25,00,41,00,25,00,00,00\r\n"));
    EXPECT_THAT(written, HasSubstr("\"Multi\"=hex(7):61,00,00,00,00,00\r\n"));
}

// Strings in hex form are written back byte for byte: a line feed in a hex(1) value must not
// become a raw line feed inside quotes (which the reader refuses), and nothing after a NUL
// is lost. A string set with a line feed goes out in hex form too.
TEST(RegistryFile, StringsInHexFormStayInHexForm) {
    // Note is a, line feed, b, NUL, z. Path has nine bytes, so its last one, ff, is half a UTF-16
    // unit and survives only if the raw bytes are kept.
    const std::string text =
        "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\Software\\TaskKeeper]\r\n"
        "\"Note\"=hex(1):61,00,0a,00,62,00,00,00,7a,00\r\n"
        "\"Path\"=hex(2):2f,00,0d,00,0a,00,00,00,ff\r\n";
    RegistryFile registry = RegistryFile::Parse(text);
    // Changing another value of the same key must not cause these two to be rewritten from their
    // decoded text.
    registry.WriteString(kTaskKeeperKey, kIniPathValue, "/etc/ftpharborservice.ini");
    std::string written = registry.Serialize();
    EXPECT_THAT(written, HasSubstr("\"Note\"=hex(1):61,00,0a,00,62,00,00,00,7a,00\r\n"));
    EXPECT_THAT(written, HasSubstr("\"Path\"=hex(2):2f,00,0d,00,0a,00,00,00,ff\r\n"));
    RegistryFile reread = RegistryFile::Parse(written);
    EXPECT_EQ(reread.ReadString(kTaskKeeperKey, "Note").text, "a\nb");
    EXPECT_EQ(reread.ReadString(kTaskKeeperKey, "Path").text, "/\r\n");
    EXPECT_EQ(reread.Serialize(), written);

    RegistryFile set;
    RegistryFile::Value value;
    value.name = "Lines";
    value.type = static_cast<std::uint32_t>(RegistryType::String);
    // Here the data is plain text without a terminator; the writer widens it to UTF-16LE and
    // appends the 00,00 itself.
    value.data = "a\nb";
    set.SetValue(kTaskKeeperKey, value);
    EXPECT_THAT(set.Serialize(), HasSubstr("\"Lines\"=hex(1):61,00,0a,00,62,00,00,00\r\n"));
    EXPECT_EQ(RegistryFile::Parse(set.Serialize()).ReadString(kTaskKeeperKey, "Lines").text,
              "a\nb");
}

TEST(RegistryFile, WriteStringCreatesTheKeyAndKeepsEverythingElse) {
    RegistryFile fresh;
    fresh.WriteString(kTaskKeeperKey, kIniPathValue, "/etc/ftpharborservice.ini");
    EXPECT_EQ(fresh.Serialize(),
              "Windows Registry Editor Version 5.00\r\n\r\n"
              "[HKEY_LOCAL_MACHINE\\Software\\TaskKeeper]\r\n"
              "\"INIPath\"=\"/etc/ftpharborservice.ini\"\r\n\r\n");

    RegistryFile registry = RegistryFile::Parse(kExport);
    // The quotes and the backslash have to be escaped on writing and restored on reading.
    registry.WriteString(kTaskKeeperKey, kIniPathValue, "/srv/My \"FTP\"\\x.ini");
    RegistryFile reread = RegistryFile::Parse(registry.Serialize());
    EXPECT_EQ(reread.ReadString(kTaskKeeperKey, kIniPathValue).text, "/srv/My \"FTP\"\\x.ini");
    EXPECT_EQ(reread.keys()[0].path,
              "HKEY_LOCAL_MACHINE\\SOFTWARE\\TaskKeeper");  // stored spelling kept
    EXPECT_EQ(reread.keys()[0].values[0].name, "INIPath");
    // Still six: the existing INIPath was replaced in place, not added a second time.
    EXPECT_EQ(reread.keys()[0].values.size(), 6u);
    EXPECT_EQ(reread.keys().size(), 2u);

    // WriteString refuses a line feed, unlike SetValue, which accepts it and leads to the hex
    // form.
    EXPECT_THROW(registry.WriteString(kTaskKeeperKey, kIniPathValue, "a\nb"),
                 std::invalid_argument);
}

TEST(RegistryFile, DamageIsReportedWithItsLine) {
    // Each pair is a text and the line, counted from 1, that the error must name. Besides broken
    // syntax, the list holds a value before any key, a dword of nine digits, a continuation with
    // nothing after it, and the deletion forms for a value and a key, which are refused too.
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"REGEDIT5\r\n", 1},
        {"REGEDIT4\r\n\"a\"=\"b\"\r\n", 2},
        {"REGEDIT4\r\n[K]\r\n\"a\"=\"b\r\n", 3},
        {"REGEDIT4\r\n[K]\r\n\"a\"=dword:123456789\r\n", 3},
        {"REGEDIT4\r\n[K]\r\n\"a\"=hex:1,zz\r\n", 3},
        {"REGEDIT4\r\n[K]\r\n\"a\"=hex:01,\\\r\n", 3},
        {"REGEDIT4\r\n[K]\r\n\"a\"=-\r\n", 3},
        {"REGEDIT4\r\n[-K]\r\n", 2},
        {"REGEDIT4\r\n[K\r\n", 2},
        {"REGEDIT4\r\n[K]\r\nname=\"x\"\r\n", 3},
        {"REGEDIT4\r\n[K]\r\n\"a\"=something\r\n", 3},
    };
    for (const auto& [text, line] : cases) {
        try {
            RegistryFile::Parse(text);
            // Not fatal, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const RegistryFormatError& error) {
            EXPECT_EQ(error.line(), line) << text << error.what();
        }
    }
}

TEST(RegistryFile, LoadAndSaveAFile) {
    const test::TempFolder folder("reg");
    const std::filesystem::path file = folder / "taskkeeper" / "registry.reg";
    EXPECT_TRUE(LoadRegistryFile(file).keys().empty());  // missing: an empty registry

    RegistryFile registry;
    registry.WriteString(kTaskKeeperKey, kIniPathValue, "/etc/x.ini");
    SaveRegistryFile(file, registry);  // makes the folder
    EXPECT_EQ(LoadRegistryFile(file).ReadString(kTaskKeeperKey, kIniPathValue).text, "/etc/x.ini");

    // The temporary stream closes at the end of this statement, so the damaged text is on disk
    // before the load below.
    std::ofstream(file, std::ios::trunc) << "REGEDIT4\n[K\n";
    try {
        LoadRegistryFile(file);
        ADD_FAILURE() << "a damaged file was accepted";
    } catch (const FileError& error) {  // the error type of every file, with the line
        EXPECT_EQ(std::string(error.what()),
                  "The registry file \u201C" + file.string() +
                      "\u201D is damaged at line 2: a key line must end with \u201C]\u201D");
        EXPECT_EQ(error.path(), file);
        // Zero because the contents were at fault and no system call failed.
        EXPECT_EQ(error.errorNumber(), 0);
        EXPECT_EQ(error.reason(), "damaged at line 2: a key line must end with \u201C]\u201D");
        // The cast to a reference throws when the error is of another type, so this line checks
        // the type as well as the line number.
        EXPECT_EQ(dynamic_cast<const DamagedRegistryError&>(error).line(), 2u);
    }
}

}  // namespace
}  // namespace ftpd
