#include "Exception.h"
#include "PropertyValue.h"
#include "TFont.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

// A property as the layout on line 7 stores it.
DfmProperty stored(const char *name, DfmValue::Kind kind)
{
    DfmProperty property{QString::fromLatin1(name), {}, 7};
    property.value.kind = kind;
    return property;
}

DfmProperty integer(qint64 value)
{
    DfmProperty property = stored("Left", DfmValue::Kind::Integer);
    property.value.integer = value;
    return property;
}

DfmProperty identifier(const QString &text)
{
    DfmProperty property = stored("Color", DfmValue::Kind::Identifier);
    property.value.text = text;
    return property;
}

DfmProperty string(const QString &text)
{
    DfmProperty property = stored("Caption", DfmValue::Kind::String);
    property.value.text = text;
    return property;
}

DfmProperty set(const QStringList &items)
{
    DfmProperty property = stored("Font.Style", DfmValue::Kind::Set);
    property.value.items = items;
    return property;
}

// The message of the EReadError that the read throws, or nothing when it reads.
std::optional<QString> readError(const std::function<void()> &read)
{
    try {
        read();
    } catch (const EReadError &error) {
        return error.Message();
    }
    return std::nullopt;
}

TEST(PropertyValueTest, ValuesOfTheirKindAreRead)
{
    EXPECT_EQ(PropertyValue::toInteger(integer(-2147483647 - 1)), -2147483647 - 1);
    EXPECT_EQ(PropertyValue::toInteger(integer(2147483647)), 2147483647);
    EXPECT_TRUE(PropertyValue::toBoolean(identifier(QStringLiteral("True"))));
    EXPECT_FALSE(PropertyValue::toBoolean(identifier(QStringLiteral("false"))));
    EXPECT_EQ(PropertyValue::toString(string(QStringLiteral("Тест"))), QStringLiteral("Тест"));
    EXPECT_EQ(PropertyValue::toColor(identifier(QStringLiteral("clMaroon"))), clMaroon);
    EXPECT_EQ(PropertyValue::toColor(integer(0x0000FF)), clRed);
    EXPECT_EQ(PropertyValue::toColor(integer(-1)), static_cast<TColor>(-1));
    EXPECT_EQ(PropertyValue::toFontStyles(set({QStringLiteral("fsItalic"), QStringLiteral("fsBold")})), TFontStyles(0b11));
    EXPECT_EQ(PropertyValue::toFontStyles(set({})), TFontStyles(0));
}

TEST(PropertyValueTest, AValueThatDoesNotFitNamesTheLineThePropertyAndWhatIsWrong)
{
    struct Case
    {
        const char *what;
        std::function<void()> read;
        const char *message;
    };
    const std::vector<Case> cases{
        {"a string for an integer", [] { PropertyValue::toInteger(string(QStringLiteral("5"))); },
         "line 7: property Caption: expected an integer"},
        {"an integer beyond int", [] { PropertyValue::toInteger(integer(2147483648)); },
         "line 7: property Left: integer out of range"},
        {"an identifier for a string", [] { PropertyValue::toString(identifier(QStringLiteral("clRed"))); },
         "line 7: property Color: expected a string"},
        {"neither True nor False", [] { PropertyValue::toBoolean(identifier(QStringLiteral("Yes"))); },
         "line 7: property Color: unexpected value Yes (one of False, True)"},
        {"an unknown colour", [] { PropertyValue::toColor(identifier(QStringLiteral("clMauve"))); },
         "line 7: property Color: unknown colour clMauve"},
        {"an unknown font style", [] { PropertyValue::toFontStyles(set({QStringLiteral("fsBold"), QStringLiteral("fsWide")})); },
         "line 7: property Font.Style: unknown font style fsWide"},
        {"a string for a set", [] { PropertyValue::toSet(string(QStringLiteral("fsBold"))); },
         "line 7: property Caption: expected a set"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(readError(c.read), QString::fromUtf8(c.message)) << c.what;
}

TEST(PropertyValueTest, FontPropertiesGoToTheFontAndOthersAreLeft)
{
    TFont font;
    DfmProperty name = string(QStringLiteral("Arial"));
    name.name = QStringLiteral("Font.Name");
    DfmProperty height = integer(-19);
    height.name = QStringLiteral("Font.Height");
    DfmProperty color = identifier(QStringLiteral("clWindowText"));
    color.name = QStringLiteral("Font.Color");
    DfmProperty charset = identifier(QStringLiteral("ANSI_CHARSET"));
    charset.name = QStringLiteral("Font.Charset");
    for (const DfmProperty &property : {name, height, color, set({QStringLiteral("fsBold")}), charset})
        EXPECT_TRUE(PropertyValue::readFontProperty(property, font)) << property.name.toStdString();
    EXPECT_EQ(font.Name, QStringLiteral("Arial"));
    EXPECT_EQ(font.Height, -19);
    EXPECT_EQ(font.Color, clWindowText);
    EXPECT_EQ(font.Style, TFontStyles(1));
    EXPECT_EQ(font.Charset, 0);
    EXPECT_FALSE(PropertyValue::readFontProperty(integer(3), font));
}

} // namespace
