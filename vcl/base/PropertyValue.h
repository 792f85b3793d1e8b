#pragma once

#include "DfmObject.h"
#include "TColor.h"
#include "TFont.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Typed reads of a stored property's value; each throws EReadError naming the line,
// the property and what was expected when the value is of another kind.
namespace PropertyValue {

int toInteger(const DfmProperty &property);
bool toBoolean(const DfmProperty &property);
QString toString(const DfmProperty &property);
QString toIdentifier(const DfmProperty &property);
// A colour identifier or a plain number (the stored value -1 names no colour).
TColor toColor(const DfmProperty &property);
QStringList toSet(const DfmProperty &property);
QStringList toStringList(const DfmProperty &property);
QByteArray toBinary(const DfmProperty &property);
TFontStyles toFontStyles(const DfmProperty &property);

// One of the given identifiers; returns its index.
int toEnum(const DfmProperty &property, const QStringList &identifiers);

// Reads "Font.Name", "Font.Height", "Font.Color", "Font.Style", "Font.Charset" into
// font; returns false for any other property.
bool readFontProperty(const DfmProperty &property, TFont &font);

[[noreturn]] void fail(const DfmProperty &property, const QString &what);

} // namespace PropertyValue
