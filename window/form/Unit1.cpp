#include "Unit1.h"

#include "DfmParser.h"
#include "EventDispatch.h"
#include "Exception.h"
#include "FormReader.h"
#include "RussianQuestionnaire.h"
#include "TGauge.h"
#include "TLabel.h"
#include "TMemo.h"
#include "TRadioButton.h"
#include "TSpeedButton.h"
#include "TTimer.h"

#include <QFile>

#include <algorithm>

TForm1 *Form1 = nullptr;

namespace {

// While the desktop asks for reduced animation the flicker keeps to two colour changes a
// second, under the three flashes a second that photosensitive users can bear.
constexpr int reducedFlickerInterval = 1000;

QString storedLayout(const QString &resourceName)
{
    QFile resource(QStringLiteral(":/") + resourceName);
    if (!resource.open(QIODevice::ReadOnly))
        throw EReadError(QStringLiteral("the stored layout %1 is missing").arg(resourceName));
    return QString::fromUtf8(resource.readAll());
}

} // namespace

TForm1::TForm1(QWidget *owner)
    : TForm(owner)
    , m_timer1Turn(m_flickerTurns, [this] { return Timer1 && Timer1->isRunning(); })
    , m_timer2Turn(m_flickerTurns, [this] { return Timer2 && Timer2->isRunning(); })
{
    readForm(*this, DfmParser::parse(storedLayout(QStringLiteral("TFORM1"))));
    // Both faces are stops of the keyboard's focus. Return on an option presses the answer
    // face while it shows; nothing but a press on the exit face itself leaves.
    for (TSpeedButton *face : {SpeedButton1, SpeedButton2})
        face->TabStop = true;
    SpeedButton2->Default = true;
    const WindowTexts &texts = questionnaire().texts;
    SpeedButton1->AccessibleName = QString::fromStdString(texts.exitFaceName);
    SpeedButton2->AccessibleName = QString::fromStdString(texts.answerFaceName);
    Gauge1->AccessibleName = QString::fromStdString(texts.gaugeName);
    m_flickerIntervals = {Timer1->Interval(), Timer2->Interval()};
    paceFlicker(m_animations.reduced());
    m_animations.onChanged = [this](bool reduced) { dispatchEvent([&] { paceFlicker(reduced); }); };
}

const Questionnaire &TForm1::questionnaire()
{
    return russianQuestionnaire();
}

void TForm1::paceFlicker(bool reduced)
{
    // Once stopped for good the timers are gone, and there is nothing to pace.
    const std::array<TTimer *, 2> timers{Timer1, Timer2};
    for (std::size_t i = 0; i < timers.size(); ++i) {
        if (timers[i])
            timers[i]->setInterval(reduced ? std::max(m_flickerIntervals[i], reducedFlickerInterval) : m_flickerIntervals[i]);
    }
}

std::vector<PublishedField> TForm1::publishedFields()
{
    return {
#define TEST_WINDOW_FIELD_ADDRESS(kind, name) {#name, name},
        TEST_WINDOW_CONTROLS(TEST_WINDOW_FIELD_ADDRESS)
#undef TEST_WINDOW_FIELD_ADDRESS
    };
}

std::vector<PublishedMethod> TForm1::publishedMethods()
{
    return {
        {"SpeedButton2MouseDown", this, &TForm1::SpeedButton2MouseDown},
        {"SpeedButton2MouseUp", this, &TForm1::SpeedButton2MouseUp},
        {"Timer1Timer", this, &TForm1::Timer1Timer},
        {"Timer2Timer", this, &TForm1::Timer2Timer},
        {"FormActivate", this, &TForm1::FormActivate},
        {"SpeedButton1Click", this, &TForm1::SpeedButton1Click},
    };
}

void TForm1::SpeedButton2MouseDown(TObject *, TMouseButton, TShiftState, int, int)
{
    SpeedButton2->setVisible(false);
}

void TForm1::SpeedButton2MouseUp(TObject *, TMouseButton, TShiftState, int, int)
{
    // Answered from the keyboard or by assistive technology, the focus goes on to the new
    // question, or at the end to the score, and a screen reader reads it out. A mouse user's
    // focus stays where it was.
    const bool withoutMouse = SpeedButton2->isPressedWithoutMouse();
    m_testRun.AnswerStep();
    if (withoutMouse)
        focusOrder().focus(Memo3->Visible() ? Memo3 : Memo1, Qt::OtherFocusReason);
}

void TForm1::Timer1Timer(TObject *)
{
    m_timer1Turn.take([this] { setColor(clRed); });
}

void TForm1::Timer2Timer(TObject *)
{
    m_timer2Turn.take([this] { setColor(clMaroon); });
}

void TForm1::FormActivate(TObject *)
{
    m_testRun.StartTestRun();
}

void TForm1::SpeedButton1Click(TObject *)
{
    close();
}
