#include "FormOperations.h"

#include "TGauge.h"
#include "TMemo.h"
#include "TRadioButton.h"
#include "TSpeedButton.h"
#include "TForm.h"
#include "TTimer.h"
#include "TestWindowControls.h"

#include <type_traits>

namespace {

template<class Class, class Field>
Class *as(Field *field)
{
    if constexpr (std::is_convertible_v<Field *, Class *>)
        return field;
    else
        return nullptr;
}

// The field that holds a control, as the class asked for. The control's kind has been
// checked by the compiler, so that a field of another class is never found.
template<class Class>
Class *field(const TestWindowControls &controls, ControlId id)
{
    switch (id) {
#define TEST_WINDOW_FIELD_CASE(kind, name) \
    case ControlId::name: return as<Class>(controls.name);
    TEST_WINDOW_CONTROLS(TEST_WINDOW_FIELD_CASE)
#undef TEST_WINDOW_FIELD_CASE
    }
    return nullptr;
}

} // namespace

FormOperations::FormOperations(TForm &form, TestWindowControls &controls)
    : m_form(form)
    , m_controls(controls)
{
}

TMemo *FormOperations::memo(MemoId id) const
{
    return field<ControlClass<ControlKind::Memo>>(m_controls, id);
}

TRadioButton *FormOperations::option(OptionId id) const
{
    return field<ControlClass<ControlKind::Option>>(m_controls, id);
}

TControl *FormOperations::control(ShowableId id) const
{
    return field<TControl>(m_controls, id);
}

void FormOperations::setText(MemoId memo, const std::string &text)
{
    this->memo(memo)->setText(QString::fromStdString(text));
}

void FormOperations::setCaption(OptionId option, const std::string &caption)
{
    this->option(option)->setCaption(QString::fromStdString(caption));
}

void FormOperations::show(ShowableId control)
{
    this->control(control)->setVisible(true);
}

void FormOperations::hide(ShowableId control)
{
    this->control(control)->setVisible(false);
}

bool FormOperations::isChecked(OptionId option)
{
    return this->option(option)->Checked();
}

void FormOperations::clearChecked(OptionId option)
{
    this->option(option)->setChecked(false);
}

void FormOperations::setGaugeProgress(int progress)
{
    m_controls.Gauge1->setProgress(progress);
}

void FormOperations::startFlicker()
{
    // Once stopped for good the timers are gone, and so is the flicker.
    if (m_controls.Timer1)
        m_controls.Timer1->setEnabled(true);
    if (m_controls.Timer2)
        m_controls.Timer2->setEnabled(true);
}

void FormOperations::stopFlickerForGood()
{
    m_form.destroyComponent(m_controls.Timer1);
    m_controls.Timer1 = nullptr;
    m_form.destroyComponent(m_controls.Timer2);
    m_controls.Timer2 = nullptr;
    m_form.setColor(clMaroon);
}
