#include "FormTestSupport.h"
#include "TMemo.h"
#include "TRadioButton.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <functional>

namespace {

// Created out of tab order on purpose: Memo2 first, TabOrder puts Memo1 first.
constexpr const char *focusLayout = R"(object Form1: TForm1
  ClientHeight = 200
  ClientWidth = 300
  Font.Name = 'Liberation Sans'
  OnActivate = FormActivate
  object Memo2: TMemo
    Left = 0
    Top = 0
    Width = 300
    Height = 30
    Lines.Strings = (
      'Memo2')
    TabOrder = 3
  end
  object Memo1: TMemo
    Left = 0
    Top = 40
    Width = 300
    Height = 30
    Lines.Strings = (
      'Memo1')
    TabOrder = 0
  end
  object rb1: TRadioButton
    Left = 0
    Top = 80
    Width = 300
    Height = 20
    Caption = 'rb1'
    TabOrder = 1
  end
  object rb2: TRadioButton
    Left = 0
    Top = 110
    Width = 300
    Height = 20
    Caption = 'rb2'
    TabOrder = 2
  end
  object Memo3: TMemo
    Left = 0
    Top = 140
    Width = 300
    Height = 30
    Lines.Strings = (
      'Memo3')
    TabOrder = 4
    Visible = False
  end
end
)";

class FocusForm : public TestForm
{
public:
    TMemo *Memo1 = nullptr;
    TMemo *Memo2 = nullptr;
    TMemo *Memo3 = nullptr;
    TRadioButton *rb1 = nullptr;
    TRadioButton *rb2 = nullptr;
    // The control with the focus at each OnActivate.
    QStringList activations;

    FocusForm() { readForm(*this, ::layout(focusLayout)); }

    std::vector<PublishedField> publishedFields() override
    {
        return {{"Memo1", Memo1}, {"Memo2", Memo2}, {"Memo3", Memo3}, {"rb1", rb1}, {"rb2", rb2}};
    }

    std::vector<PublishedMethod> publishedMethods() override { return {{"FormActivate", this, &FocusForm::FormActivate}}; }

    void FormActivate(TObject *) { activations << focusedName(); }

    static QString focusedName()
    {
        const auto *component = dynamic_cast<const TComponent *>(QApplication::focusWidget());
        return component ? component->Name : QStringLiteral("(none)");
    }
};

TEST(FormActivationTest, FirstActivationFocusesTheFirstTabStopThenRunsOnActivateOnce)
{
    FocusForm form;
    EXPECT_TRUE(form.activations.isEmpty()) << "creation raises nothing";
    showAndActivate(form);
    EXPECT_EQ(form.activations, QStringList{"Memo1"});

    // Another window of the program, like an error box, takes the activation and gives
    // it back.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(form.activations, QStringList{"Memo1"});
}

struct TabCase
{
    const char *name;
    std::function<void(FocusForm &)> setUp;
    bool forward;
    QStringList stops; // from Memo1 round to Memo1
};

class FormTabOrderTest : public testing::TestWithParam<TabCase>
{
};

TEST_P(FormTabOrderTest, TabVisitsVisibleTabStopsInTabOrder)
{
    const TabCase &row = GetParam();
    FocusForm form;
    showAndActivate(form);
    row.setUp(form);
    form.Memo1->setFocus();

    QStringList stops{FocusForm::focusedName()};
    for (int i = 1; i < row.stops.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, row.forward ? Qt::NoModifier : Qt::ShiftModifier);
        stops << FocusForm::focusedName();
    }
    EXPECT_EQ(stops, row.stops);
    EXPECT_EQ(form.Memo1->Text(), "Memo1") << "Tab is not typed";
    EXPECT_EQ(form.Memo2->Text(), "Memo2");
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FormTabOrderTest,
    testing::Values(TabCase{"NoOptionChosen", [](FocusForm &) {}, true, {"Memo1", "rb1", "rb2", "Memo2", "Memo1"}},
                    TabCase{"OptionChosen", [](FocusForm &form) { form.rb2->setChecked(true); }, true,
                            {"Memo1", "rb1", "rb2", "Memo2", "Memo1"}},
                    TabCase{"Backwards", [](FocusForm &form) { form.rb1->setChecked(true); }, false,
                            {"Memo1", "Memo2", "rb2", "rb1", "Memo1"}},
                    TabCase{"HiddenOptionSkipped", [](FocusForm &form) { form.rb1->setVisible(false); }, true,
                            {"Memo1", "rb2", "Memo2", "Memo1"}},
                    TabCase{"HiddenTextBoxSkipped",
                            [](FocusForm &form) {
                                form.Memo2->setVisible(false);
                                form.Memo3->setVisible(true);
                            },
                            true, {"Memo1", "rb1", "rb2", "Memo3", "Memo1"}}),
    [](const testing::TestParamInfo<TabCase> &info) { return std::string(info.param.name); });

