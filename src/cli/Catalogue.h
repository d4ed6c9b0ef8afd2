#pragma once
#include <QCoreApplication>
#include <QString>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ftpd::cli {

// ftpdconf's own texts are written in English in the code, as CliTr::tr("..."); its
// catalogue holds their Traditional Chinese form. The words of the dialog models' results
// are the wizard's (texts/ModelTexts.h).
struct CliTr {
    Q_DECLARE_TR_FUNCTIONS(CliTr)
};

// A text as the program prints it: UTF-8.
std::string Utf8(const QString& text);

// Replaces "%1" to "%9" by the arguments, byte for byte: file names and lines are printed as
// they are.
std::string Fill(std::string_view text, std::initializer_list<std::string_view> args);

}  // namespace ftpd::cli
