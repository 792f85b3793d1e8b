#pragma once

#include "WindowOperations.h"

class TControl;
class TForm;
class TMemo;
class TRadioButton;
struct TestWindowControls;

// The test run's window operations, carried out on the controls of the test window.
class FormOperations : public WindowOperations
{
public:
    FormOperations(TForm &form, TestWindowControls &controls);

    void setText(MemoId memo, const std::string &text) override;
    void setCaption(OptionId option, const std::string &caption) override;
    void show(ShowableId control) override;
    void hide(ShowableId control) override;
    bool isChecked(OptionId option) override;
    void clearChecked(OptionId option) override;
    void setGaugeProgress(int progress) override;
    void startFlicker() override;
    void stopFlickerForGood() override;

private:
    TMemo *memo(MemoId id) const;
    TRadioButton *option(OptionId id) const;
    TControl *control(ShowableId id) const;

    TForm &m_form;
    TestWindowControls &m_controls;
};
