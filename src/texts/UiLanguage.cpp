/*
 * Decides from the system's list of UI languages whether the program speaks Traditional Chinese,
 * and swaps the application's translators to match. The one-argument InstallTranslators asks the
 * locale and hands the answer to the two-argument one. That one first clears what an earlier call
 * installed, so calling it again switches the language.
 */
#include "texts/UiLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ftpd {

bool PrefersTraditionalChinese(const QStringList& uiLanguages) {
    if (uiLanguages.isEmpty()) return false;
    // Only the first preference counts: the list "en-US", "zh-TW" gives false.
    QString tag = uiLanguages.constFirst();
    tag.replace(QLatin1Char('_'), QLatin1Char('-'));
    const QStringList parts = tag.split(QLatin1Char('-'));
    if (parts.constFirst().compare(QLatin1String("zh"), Qt::CaseInsensitive) != 0) return false;
    // The first subtag that decides wins, so "zh-Hans-HK" returns false at "Hans" before "HK" is
    // looked at, and a bare "zh" ends as false.
    for (const QString& part : parts.mid(1)) {
        if (part.compare(QLatin1String("Hant"), Qt::CaseInsensitive) == 0) return true;
        if (part.compare(QLatin1String("Hans"), Qt::CaseInsensitive) == 0) return false;
        for (const char* region : {"TW", "HK", "MO"})
            if (part.compare(QLatin1String(region), Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

void InstallTranslators(QCoreApplication& app, bool chinese) {
    // Earlier translators are found as direct children of `app`, which is why the new ones below
    // are given `app` as their parent.
    for (QTranslator* old : app.findChildren<QTranslator*>(QString(), Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    if (!chinese) return;
    QStringList catalogues;
    const QDir embedded(QStringLiteral(":/i18n"), QStringLiteral("*_zh_TW.qm"));
    for (const QString& name : embedded.entryList(QDir::Files, QDir::Name))
        catalogues << embedded.filePath(name);
    // Qt's own texts (file chooser, OK buttons), when the system has them.
    catalogues << QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath))
                      .filePath(QStringLiteral("qtbase_zh_TW.qm"));
    // Qt searches the translator installed last first, so the order of this list is the order of
    // precedence, reversed.
    for (const QString& path : catalogues) {
        auto* translator = new QTranslator(&app);
        if (translator->load(path))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}

bool InstallTranslators(QCoreApplication& app) {
    const bool chinese = PrefersTraditionalChinese(QLocale::system().uiLanguages());
    InstallTranslators(app, chinese);
    return chinese;
}

}  // namespace ftpd
