/*
 * Converts Qt texts to the UTF-8 the program prints, and fills their numbered markers with
 * arguments.
 */
#include "cli/Catalogue.h"

namespace ftpd::cli {

std::string Utf8(const QString& text) { return text.toStdString(); }

std::string Fill(std::string_view text, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(text[i + 1] - '1');
            // With two arguments "%3" stays as written. Inserted text is not scanned again, so a
            // file named "a%1" survives.
            if (index < args.size()) {
                out += *(args.begin() + index);
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace ftpd::cli
