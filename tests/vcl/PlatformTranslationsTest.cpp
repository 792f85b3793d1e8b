// Qt's own texts in the language of the locale, from the system's translations of Qt.
#include "PlatformTranslations.h"

#include <QCoreApplication>
#include <QString>

#include <gtest/gtest.h>

namespace {

QString undoText()
{
    return QCoreApplication::translate("QWidgetTextControl", "&Undo");
}

// The buttons of a message box, as the error box's.
QString cancelText()
{
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

TEST(PlatformTranslationsTest, QtSpeaksTheLanguageOfTheLocaleWhileInstalled)
{
    const struct
    {
        QLocale locale;
        QString undo;
        QString cancel;
    } locales[] = {
        {QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("&Отменить действие"), QStringLiteral("Отмена")},
        {QLocale(QLocale::German, QLocale::Germany), QStringLiteral("&Rückgängig"), QStringLiteral("Abbrechen")},
        {QLocale::c(), QStringLiteral("&Undo"), QStringLiteral("Cancel")},
    };
    for (const auto &expected : locales) {
        const std::string name = expected.locale.name().toStdString();
        {
            PlatformTranslations translations(expected.locale);
            EXPECT_EQ(translations.isInstalled(), expected.locale != QLocale::c()) << name;
            EXPECT_EQ(undoText(), expected.undo) << name;
            EXPECT_EQ(cancelText(), expected.cancel) << name;
        }
        EXPECT_EQ(undoText(), QStringLiteral("&Undo")) << name << ": gone with the object";
    }
}

} // namespace
