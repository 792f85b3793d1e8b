#include "ScaleFactor.h"

#include <QByteArray>
#include <QtGlobal>

namespace ScaleFactor {

void settle()
{
    bool isNumber = false;
    const double factor = qgetenv("QT_SCALE_FACTOR").toDouble(&isNumber);
    if (isNumber && factor < 0)
        qunsetenv("QT_SCALE_FACTOR");
}

} // namespace ScaleFactor
