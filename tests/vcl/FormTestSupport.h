#pragma once

#include "DfmParser.h"
#include "FormReader.h"
#include "TApplication.h"
#include "TForm.h"
#include "TGraphicControl.h"

#include <QPainter>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

// Readable failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// A layout in the text form; every test layout is UTF-8 source text.
inline DfmObject layout(const char *text)
{
    return DfmParser::parse(QString::fromUtf8(text));
}

// A bare form owned by the application window, as the application creates forms.
class TestForm : public TForm
{
public:
    TestForm()
        : TForm(Application->applicationWindow())
    {
    }
};

// Waits, within a bound, until the condition holds.
template<class Condition>
bool waitFor(Condition condition)
{
    return QTest::qWaitFor(condition, 5000);
}

inline void showAndActivate(TForm &form)
{
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

// A painted control that fills itself with its colour and records what reaches it.
class RecordingControl : public TGraphicControl
{
public:
    struct Message
    {
        enum Kind { Down, Move, Up } kind;
        TMouseButton button;
        TShiftState shift;
        int x;
        int y;
        bool heldCapture; // whether the form held the capture for it during the call
    };

    RecordingControl(TColor color, QRect bounds)
    {
        setColor(color);
        SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    }

    void paint(QPainter &painter) override
    {
        // Deliberately larger than the control: the form clips it.
        painter.fillRect(QRect(-1000, -1000, 3000, 3000), colorToQColor(Color()));
    }

    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override
    {
        record(Message::Down, Button, Shift, X, Y);
        TGraphicControl::MouseDown(Button, Shift, X, Y);
    }
    void MouseMove(TShiftState Shift, int X, int Y) override
    {
        record(Message::Move, TMouseButton::mbLeft, Shift, X, Y);
    }
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override
    {
        record(Message::Up, Button, Shift, X, Y);
        TGraphicControl::MouseUp(Button, Shift, X, Y);
    }

    // Presses and releases only; moves are kept apart.
    std::vector<Message> clicks;
    std::vector<Message> moves;

private:
    void record(Message::Kind kind, TMouseButton button, TShiftState shift, int x, int y)
    {
        const auto *form = dynamic_cast<const TForm *>(Parent());
        const Message message{kind, button, shift, x, y, form && form->captureControl() == this};
        (kind == Message::Move ? moves : clicks).push_back(message);
    }
};
