#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// One value of a stored layout, in the text form of the form format.
struct DfmValue
{
    enum class Kind { Integer, Identifier, String, Set, StringList, Binary };

    Kind kind = Kind::Integer;
    qint64 integer = 0;   // Integer
    QString text;         // Identifier (as written) or String (quotes and #codes resolved)
    QStringList items;    // Set (identifiers) or StringList (strings)
    QByteArray binary;    // Binary
};

struct DfmProperty
{
    QString name;         // dotted as written, e.g. "Font.Height", "Lines.Strings"
    DfmValue value;
    int line = 0;         // 1-based line where the property starts
};

struct DfmObject
{
    QString name;
    QString className;
    int line = 0;
    std::vector<DfmProperty> properties;
    std::vector<DfmObject> children;
};
