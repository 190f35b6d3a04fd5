// SPDX-License-Identifier: MIT
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

namespace fennory {

// Where the compiled translations of the program's own texts are: fennory_<language>.qm.
inline const QString translationsFolder = QStringLiteral(":/i18n");

// The languages the program's texts are translated into, as their files name them ("de",
// "pt_BR", "zh_CN"), sorted.
QStringList translatedLanguages();

// The language of `available` that serves the first of `uiLanguages` (most wanted first, as
// QLocale::uiLanguages() gives them) that can be served, or an empty string for English, the
// language the texts are written in. A language with a region (pt_BR, zh_CN) serves only that
// region; one without ("de") serves every region.
QString chooseLanguage(const QStringList &uiLanguages, const QStringList &available);

// Installs the translations of the program's texts and Qt's own (its dialogs and context menus)
// for the user's languages, in place of any installed before; returns the language chosen, empty
// for English. Qt's application follows a translation's layout direction.
QString installTranslations(const QStringList &uiLanguages);

// The locale of the language the texts are shown in: English (United States) without a translation.
QLocale textLocale();

} // namespace fennory
