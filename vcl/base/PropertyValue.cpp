#include "PropertyValue.h"

#include "Exception.h"

#include <limits>

namespace PropertyValue {

void fail(const DfmProperty &property, const QString &what)
{
    throw EReadError(QStringLiteral("line %1: property %2: %3").arg(property.line).arg(property.name, what));
}

namespace {

void expectKind(const DfmProperty &property, DfmValue::Kind kind, const char *expected)
{
    if (property.value.kind != kind)
        fail(property, QStringLiteral("expected %1").arg(QLatin1String(expected)));
}

} // namespace

int toInteger(const DfmProperty &property)
{
    expectKind(property, DfmValue::Kind::Integer, "an integer");
    const qint64 value = property.value.integer;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        fail(property, QStringLiteral("integer out of range"));
    return static_cast<int>(value);
}

bool toBoolean(const DfmProperty &property)
{
    return toEnum(property, {QStringLiteral("False"), QStringLiteral("True")}) == 1;
}

QString toString(const DfmProperty &property)
{
    expectKind(property, DfmValue::Kind::String, "a string");
    return property.value.text;
}

QString toIdentifier(const DfmProperty &property)
{
    expectKind(property, DfmValue::Kind::Identifier, "an identifier");
    return property.value.text;
}

TColor toColor(const DfmProperty &property)
{
    if (property.value.kind == DfmValue::Kind::Integer)
        return static_cast<TColor>(toInteger(property));
    const QString ident = toIdentifier(property);
    if (const auto color = identToColor(ident))
        return *color;
    fail(property, QStringLiteral("unknown colour %1").arg(ident));
}

QStringList toSet(const DfmProperty &property)
{
    expectKind(property, DfmValue::Kind::Set, "a set");
    return property.value.items;
}

QStringList toStringList(const DfmProperty &property)
{
    expectKind(property, DfmValue::Kind::StringList, "a list of strings");
    return property.value.items;
}

QByteArray toBinary(const DfmProperty &property)
{
    expectKind(property, DfmValue::Kind::Binary, "binary data");
    return property.value.binary;
}

TFontStyles toFontStyles(const DfmProperty &property)
{
    const QStringList names{QStringLiteral("fsBold"), QStringLiteral("fsItalic"), QStringLiteral("fsUnderline"),
                            QStringLiteral("fsStrikeOut")};
    TFontStyles styles = 0;
    for (const QString &item : toSet(property)) {
        const qsizetype index = names.indexOf(item);
        if (index < 0)
            fail(property, QStringLiteral("unknown font style %1").arg(item));
        styles |= 1u << index;
    }
    return styles;
}

int toEnum(const DfmProperty &property, const QStringList &identifiers)
{
    const QString ident = toIdentifier(property);
    for (int i = 0; i < identifiers.size(); ++i) {
        if (ident.compare(identifiers[i], Qt::CaseInsensitive) == 0)
            return i;
    }
    fail(property, QStringLiteral("unexpected value %1 (one of %2)").arg(ident, identifiers.join(QStringLiteral(", "))));
}

bool readFontProperty(const DfmProperty &property, TFont &font)
{
    const QString &name = property.name;
    if (name == QLatin1String("Font.Name"))
        font.Name = toString(property);
    else if (name == QLatin1String("Font.Height"))
        font.Height = toInteger(property);
    else if (name == QLatin1String("Font.Color"))
        font.Color = toColor(property);
    else if (name == QLatin1String("Font.Style"))
        font.Style = toFontStyles(property);
    else if (name == QLatin1String("Font.Charset"))
        font.Charset = property.value.kind == DfmValue::Kind::Integer
                           ? toInteger(property)
                           : toEnum(property, {QStringLiteral("ANSI_CHARSET"), QStringLiteral("DEFAULT_CHARSET")});
    else
        return false;
    return true;
}

} // namespace PropertyValue
