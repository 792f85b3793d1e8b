#include "DesktopAnimationSetting.h"
#include "XConnection.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QTest>

#include <vector>

namespace {

// XSETTINGS data as a settings manager writes it, in either byte order.
class Settings
{
public:
    explicit Settings(bool mostSignificantFirst)
        : m_msb(mostSignificantFirst)
    {
    }

    Settings &integer(const QByteArray &name, qint32 value)
    {
        header(0, name);
        card32(quint32(value));
        ++m_count;
        return *this;
    }

    Settings &string(const QByteArray &name, const QByteArray &value)
    {
        header(1, name);
        card32(quint32(value.size()));
        m_body += value;
        pad();
        ++m_count;
        return *this;
    }

    Settings &color(const QByteArray &name)
    {
        header(2, name);
        m_body += QByteArray(8, '\x7f');
        ++m_count;
        return *this;
    }

    QByteArray data() const
    {
        QByteArray out;
        out += char(m_msb ? 1 : 0);
        out += QByteArray(3, '\0');
        out += number(7, 4);
        out += number(m_count, 4);
        return out + m_body;
    }

private:
    QByteArray number(quint32 value, int bytes) const
    {
        QByteArray out;
        for (int i = 0; i < bytes; ++i)
            out += char(value >> (8 * (m_msb ? bytes - 1 - i : i)) & 0xff);
        return out;
    }

    void card32(quint32 value) { m_body += number(value, 4); }

    void pad()
    {
        while (m_body.size() % 4)
            m_body += '\0';
    }

    void header(char type, const QByteArray &name)
    {
        m_body += type;
        m_body += '\0';
        m_body += number(quint32(name.size()), 2);
        m_body += name;
        pad();
        card32(3); // the serial of its last change
    }

    bool m_msb;
    quint32 m_count = 0;
    QByteArray m_body;
};

const QByteArray animations = "Gtk/EnableAnimations";

TEST(DesktopAnimationSettingTest, FindsTheIntegerAmongOtherSettingsInEitherByteOrder)
{
    for (bool msb : {false, true}) {
        for (qint32 value : {0, 1, -2, 70000}) {
            const QByteArray data = Settings(msb)
                                        .string("Net/ThemeName", "Adwaita")
                                        .color("Gtk/Color")
                                        .integer("Gtk/EnableAnimation", 5)
                                        .integer(animations, value)
                                        .integer("Xft/DPI", 98304)
                                        .data();
            EXPECT_EQ(DesktopAnimationSetting::integerSetting(data, animations), value) << msb << ' ' << value;
        }
    }
}

TEST(DesktopAnimationSettingTest, NoValueWhenTheSettingIsMissingOfAnotherTypeOrTheDataIsBroken)
{
    const QByteArray whole = Settings(false).string("Net/ThemeName", "Adwaita").integer(animations, 0).data();
    ASSERT_EQ(DesktopAnimationSetting::integerSetting(whole, animations), 0);
    // Cut anywhere before the value's last byte, the data holds no value.
    for (qsizetype length = 0; length < whole.size(); ++length)
        EXPECT_EQ(DesktopAnimationSetting::integerSetting(whole.left(length), animations), std::nullopt) << length;

    EXPECT_EQ(DesktopAnimationSetting::integerSetting(Settings(false).integer("Xft/DPI", 1).data(), animations),
              std::nullopt);
    EXPECT_EQ(DesktopAnimationSetting::integerSetting(Settings(true).string(animations, "0").data(), animations),
              std::nullopt);
    QByteArray unknownOrder = whole;
    unknownOrder[0] = 2;
    EXPECT_EQ(DesktopAnimationSetting::integerSetting(unknownOrder, animations), std::nullopt);
    QByteArray unknownType = Settings(false).integer("Xft/DPI", 1).integer(animations, 0).data();
    unknownType[12] = 3;
    EXPECT_EQ(DesktopAnimationSetting::integerSetting(unknownType, animations), std::nullopt);
}

// A settings manager of screen 0 on a connection of its own: it owns _XSETTINGS_S0 with a
// window that carries the settings, and announces itself as a manager that comes later does.
class SettingsManager
{
public:
    explicit SettingsManager(const XConnection &x)
        : m_x(x)
        , m_window(xcb_generate_id(x.get()))
    {
        xcb_create_window(x.get(), XCB_COPY_FROM_PARENT, m_window, x.root(), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
    }

    void publish(const QByteArray &settings)
    {
        const xcb_atom_t atom = m_x.atom("_XSETTINGS_SETTINGS");
        xcb_change_property(m_x.get(), XCB_PROP_MODE_REPLACE, m_window, atom, atom, 8, quint32(settings.size()),
                            settings.constData());
        m_x.sync();
    }

    void takeSelection()
    {
        const xcb_atom_t selection = m_x.atom("_XSETTINGS_S0");
        xcb_set_selection_owner(m_x.get(), m_window, selection, XCB_CURRENT_TIME);
        xcb_client_message_event_t announcement{};
        announcement.response_type = XCB_CLIENT_MESSAGE;
        announcement.format = 32;
        announcement.window = m_x.root();
        announcement.type = m_x.atom("MANAGER");
        announcement.data.data32[0] = XCB_CURRENT_TIME;
        announcement.data.data32[1] = selection;
        announcement.data.data32[2] = m_window;
        xcb_send_event(m_x.get(), false, m_x.root(), XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&announcement));
        m_x.sync();
    }

