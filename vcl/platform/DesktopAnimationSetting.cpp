/*
 * Finds the X11 settings manager, reads its animation setting and keeps one flag in step with it.
 * The constructor borrows Qt's connection, selects the events it needs and installs the filter;
 * findManager then looks up the manager's window and readSettings parses its property. Later
 * events lead back into one of these two, and both end in setReduced, which reports real changes
 * only. Built without XCB, the flag stays false.
 */
#include "DesktopAnimationSetting.h"

#include <QCoreApplication>
#include <QGuiApplication>

#ifdef VCL_HAS_XCB
#include "X11Atom.h"

#include <xcb/xcb.h>
#endif

#include <cstdlib>

namespace {

// Reads the settings data, in the byte order its first byte names.
class SettingsData
{
public:
    explicit SettingsData(QByteArrayView data)
        : m_data(data)
    {
    }

    // Compares with what is left instead of adding to the position, so a huge length cannot
    // overflow. On failure the position stays where it was.
    bool skip(qsizetype bytes)
    {
        if (bytes < 0 || bytes > m_data.size() - m_at)
            return false;
        m_at += bytes;
        return true;
    }

    // Builds the value from its most significant byte down, whichever end that lies at. The bytes
    // 01 00 give 1 when the least significant comes first and 256 otherwise.
    std::optional<quint32> card(int bytes)
    {
        if (bytes > m_data.size() - m_at)
            return std::nullopt;
        quint32 value = 0;
        for (int i = 0; i < bytes; ++i) {
            const quint32 byte = quint8(m_data[m_at + (m_mostSignificantFirst ? i : bytes - 1 - i)]);
            value = value << 8 | byte;
        }
        m_at += bytes;
        return value;
    }

    // Leaves the position alone, so the caller must skip the bytes itself. Too few bytes left give
    // an empty view, which the caller detects by its size.
    QByteArrayView bytes(qsizetype count) const
    {
        return count <= m_data.size() - m_at ? m_data.sliced(m_at, count) : QByteArrayView();
    }

    void setMostSignificantFirst(bool mostSignificantFirst) { m_mostSignificantFirst = mostSignificantFirst; }

private:
    QByteArrayView m_data;
    qsizetype m_at = 0;
    bool m_mostSignificantFirst = false;
};

// Rounds up to a multiple of four, as names and strings are padded in the data: 5 becomes 8, 8
// stays 8.
qsizetype padded(qsizetype length)
{
    return (length + 3) & ~qsizetype(3);
}

enum SettingType : quint32 { integerType = 0, stringType = 1, colorType = 2 };

} // namespace

