#pragma once

#include "Form1Fixture.h"
#include "TRadioButton.h"
#include "TSpeedButton.h"
#include "Unit1.h"

#include <QEvent>
#include <QObject>
#include <QTest>

// Where things are on the test window as scaled to this screen. Both faces share one
// rectangle.
inline QRect facesRect(const TForm1 &form)
{
    return form.SpeedButton2->BoundsRect();
}

inline QPoint faceCentre(const TForm1 &form)
{
    return facesRect(form).center();
}

// Left of the options, level with the faces: no control there.
inline QPoint emptyPoint(const TForm1 &form)
{
    return QPoint(form.rb1->Left() / 2, facesRect(form).top() + 10);
}

// A left click on the answer face, as a user answers.
inline void answer(TForm1 &form)
{
    QTest::mouseClick(&form, Qt::LeftButton, {}, faceCentre(form));
}

inline void answerUntil(TForm1 &form, int questionNo)
{
    while (shownQuestionNo(form) < questionNo)
        answer(form);
}
