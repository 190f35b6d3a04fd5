// SPDX-License-Identifier: MIT
#include "translations.h"

#include "core/debug_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace fennory {

namespace {

// Every translation says which way its language is written, under the entry Qt reads to lay
// windows out ("LTR" or "RTL"); Qt's own translations say it too, but they may not be installed.
[[maybe_unused]] const char *const layoutDirectionEntry[2] = QT_TRANSLATE_NOOP3(
    "QGuiApplication", "QT_LAYOUT_DIRECTION",
    "Translate this string to the string 'LTR' in left-to-right languages or to 'RTL' in right-to-left "
    "languages (such as Hebrew and Arabic) to get proper widget layout.");

const QString filePrefix = QStringLiteral("fennory_");
const QString fileSuffix = QStringLiteral(".qm");

struct InstalledTranslators
{
    // Owned by the application object, so they go with it.
    QPointer<QTranslator> qt;
    QPointer<QTranslator> own;
    QString language; // of `own`; empty for English
};

InstalledTranslators &installed()
{
    static InstalledTranslators translators;
    return translators;
}

void replace(QPointer<QTranslator> &slot, QTranslator *next)
{
    if (slot) {
        QCoreApplication::removeTranslator(slot);
        delete slot;
    }
    slot = next;
    if (next)
        QCoreApplication::installTranslator(next);
}

QTranslator *loaded(const QString &file, const QString &folder)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(file, folder))
        return translator;
    delete translator;
    return nullptr;
}

} // namespace

QStringList translatedLanguages()
{
    QStringList languages;
    const QStringList files = QDir(translationsFolder).entryList({filePrefix + u'*' + fileSuffix}, QDir::Files, QDir::Name);
    for (const QString &file : files)
        languages.append(file.mid(filePrefix.size(), file.size() - filePrefix.size() - fileSuffix.size()));
    return languages;
}

QString chooseLanguage(const QStringList &uiLanguages, const QStringList &available)
{
    for (const QString &wanted : uiLanguages) {
        // Reads "de", "de-DE" and "de_DE.UTF-8" alike; what it cannot read is the C locale.
        const QLocale locale(wanted);
        if (locale.language() == QLocale::C)
            continue;
        if (locale.language() == QLocale::English)
            return {};
        const QString name = locale.name();
        if (available.contains(name))
            return name;
        const QString language = name.section(u'_', 0, 0);
        if (available.contains(language))
            return language;
    }
    return {};
}

QString installTranslations(const QStringList &uiLanguages)
{
    const QString language = chooseLanguage(uiLanguages, translatedLanguages());
    QTranslator *qt = nullptr;
    QTranslator *own = nullptr;
    if (!language.isEmpty()) {
        const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        qt = loaded(QStringLiteral("qtbase_") + language, qtFolder);
        if (!qt)
            qCInfo(lcPlatform).noquote() << "no translation of Qt's own texts for" << language << "in" << qtFolder;
        own = loaded(filePrefix + language, translationsFolder);
        if (!own)
            qCWarning(lcPlatform).noquote() << "the translation for" << language << "could not be read";
    }
    // Qt's first: the one installed last is asked first, so ours answer for both where they meet.
    replace(installed().qt, qt);
    replace(installed().own, own);
    installed().language = own ? language : QString();
    qCInfo(lcPlatform).noquote() << "languages asked for:" << uiLanguages.join(u' ') << "- texts in"
                                 << (own ? language : QStringLiteral("English"));
    return own ? language : QString();
}

QLocale textLocale()
{
    const QString &language = installed().language;
    return language.isEmpty() ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale(language);
}

} // namespace fennory
