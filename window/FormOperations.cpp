#include "FormOperations.h"

#include "TGauge.h"
#include "TMemo.h"
#include "TRadioButton.h"
#include "TSpeedButton.h"
#include "TTimer.h"
#include "Unit1.h"

FormOperations::FormOperations(TForm1 &form)
    : m_form(form)
{
}

TMemo *FormOperations::memo(MemoId id) const
{
    switch (id) {
    case MemoId::Memo1: return m_form.Memo1;
    case MemoId::Memo2: return m_form.Memo2;
    case MemoId::Memo3: return m_form.Memo3;
    }
    return nullptr;
}

TRadioButton *FormOperations::option(OptionId id) const
{
    switch (id) {
    case OptionId::rb1: return m_form.rb1;
    case OptionId::rb2: return m_form.rb2;
    case OptionId::rb3: return m_form.rb3;
    case OptionId::rb4: return m_form.rb4;
    case OptionId::rb5: return m_form.rb5;
    }
    return nullptr;
}

TControl *FormOperations::control(ControlId id) const
{
    switch (id) {
    case ControlId::rb1: return m_form.rb1;
    case ControlId::rb2: return m_form.rb2;
    case ControlId::rb3: return m_form.rb3;
    case ControlId::rb4: return m_form.rb4;
    case ControlId::rb5: return m_form.rb5;
    case ControlId::Memo2: return m_form.Memo2;
    case ControlId::Memo3: return m_form.Memo3;
    case ControlId::Gauge1: return m_form.Gauge1;
    case ControlId::SpeedButton2: return m_form.SpeedButton2;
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
    m_form.Gauge1->setProgress(progress);
}

void FormOperations::startFlicker()
{
    // Once stopped for good the timers are gone, and so is the flicker.
    if (m_form.Timer1)
        m_form.Timer1->setEnabled(true);
    if (m_form.Timer2)
        m_form.Timer2->setEnabled(true);
}

void FormOperations::stopFlickerForGood()
{
    // The timer handlers and this stop reach the window through the unit's form variable.
    Form1->destroyComponent(Form1->Timer1);
    Form1->Timer1 = nullptr;
    Form1->destroyComponent(Form1->Timer2);
    Form1->Timer2 = nullptr;
    Form1->setColor(clMaroon);
}
