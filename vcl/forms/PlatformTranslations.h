#pragma once

#include <QLocale>
#include <QTranslator>

// The texts that Qt itself shows (a text box's context menu, the buttons of the error box)
// in the language of a locale, from the translations of Qt that the system holds, while
// the object lives. Needs a QCoreApplication to exist.
class PlatformTranslations
{
public:
    explicit PlatformTranslations(const QLocale &locale);
    ~PlatformTranslations();
    PlatformTranslations(const PlatformTranslations &) = delete;
    PlatformTranslations &operator=(const PlatformTranslations &) = delete;

    // False where the system holds no translation for the locale's languages; Qt's texts
    // then stay in English.
    bool isInstalled() const { return m_installed; }

private:
    QTranslator m_translator;
    bool m_installed = false;
};