    void leave()
    {
        xcb_destroy_window(m_x.get(), m_window);
        m_x.sync();
    }

private:
    const XConnection &m_x;
    xcb_window_t m_window;
};

QByteArray animationsSetTo(qint32 value)
{
    return Settings(false).string("Net/ThemeName", "Adwaita").integer(animations, value).data();
}

// Follows the setting as it changes, recording each change it reports.
struct Follower
{
    Follower()
    {
        setting.onChanged = [this](bool reduced) { changes.push_back(reduced); };
    }

    bool waitForChanges(std::size_t count) { return QTest::qWaitFor([&] { return changes.size() >= count; }, 5000); }

    DesktopAnimationSetting setting;
    std::vector<bool> changes;
};

TEST(DesktopAnimationSettingOnX11, ReadAtTheStartWhereAManagerRuns)
{
    XConnection x;
    ASSERT_TRUE(x.ok());
    struct Case
    {
        const char *what;
        QByteArray settings;
        bool reduced;
    };
    const std::vector<Case> cases{
        {"animations off", animationsSetTo(0), true},
        {"animations on", animationsSetTo(1), false},
        {"no such setting", Settings(true).integer("Xft/DPI", 98304).data(), false},
        {"malformed settings", "\x02garbage", false},
    };
    for (const Case &c : cases) {
        SettingsManager manager(x);
        manager.publish(c.settings);
        manager.takeSelection();
        EXPECT_EQ(DesktopAnimationSetting().reduced(), c.reduced) << c.what;
        manager.leave();
    }
    EXPECT_FALSE(DesktopAnimationSetting().reduced()) << "no manager";
}

TEST(DesktopAnimationSettingOnX11, FollowsTheManagersChangesItsLeavingAndANewOne)
{
    XConnection x;
    ASSERT_TRUE(x.ok());
    SettingsManager first(x);
    first.publish(animationsSetTo(1));
    first.takeSelection();
    Follower follower;
    ASSERT_FALSE(follower.setting.reduced());

    first.publish(animationsSetTo(0));
    ASSERT_TRUE(follower.waitForChanges(1)) << "a change of the property";
    first.leave();
    ASSERT_TRUE(follower.waitForChanges(2)) << "the manager gone";

    SettingsManager second(x);
    second.publish(animationsSetTo(0));
    second.takeSelection();
    ASSERT_TRUE(follower.waitForChanges(3)) << "a new manager";
    EXPECT_EQ(follower.changes, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(follower.setting.reduced());
}

} // namespace
