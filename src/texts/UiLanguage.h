#pragma once
#include <QStringList>

class QCoreApplication;

namespace ftpd {

// Traditional Chinese when the first UI language is zh_TW, zh_HK, zh_MO or any zh-Hant
// tag; English otherwise.
bool PrefersTraditionalChinese(const QStringList& uiLanguages);

// Loads every catalogue linked in (":/i18n/*_zh_TW.qm") and Qt's own, when the system's UI
// language asks for Chinese. Returns whether Chinese was chosen.
bool InstallTranslators(QCoreApplication& app);
// The same with the language given (the screenshot tool, ftpdconf); removes earlier ones.
void InstallTranslators(QCoreApplication& app, bool chinese);

}  // namespace ftpd