// Walks the entries in order, since the start of each is known only from the lengths before it. A
// malformed entry therefore ends the search, while whatever follows a match is not looked at.
std::optional<std::int32_t> DesktopAnimationSetting::integerSetting(QByteArrayView settings, QByteArrayView name)
{
    SettingsData data(settings);
    // A single byte reads the same in either order, so it can be read before the order is set.
    const std::optional<quint32> byteOrder = data.card(1);
    if (!byteOrder || *byteOrder > 1)
        return std::nullopt;
    data.setMostSignificantFirst(*byteOrder == 1);
    // Three unused bytes and the serial number of the settings as a whole, which is not needed
    // here.
    if (!data.skip(3) || !data.card(4))
        return std::nullopt;
    const std::optional<quint32> count = data.card(4);
    if (!count)
        return std::nullopt;
    for (quint32 i = 0; i < *count; ++i) {
        const std::optional<quint32> type = data.card(1);
        std::optional<quint32> nameLength;
        if (!type || !data.skip(1) || !(nameLength = data.card(2)))
            return std::nullopt;
        // The view is taken before the skip moves past the name and its padding. The last four
        // bytes read here are the serial of the entry's last change.
        const QByteArrayView settingName = data.bytes(*nameLength);
        if (settingName.size() != qsizetype(*nameLength) || !data.skip(padded(*nameLength)) || !data.card(4))
            return std::nullopt;
        switch (*type) {
        case integerType: {
            const std::optional<quint32> value = data.card(4);
            if (!value)
                return std::nullopt;
            if (settingName == name)
                return std::int32_t(*value);
            break;
        }
        // A string is passed over even when it bears the name asked for; its length is still
        // needed to reach the next entry.
        case stringType: {
            const std::optional<quint32> length = data.card(4);
            if (!length || !data.skip(padded(*length)))
                return std::nullopt;
            break;
        }
        // Four channels of 16 bits each.
        case colorType:
            if (!data.skip(8))
                return std::nullopt;
            break;
        // The length of an unknown type is unknown too, so the next entry cannot be found.
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

#ifdef VCL_HAS_XCB

struct DesktopAnimationSetting::X11
{
    // Belongs to Qt and is not closed here.
    xcb_connection_t *connection = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t selection = 0;
    xcb_atom_t settingsAtom = 0;
    xcb_atom_t managerAtom = 0;
    xcb_window_t manager = 0;
};

namespace {

// Adds to the events this program already takes from the window (Qt selects some too),
// once the asked attributes are there.
void selectEvents(xcb_connection_t *connection, xcb_window_t window, xcb_get_window_attributes_cookie_t asked, quint32 mask)
{
    xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(connection, asked, nullptr);
    if (!attributes)
        return;
    // Setting the mask replaces all that this connection had selected on the window, so leaving
    // out the present one would cut off Qt's events.
    const quint32 events = attributes->your_event_mask | mask;
    std::free(attributes);
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &events);
}

void selectEvents(xcb_connection_t *connection, xcb_window_t window, quint32 mask)
{
    selectEvents(connection, window, xcb_get_window_attributes(connection, window), mask);
}

} // namespace

DesktopAnimationSetting::DesktopAnimationSetting()
{
    // Qt answers for X11 on every platform; only on X11 is there a connection.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    char *host = nullptr;
    int display = 0;
    int screen = 0;
    // A null name means the DISPLAY variable; if that cannot be parsed, the first screen is used.
    if (!xcb_parse_display(nullptr, &host, &display, &screen))
        screen = 0;
    std::free(host);
    m_x11 = std::make_unique<X11>();
    m_x11->connection = x11->connection();
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_x11->connection));
    // Stops at the last screen, so that the iterator still points at one when the number is too
    // high.
    for (int i = 0; i < screen && screens.rem > 1; ++i)
        xcb_screen_next(&screens);
    m_x11->root = screens.data->root;
    // All asked at once and answered together: the start waits for the server once, not
    // once a question.
    xcb_connection_t *connection = m_x11->connection;
    const xcb_intern_atom_cookie_t selection = askAtom(connection, "_XSETTINGS_S" + QByteArray::number(screen));
    const xcb_intern_atom_cookie_t settings = askAtom(connection, "_XSETTINGS_SETTINGS");
    const xcb_intern_atom_cookie_t manager = askAtom(connection, "MANAGER");
    const xcb_get_window_attributes_cookie_t rootAttributes = xcb_get_window_attributes(connection, m_x11->root);
    m_x11->selection = answeredAtom(connection, selection);
    m_x11->settingsAtom = answeredAtom(connection, settings);
    m_x11->managerAtom = answeredAtom(connection, manager);
    // A manager that starts later announces itself to the root window.
    selectEvents(connection, m_x11->root, rootAttributes, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    QCoreApplication::instance()->installNativeEventFilter(this);
    // Comes after the root's events are selected: a manager that starts in between is either found
    // here or announces itself.
    findManager();
}

DesktopAnimationSetting::~DesktopAnimationSetting()
{
    // The filter was installed only if there is X11 data, and the application may already be gone
    // by now.
    if (m_x11 && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

// Called at the start and whenever the manager may have changed. Events are selected on the new
// window before its settings are read, so a change made after the reading is still notified.
// Without an owner the manager is 0 and the flag falls back to false.
void DesktopAnimationSetting::findManager()
{
    xcb_connection_t *connection = m_x11->connection;
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, m_x11->selection), nullptr);
    m_x11->manager = owner ? owner->owner : 0;
    std::free(owner);
    if (m_x11->manager)
        selectEvents(connection, m_x11->manager, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    readSettings();
}

void DesktopAnimationSetting::readSettings()
{
    std::optional<std::int32_t> enabled;
    if (m_x11->manager) {
        xcb_connection_t *connection = m_x11->connection;
        // The settings of a desktop take a few kilobytes; a megabyte is ample.
        xcb_get_property_reply_t *property = xcb_get_property_reply(
            connection, xcb_get_property(connection, false, m_x11->manager, m_x11->settingsAtom, m_x11->settingsAtom, 0, 1 << 18),
            nullptr);
        // The settings are a string of bytes, hence format 8; a property that does not exist is
        // answered with format 0. The length asked for above counts units of four bytes: 262144 of
        // them make the megabyte.
        if (property && property->format == 8) {
            const QByteArrayView data(static_cast<const char *>(xcb_get_property_value(property)),
                                      xcb_get_property_value_length(property));
            enabled = integerSetting(data, "Gtk/EnableAnimations");
        }
        std::free(property);
    }
    // An empty optional does not equal 0, so a missing setting, property or manager means not
    // reduced; only an explicit 0 does.
    setReduced(enabled == 0);
}

// Only watches: it returns false throughout, so Qt still handles each event.
bool DesktopAnimationSetting::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit marks events sent by another client, as a manager's announcement is: 161 becomes
    // 33, the client message.
    switch (event->response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
        const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        if (notify->window == m_x11->manager && notify->atom == m_x11->settingsAtom)
            readSettings();
        break;
    }
    // Another manager may own the selection by now, so the owner is asked for again.
    case XCB_DESTROY_NOTIFY:
        if (reinterpret_cast<const xcb_destroy_notify_event_t *>(event)->window == m_x11->manager)
            findManager();
        break;
    case XCB_CLIENT_MESSAGE: {
        const auto *client = reinterpret_cast<const xcb_client_message_event_t *>(event);
        // Managers of other selections announce themselves on the root window in the same way; the
        // second data item tells which selection was taken.
        if (client->window == m_x11->root && client->type == m_x11->managerAtom
            && client->data.data32[1] == m_x11->selection)
            findManager();
        break;
    }
    default:
        break;
    }
    return false;
}

#else

// Empty, but it completes the type, which the unique_ptr needs in order to destroy it.
struct DesktopAnimationSetting::X11
{
};

DesktopAnimationSetting::DesktopAnimationSetting() = default;
DesktopAnimationSetting::~DesktopAnimationSetting() = default;

bool DesktopAnimationSetting::nativeEventFilter(const QByteArray &, void *, qintptr *)
{
    return false;
}

#endif

// The flag is stored before the call, so a handler that asks reduced() sees the new value. During
// construction no handler is set yet, so the starting value must be read from reduced().
void DesktopAnimationSetting::setReduced(bool reduced)
{
    if (reduced == m_reduced)
        return;
    m_reduced = reduced;
    if (onChanged)
        onChanged(reduced);
}
