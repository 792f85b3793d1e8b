#pragma once

#include "DfmObject.h"
#include "VclEvents.h"

#include <QString>

class TControl;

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

    // Binds a handler that the stored layout names to one of its events. Returns false
    // when the class has no such event or the handler has another signature.
    virtual bool assignEvent(const QString &, const TMethod &) { return false; }

    // The component as a control, or nullptr: asked here, never by casting.
    virtual TControl *asControl() { return nullptr; }

    // While a stored layout is read its properties arrive one at a time; work that needs
    // them all waits for Loaded(), which the reader calls once everything is read.
    bool isLoading() const { return m_loading; }
    void beginLoading() { m_loading = true; }
    virtual void Loaded() { m_loading = false; }

private:
    bool m_loading = false;
};
