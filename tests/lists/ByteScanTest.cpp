#include "lists/ByteScan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ftpd {
namespace {

// The wide steps and the byte-at-a-time tail must agree with a plain search, whatever the
// length and wherever the bytes sit against the sixteen-byte steps.
TEST(ByteScanTest, CountAndPlacesAgreeWithAPlainSearch) {
    std::vector<std::string> texts = {"", "\n", "abc", std::string(15, '\n'),
                                      std::string(16, '\n'), std::string(17, 'x') + "\n"};
    std::string mixed;
    for (int i = 0; i < 1000; ++i)
        mixed += (i % 7 == 0 || i % 16 == 15) ? '\n' : static_cast<char>('a' + i % 26);
    for (std::size_t cut : std::vector<std::size_t>{0, 1, 15, 16, 17, 31, 32, 33, 999, 1000})
        texts.push_back(mixed.substr(0, cut));
    texts.push_back(std::string("\x80\xFF\n\0\n", 5));  // bytes above 127, and NUL
    for (const std::string& text : texts) {
        std::vector<std::size_t> expected;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') expected.push_back(i);
        std::vector<std::size_t> found;
        ForEachByteAt(text, '\n', [&found](std::size_t at) { found.push_back(at); });
        EXPECT_EQ(found, expected) << text.size();
        EXPECT_EQ(CountByte(text, '\n'), expected.size()) << text.size();
    }
    EXPECT_EQ(CountByte(std::string(40, '\xFF'), '\xFF'), 40u);
    // More matches than one lane can count before it is summed (255 steps of 16 bytes).
    EXPECT_EQ(CountByte(std::string(16 * 1000 + 5, '\n'), '\n'), 16u * 1000 + 5);
    EXPECT_EQ(CountByte(std::string(40, '\0'), '\0'), 40u);
}

}  // namespace
}  // namespace ftpd
