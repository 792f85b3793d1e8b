#include "FormOperations.h"

#include "TGauge.h"
#include "TMemo.h"
#include "TRadioButton.h"
#include "TSpeedButton.h"
#include "TForm.h"
#include "TTimer.h"
#include "TestWindowControls.h"

FormOperations::FormOperations(TForm &form, TestWindowControls &controls)
    : m_form(form)
    , m_controls(controls)
{
}

TMemo *FormOperations::memo(MemoId id) const
{
    switch (id) {
    case MemoId::Memo1: return m_controls.Memo1;
    case MemoId::Memo2: return m_controls.Memo2;
    case MemoId::Memo3: return m_controls.Memo3;
    }
    return nullptr;
}

TRadioButton *FormOperations::option(OptionId id) const
{
    switch (id) {
    case OptionId::rb1: return m_controls.rb1;
    case OptionId::rb2: return m_controls.rb2;
    case OptionId::rb3: return m_controls.rb3;
    case OptionId::rb4: return m_controls.rb4;
    case OptionId::rb5: return m_controls.rb5;
    }
    return nullptr;
}

TControl *FormOperations::control(ControlId id) const
{
    switch (id) {
    case ControlId::rb1: return m_controls.rb1;
    case ControlId::rb2: return m_controls.rb2;
    case ControlId::rb3: return m_controls.rb3;
    case ControlId::rb4: return m_controls.rb4;
    case ControlId::rb5: return m_controls.rb5;
    case ControlId::Memo2: return m_controls.Memo2;
    case ControlId::Memo3: return m_controls.Memo3;
    case ControlId::Gauge1: return m_controls.Gauge1;
    case ControlId::SpeedButton2: return m_controls.SpeedButton2;
    }
    return nullptr;
}

void FormOperations::setText(MemoId memo, const std::string &text)
{
    this->memo(memo)->setText(QString::fromStdString(text));
}

void FormOperations::setCaption(OptionId option, const std::string &caption)
{
    this->option(option)->setCaption(QString::fromStdString(caption));
}

void FormOperations::show(ControlId control)
{
    this->control(control)->setVisible(true);
}

void FormOperations::hide(ControlId control)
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
