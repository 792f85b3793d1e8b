#include "DesktopAnimationSetting.h"

#include <gtest/gtest.h>

#include <QByteArray>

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

} // namespace
