#pragma once
#include <string_view>

namespace ftpd::cli {

enum class Language { English, TraditionalChinese };

// The language the environment asks for, in the order gettext reads it: LC_ALL, then
// LC_MESSAGES, then LANG name the locale; unless that locale is "C" or "POSIX", the
// LANGUAGE priority list comes first. zh_TW, zh_HK, zh_MO and zh-Hant give Chinese;
// anything else, English.
Language LanguageFromEnvironment();

// One locale or language name ("zh_TW.UTF-8", "zh-Hant", "en_US").
bool IsTraditionalChinese(std::string_view localeName);

}  // namespace ftpd::cli
