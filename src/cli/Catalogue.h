#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/Language.h"

namespace ftpd::cli {

// The program's texts are written in English in the code, as Tr("..."); the catalogue
// holds their Traditional Chinese form. A text without a translation shows in English.
void SetLanguage(Language language);
Language CurrentLanguage();

const char* Tr(const char* english);

// Replaces "{0}", "{1}", ... by the arguments.
std::string Fill(std::string_view text, std::initializer_list<std::string_view> args);

// Every English text with its translation, for the check that none is missing.
const std::vector<std::pair<const char*, const char*>>& CatalogueEntries();

}  // namespace ftpd::cli
