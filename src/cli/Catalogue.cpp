#include "cli/Catalogue.h"

#include <string>
#include <unordered_map>

namespace ftpd::cli {

const std::vector<std::pair<const char*, const char*>>& ChineseTexts();  // ChineseTexts.cpp

namespace {

Language gLanguage = Language::English;

const std::unordered_map<std::string_view, const char*>& ChineseIndex() {
    static const auto index = [] {
        std::unordered_map<std::string_view, const char*> map;
        for (const auto& [english, chinese] : ChineseTexts()) map.emplace(english, chinese);
        return map;
    }();
    return index;
}

}  // namespace

void SetLanguage(Language language) { gLanguage = language; }
Language CurrentLanguage() { return gLanguage; }

const char* Tr(const char* english) {
    if (gLanguage == Language::English) return english;
    const auto& index = ChineseIndex();
    const auto it = index.find(english);
    return it == index.end() ? english : it->second;
}

std::string Fill(std::string_view text, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}' && text[i + 1] >= '0' &&
            text[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(text[i + 1] - '0');
            if (index < args.size()) {
                out += *(args.begin() + index);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

const std::vector<std::pair<const char*, const char*>>& CatalogueEntries() {
    return ChineseTexts();
}

}  // namespace ftpd::cli
