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

#include <memory>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// A fresh test window per test, created from its stored layout as the application
// creates it, shown and activated (which puts question 1 up).
class Form1Fixture : public testing::Test
{
protected:
    void SetUp() override
    {
        m_form.reset(new TForm1(Application->applicationWindow()));
        Form1 = m_form.get();
        m_form->show();
        m_form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    }

    void TearDown() override
    {
        Form1 = nullptr;
        m_form.reset();
    }

    TForm1 &form() { return *m_form; }

private:
    std::unique_ptr<TForm1> m_form;
};
