#pragma once

#include "TApplication.h"
#include "TGauge.h"
#include "TLabel.h"
#include "TMemo.h"
#include "TRadioButton.h"
#include "TSpeedButton.h"
#include "TTimer.h"
#include "Unit1.h"

#include <QTest>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// The test run as the window shows it: the question number from the question-number line
// "Вопрос:N", the score from the score line, which holds the running score, hidden, until it
// gives the final one. A line that says neither fails the test and reads as past the end, so
// that a loop waiting for a question ends.
inline int shownNumber(const QString &text)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok)
        ADD_FAILURE() << "no number in \"" << text.toStdString() << '"';
    return ok ? number : std::numeric_limits<int>::max();
}

inline int shownQuestionNo(const TForm1 &form)
{
    return shownNumber(form.Memo2->Text().section(QLatin1Char(':'), 1));
}

inline int shownScore(const TForm1 &form)
{
    return shownNumber(form.Memo3->Text().section(QLatin1Char(' '), 0, 0));
}

// A fresh test window per test, created from its stored layout as the application
// creates it, shown and activated (which puts question 1 up).
class Form1Fixture : public testing::Test
{
protected:
    void SetUp() override
    {
        m_form.reset(new TForm1(Application->applicationWindow()));
        m_form->show();
        m_form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    }

    void TearDown() override
    {
        m_form.reset();
    }

    TForm1 &form() { return *m_form; }

private:
    std::unique_ptr<TForm1> m_form;
};
