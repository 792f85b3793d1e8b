#include "PlatformChoice.h"

#include <QByteArray>
#include <QtGlobal>

#ifdef ZHUTKOMER_HAS_XCB
#include <xcb/xcb.h>

namespace {

bool xServerAnswers()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

} // namespace

void preferX11WhereAnXServerAnswers()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY") && xServerAnswers())
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
}
#else
// Windows and macOS have one platform each.
void preferX11WhereAnXServerAnswers()
{
}
#endif
