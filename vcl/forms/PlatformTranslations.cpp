#include "PlatformTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

PlatformTranslations::PlatformTranslations(const QLocale &locale)
{
    // Qt's base module holds every text the widgets show; the locale's languages are tried
    // in the order the user prefers them.
    if (m_translator.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        m_installed = QCoreApplication::installTranslator(&m_translator);
}

PlatformTranslations::~PlatformTranslations()
{
    if (m_installed)
        QCoreApplication::removeTranslator(&m_translator);
}
