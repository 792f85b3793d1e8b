#pragma once

#include "DesktopAnimationSetting.h"
#include "FlickerTurns.h"
#include "FormOperations.h"
#include "Questionnaire.h"
#include "TForm.h"
#include "TestRun.h"
#include "TestWindowControls.h"

#include <array>

// The test window. Its controls and the binding of their events come from the stored
// layout TFORM1; the handlers hand the user's presses to the test run.
class TForm1 : public TForm, public TestWindowControls
{
public:
    explicit TForm1(QWidget *owner);

    // What the window puts to the user, in the program's language.
    static const Questionnaire &questionnaire();

    void SpeedButton2MouseDown(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void SpeedButton2MouseUp(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Timer1Timer(TObject *Sender);
    void Timer2Timer(TObject *Sender);
    void FormActivate(TObject *Sender);
    void SpeedButton1Click(TObject *Sender);

protected:
    std::vector<PublishedField> publishedFields() override;
    std::vector<PublishedMethod> publishedMethods() override;

private:
    void paceFlicker(bool reduced);

    FlickerTurns m_flickerTurns;
    // Once stopped for good the timers are gone, and a colour that waits its turn with them.
    FlickerTurns::Turn m_timer1Turn;
    FlickerTurns::Turn m_timer2Turn;
    FormOperations m_operations{*this, *this};
    DesktopAnimationSetting m_animations;
    // Timer1's and Timer2's intervals as stored.
    std::array<int, 2> m_flickerIntervals{};
    TestRun m_testRun{m_operations, questionnaire()};
};

// The one test window, set by the application when it creates the form.
extern TForm1 *Form1;