// A painted control that the form makes a stop comes after the windowed stops, holds the
// focus through the form's own widget, and gives it back to a windowed control.
TEST(FocusOrderTest, PaintedControlMadeAStopTakesItsTurn)
{
    FocusForm form;
    auto *face = dynamic_cast<RecordingControl *>(
        form.InsertComponent(std::make_unique<RecordingControl>(clBlack, QRect(0, 175, 20, 20))));
    auto *hidden = dynamic_cast<RecordingControl *>(
        form.InsertComponent(std::make_unique<RecordingControl>(clWhite, QRect(30, 175, 20, 20))));
    hidden->setVisible(false);
    form.focusOrder().setPaintedStops([](const TGraphicControl &) { return true; });
    showAndActivate(form);

    const std::vector<TControl *> stops = form.focusOrder().stops();
    const std::vector<TControl *> expected{form.Memo1, form.rb1, form.rb2, form.Memo2, form.Memo3, face, hidden};
    EXPECT_EQ(stops, expected) << "windowed stops in TabOrder, then the painted ones in creation order";

    form.Memo2->setFocus();
    QTest::keyClick(form.Memo2, Qt::Key_Tab);
    EXPECT_EQ(form.focusOrder().current(), face);
    EXPECT_EQ(QApplication::focusWidget(), &form) << "the form's widget holds Qt's focus for the painted stop";

    QTest::keyClick(&form, Qt::Key_Tab);
    EXPECT_EQ(form.focusOrder().current(), form.Memo1) << "the hidden painted stop is passed over";
    EXPECT_EQ(FocusForm::focusedName(), "Memo1");

    QTest::keyClick(form.Memo1, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(form.focusOrder().current(), face) << "Shift+Tab goes back to it";
}

// What the window shows on the screen: the picture it last put there, not a fresh one.
QImage onScreen(TForm &form)
{
    return form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

bool showsFocusRing(const QImage &shown, const TControl &control)
{
    const QRect ring = control.BoundsRect().adjusted(3, 3, -4, -4);
    return shown.pixel(ring.topLeft()) == qRgb(0, 0, 0) && shown.pixel(ring.topLeft() + QPoint(1, 1)) == qRgb(255, 255, 255);
}

// Tab from one painted stop straight to the next keeps the focus in the form's widget, and
// Qt repaints nothing for it: the window repaints where the focus ring was as well as where
// it goes.
TEST(FocusOrderTest, TheFocusRingLeavesOnePaintedStopForTheNext)
{
    FocusForm form;
    auto *first = dynamic_cast<RecordingControl *>(
        form.InsertComponent(std::make_unique<RecordingControl>(clMaroon, QRect(0, 175, 20, 20))));
    auto *second = dynamic_cast<RecordingControl *>(
        form.InsertComponent(std::make_unique<RecordingControl>(clMaroon, QRect(30, 175, 20, 20))));
    form.focusOrder().setPaintedStops([](const TGraphicControl &) { return true; });
    showAndActivate(form);
    const QRgb maroon = qRgb(128, 0, 0);

    form.Memo2->setFocus();
    QTest::keyClick(form.Memo2, Qt::Key_Tab);
    ASSERT_EQ(form.focusOrder().current(), first);
    ASSERT_TRUE(waitFor([&] { return showsFocusRing(onScreen(form), *first); }));

    QTest::keyClick(&form, Qt::Key_Tab);
    ASSERT_EQ(form.focusOrder().current(), second);
    ASSERT_TRUE(waitFor([&] { return showsFocusRing(onScreen(form), *second); }));
    const QImage shown = onScreen(form).copy(first->BoundsRect());
    QImage plain(shown.size(), QImage::Format_RGB32);
    plain.fill(maroon);
    EXPECT_EQ(shown, plain) << "the first stop shows no focus ring any more";
}

// Hiding the control with the focus passes it on to a windowed stop: a painted stop next
// in the order is passed over, so a mouse user never sees a painted control's focus.
TEST(FocusOrderTest, FocusOfAHiddenControlGoesOnToAWindowedStop)
{
    FocusForm form;
    auto *face = dynamic_cast<RecordingControl *>(
        form.InsertComponent(std::make_unique<RecordingControl>(clBlack, QRect(0, 175, 20, 20))));
    form.focusOrder().setPaintedStops([](const TGraphicControl &) { return true; });
    form.Memo2->setVisible(false);
    showAndActivate(form);
    ASSERT_EQ(form.focusOrder().next(form.rb2, true), face) << "the painted stop comes after rb2";

    form.rb2->setFocus(Qt::MouseFocusReason);
    form.rb2->setVisible(false);
    EXPECT_EQ(form.focusOrder().current(), form.Memo1);
    EXPECT_EQ(FocusForm::focusedName(), "Memo1");
}

} // namespace
