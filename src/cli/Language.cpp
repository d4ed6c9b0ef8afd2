/*
 * Works out the language of the texts from the process environment. Names are first brought to one
 * spelling and then compared by prefix, so the locale variables and the entries of LANGUAGE pass
 * the same test. Nothing is kept between calls.
 */
#include "cli/Language.h"

#include <cstdlib>
#include <string>

#include "lists/AsciiCase.h"

namespace ftpd::cli {
namespace {

std::string_view Env(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable reads as an empty one, so the caller falls through to the next in both
    // cases.
    return value ? std::string_view(value) : std::string_view();
}

std::string Normalised(std::string_view name) {
    // "zh-Hant.UTF-8@latin" -> "zh_hant"
    std::string out;
    for (char c : name) {
        if (c == '.' || c == '@') break;
        if (c == '-') c = '_';
        out += AsciiLower(c);
    }
    return out;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr stops at the end of a shorter text, which then simply compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

bool IsTraditionalChinese(std::string_view localeName) {
    const std::string name = Normalised(localeName);
    for (std::string_view prefix : {"zh_tw", "zh_hk", "zh_mo", "zh_hant"}) {
        if (StartsWith(name, prefix)) return true;
    }
    return false;
}

Language LanguageFromEnvironment() {
    std::string_view locale = Env("LC_ALL");
    if (locale.empty()) locale = Env("LC_MESSAGES");
    if (locale.empty()) locale = Env("LANG");
    if (locale.empty() || locale == "C" || locale == "POSIX") return Language::English;

    // LANGUAGE lists languages by preference; we have English and Traditional Chinese,
    // so the first entry that is either decides.
    std::string_view list = Env("LANGUAGE");
    // With "fr:zh_TW:en", "fr" matches neither language and is passed over, then "zh_TW" decides.
    // An empty entry matches nothing.
    while (!list.empty()) {
        const auto colon = list.find(':');
        const std::string_view entry = list.substr(0, colon);
        // npos + 1 wraps to 0, so without this case the last entry would be read forever.
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
        if (IsTraditionalChinese(entry)) return Language::TraditionalChinese;
        const std::string name = Normalised(entry);
        if (name == "en" || StartsWith(name, "en_") || name == "c") return Language::English;
    }
    return IsTraditionalChinese(locale) ? Language::TraditionalChinese : Language::English;
}

}  // namespace ftpd::cli
