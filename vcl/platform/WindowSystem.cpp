#include "WindowSystem.h"

#include <QGuiApplication>
#include <QString>

bool windowSystemManagesWindows()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"))
        || platform == QLatin1String("windows") || platform == QLatin1String("cocoa");
}

bool platformTakesSizeHints()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("minimal"));
}
