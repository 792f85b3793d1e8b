#pragma once

#include <QEvent>

class TForm;

// Sent to a form's owner once the form's own stored properties are read and the form is laid
// out for its screen, before its components are created: the owner may show it meanwhile.
class FormPropertiesReadEvent : public QEvent
{
public:
    explicit FormPropertiesReadEvent(TForm &form)
        : QEvent(eventType())
        , m_form(form)
    {
    }

    static QEvent::Type eventType();
    TForm &form() const { return m_form; }

private:
    TForm &m_form;
};
