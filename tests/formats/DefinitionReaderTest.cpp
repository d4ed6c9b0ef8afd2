/*
 * Checks that a server definition survives being written and read, and that the reader copes with
 * files written by hand. The first test fills a definition with unusual values, writes it and
 * compares the result as a whole. The second feeds small texts to the reader and looks at either
 * the defaults that remain or the problem reported. Bad values come back as a problem in the
 * result, whereas a missing file throws.
 */
#include "formats/DefinitionReader.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "formats/FileError.h"

namespace ftpd {
namespace {

using test::TempFolder;
using test::WriteBytes;

// What the writer writes reads back as the same design; keys the file lacks keep the
// defaults; a value the writer would never write is named by key and line.
TEST(DefinitionReader, ReadsBackWhatTheWriterWrote) {
    TempFolder folder;
    const auto path = folder.path() / "main.ftpd";
    ServerDefinition written;
    written.serverName = "main";
    written.serverIp = "192.0.2.9";
    written.listenPort = 2121;
    // As a signed 32-bit number this is 4000000000 - 4294967296 = -294967296, which the reader has
    // to turn back into the same unsigned value.
    written.anonymousMax = 4000000000u;  // written "%d", so negative in the file
    written.ipCheckMode = 2;
    written.useDataPortRange = 1;
    written.portFrom = 3000;
    written.timeoutSeconds = 1200;
    // An empty value has to come back empty, not as a default.
    written.rootDirectory.clear();
    WriteServerDefinition(written, {"/a.vfs", "/a.user", "/a.allow"}, path);
    const ReadDefinition read = ReadServerDefinition(path);
    ASSERT_FALSE(read.problem);
    EXPECT_TRUE(read.anyKey);
    EXPECT_EQ(read.definition, written);
    EXPECT_EQ(read.paths.vfs, "/a.vfs");
    EXPECT_EQ(read.paths.user, "/a.user");
    EXPECT_EQ(read.paths.allow, "/a.allow");
}

TEST(DefinitionReader, MissingKeysKeepDefaultsAndBadValuesAreNamed) {
    TempFolder folder;
    const auto path = folder.path() / "d.ftpd";
    struct Case {
        const char* text;
        const char* badKey;  // nullptr: no problem
        int line;
    };
    for (const Case& c : {
             Case{"[ftpd]\r\nlisten_port=99\r\nTIMEOUT=0\r\n", nullptr, 0},
             Case{"[FTPD]\r\nIPCHK=3\r\n", "IPCHK", 2},
             Case{"[FTPD]\r\nSERVER_NAME=x\r\nALLOW_ANON=yes\r\n", "ALLOW_ANON", 3},
             Case{"[FTPD]\r\nLISTEN_PORT=21x\r\n", "LISTEN_PORT", 2},
             Case{"[FTPD]\r\nTIMEOUT=-5\r\n", "TIMEOUT", 2},
         }) {
        WriteBytes(path, c.text);
        const ReadDefinition read = ReadServerDefinition(path);
        // These expectations fit the one row without a bad key, so another such row would have to
        // carry the same values.
        if (c.badKey == nullptr) {
            EXPECT_FALSE(read.problem) << c.text;
            EXPECT_EQ(read.definition.listenPort, 99u);
            EXPECT_EQ(read.definition.timeoutEnabled, 0);
            EXPECT_EQ(read.definition.timeoutSeconds, 600) << "kept for the page";
            EXPECT_EQ(read.definition.userMax, 32u) << "a default";
            continue;
        }
        ASSERT_TRUE(read.problem) << c.text;
        EXPECT_EQ(read.problem->key, c.badKey);
        EXPECT_EQ(read.problem->lineNumber, c.line);
    }
    // A known key under another section does not count as found.
    WriteBytes(path, "[Other]\r\nIPCHK=1\r\n");
    EXPECT_FALSE(ReadServerDefinition(path).anyKey);
    EXPECT_THROW(ReadServerDefinition(folder.path() / "none.ftpd"), FileError);
}

}  // namespace
}  // namespace ftpd
