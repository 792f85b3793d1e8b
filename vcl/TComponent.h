#pragma once

#include "DfmObject.h"

#include <QString>

class TObject
{
public:
    virtual ~TObject() = default;
};

// Something the stored layout creates by class name and names.
class TComponent : public TObject
{
public:
    QString Name;

    // Applies one stored property. Returns false when the class has no such property;
    // throws EReadError when it has one but the value does not fit.
    virtual bool readProperty(const DfmProperty &property);
};
