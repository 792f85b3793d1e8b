#include "UsableDisplay.h"

#include <QGuiApplication>
#include <QScreen>

namespace UsableDisplay {

namespace {

// Qt draws in true colour: 15 bits a pixel at the least.
constexpr int leastDepth = 15;

} // namespace

QString problem()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QStringLiteral("the display has no screen");
    if (screen->depth() < leastDepth)
        return QStringLiteral("the display shows %1 bits a pixel; the window needs at least %2")
            .arg(screen->depth())
            .arg(leastDepth);
    return {};
}

} // namespace UsableDisplay
