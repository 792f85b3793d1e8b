// A form and assistive technology ask a painted control what it is, never its class: a
// control of no library class that says it is a push button is one, and which controls are
// stops of the focus and the default button is the window's to say.
#include "FormTestSupport.h"
#include "TGauge.h"
#include "TLabel.h"
#include "TMemo.h"
#include "TRadioButton.h"
#include "TSpeedButton.h"

#include <QAccessible>
#include <QAccessibleInterface>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A painted push button that the library does not know, recording how it is worked.
class PressableControl : public RecordingControl
{
public:
    PressableControl()
        : RecordingControl(clBlack, QRect(100, 100, 40, 40))
    {
    }

    bool isPressable() const override { return true; }
    bool acceptsFocus() const override { return true; }
    // It fills its rectangle, as a face does: one over another hides it.
    bool isOpaque() const override { return true; }
    void press() override { worked.push_back("press"); }
    void release() override { worked.push_back("release"); }
    void abandon() override { worked.push_back("abandon"); }

    std::vector<std::string> worked;
};

// A painted control that shows a value on a scale and says so.
class ScaleControl : public RecordingControl
{
public:
    ScaleControl()
        : RecordingControl(clBlack, QRect(100, 100, 40, 40))
    {
    }

    std::optional<ValueRange> valueRange() const override { return ValueRange{10, 30, 15}; }
    std::optional<QString> shownText() const override { return QStringLiteral("a quarter"); }
};

constexpr const char *memoLayout = R"(object Form1: TForm1
  ClientHeight = 200
  ClientWidth = 300
  Scaled = False
  object Memo: TMemo
    Left = 0
    Top = 0
    Width = 300
    Height = 30
  end
end
)";

class ControlRolesTest : public testing::Test
{
protected:
    void SetUp() override { readForm(form, layout(memoLayout)); }

    template<class Control>
    Control *insert(std::unique_ptr<Control> control)
    {
        control->SetBounds(100, 100, 40, 40);
        return static_cast<Control *>(form.InsertComponent(std::move(control)));
    }

    TMemo *memo() { return dynamic_cast<TMemo *>(form.FindComponent(QStringLiteral("Memo"))); }

    TestForm form;
};

struct DefaultCase
{
    const char *name;
    bool lowerDefault;
    bool upperDefault;
    bool upperVisible;
    // Which of the two Return presses: "lower", "upper" or "none".
    const char *pressed;
};

void PrintTo(const DefaultCase &row, std::ostream *os)
{
    *os << row.name;
}

class DefaultButtonTest : public ControlRolesTest, public testing::WithParamInterface<DefaultCase>
{
};

// Two pressable controls one over the other; Return on an option presses the topmost one
// marked Default that shows. In a text box Return is the box's own, a line break.
TEST_P(DefaultButtonTest, ReturnInAWindowedControlPressesTheDefaultThatShows)
{
    const DefaultCase &row = GetParam();
    auto *lower = insert(std::make_unique<PressableControl>());
    auto *upper = insert(std::make_unique<PressableControl>());
    lower->Default = row.lowerDefault;
    upper->Default = row.upperDefault;
    upper->setVisible(row.upperVisible);
    auto *option = static_cast<TRadioButton *>(form.InsertComponent(std::make_unique<TRadioButton>()));
    option->SetBounds(0, 40, 300, 20);
    showAndActivate(form);
    memo()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(memo(), Qt::Key_Return);
    EXPECT_EQ(memo()->Lines(), (QStringList{"", ""})) << "a line break";
    EXPECT_TRUE(lower->worked.empty() && upper->worked.empty()) << "nothing pressed from the text box";

    option->setFocus(Qt::TabFocusReason);
    QTest::keyClick(option, Qt::Key_Return);

    const std::vector<std::string> pressed{"press", "release"};
    const std::string which = row.pressed;
    EXPECT_EQ(lower->worked, which == "lower" ? pressed : std::vector<std::string>{});
    EXPECT_EQ(upper->worked, which == "upper" ? pressed : std::vector<std::string>{});
    if (which != "none") {
        EXPECT_EQ(form.focusOrder().current(), which == "lower" ? lower : upper) << "the pressed one takes the focus";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Controls, DefaultButtonTest,
    testing::Values(DefaultCase{"BothDefaultTheUpperShows", true, true, true, "upper"},
                    DefaultCase{"BothDefaultTheUpperHidden", true, true, false, "lower"},
                    DefaultCase{"OnlyTheUpper", false, true, true, "upper"},
                    DefaultCase{"OnlyTheCoveredLower", true, false, true, "none"},
                    DefaultCase{"OnlyTheHiddenUpper", false, true, false, "none"},
                    DefaultCase{"Neither", false, false, true, "none"}),
    [](const testing::TestParamInfo<DefaultCase> &info) { return std::string(info.param.name); });

struct StopCase
{
    const char *name;
    std::function<std::unique_ptr<TGraphicControl>()> make;
    bool tabStop;
    bool isStop;
};

void PrintTo(const StopCase &row, std::ostream *os)
{
    *os << row.name;
}

class PaintedStopTest : public ControlRolesTest, public testing::WithParamInterface<StopCase>
{
};

// A painted control is a stop of the focus where the window marks it TabStop and it can hold
// the focus; whatever its class.
TEST_P(PaintedStopTest, APaintedControlIsAStopWhereMarkedAndAbleToHoldTheFocus)
{
    TGraphicControl *control = insert(GetParam().make());
    control->TabStop = GetParam().tabStop;
    showAndActivate(form);

    const std::vector<TControl *> stops = form.focusOrder().stops();
    const std::vector<TControl *> expected = GetParam().isStop ? std::vector<TControl *>{memo(), control}
                                                               : std::vector<TControl *>{memo()};
    EXPECT_EQ(stops, expected);
    QTest::keyClick(memo(), Qt::Key_Tab);
    EXPECT_EQ(form.focusedPaintedControl(), GetParam().isStop ? control : nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, PaintedStopTest,
    testing::Values(StopCase{"PressableMarked", [] { return std::make_unique<PressableControl>(); }, true, true},
                    StopCase{"PressableUnmarked", [] { return std::make_unique<PressableControl>(); }, false, false},
                    StopCase{"SpeedButtonMarked", [] { return std::make_unique<TSpeedButton>(); }, true, true},
                    StopCase{"SpeedButtonUnmarked", [] { return std::make_unique<TSpeedButton>(); }, false, false},
                    StopCase{"LabelMarked", [] { return std::make_unique<TLabel>(); }, true, false},
                    StopCase{"GaugeMarked", [] { return std::make_unique<TGauge>(); }, true, false}),
    [](const testing::TestParamInfo<StopCase> &info) { return std::string(info.param.name); });

// Space on a focused pressable control of no library class presses it, and its release
// releases it on the control.
TEST_F(ControlRolesTest, SpaceOnAFocusedPressableControlWorksIt)
{
    auto *control = insert(std::make_unique<PressableControl>());
    control->TabStop = true;
    showAndActivate(form);
    form.focusOrder().focus(control, Qt::TabFocusReason);

    QTest::keyPress(&form, Qt::Key_Space);
    EXPECT_EQ(control->worked, std::vector<std::string>{"press"});
    QTest::keyRelease(&form, Qt::Key_Space);
    EXPECT_EQ(control->worked, (std::vector<std::string>{"press", "release"}));
}

// Tab while Space holds it takes the focus, and the press ends without a release, also
// when the next stop is another painted control.
TEST_F(ControlRolesTest, TabWhileSpaceHoldsAPressableControlEndsThePressWithoutARelease)
{
    auto *control = insert(std::make_unique<PressableControl>());
    auto *next = insert(std::make_unique<PressableControl>());
    control->TabStop = true;
    next->TabStop = true;
    showAndActivate(form);
    form.focusOrder().focus(control, Qt::TabFocusReason);

    QTest::keyPress(&form, Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(control->worked, (std::vector<std::string>{"press", "abandon"}));
    EXPECT_NE(form.focusOrder().current(), control);
    EXPECT_TRUE(next->worked.empty());
}

struct RoleCase
{
    const char *name;
    std::function<std::unique_ptr<TGraphicControl>()> make;
    QAccessible::Role role;
};

void PrintTo(const RoleCase &row, std::ostream *os)
{
    *os << row.name;
}

class PaintedRoleTest : public ControlRolesTest, public testing::WithParamInterface<RoleCase>
{
};

// Assistive technology sees each painted control as the kind it says it is.
TEST_P(PaintedRoleTest, TheInterfaceIsOfTheKindTheControlSays)
{
    insert(GetParam().make());
    showAndActivate(form);
    QAccessibleInterface *formInterface = QAccessible::queryAccessibleInterface(&form);
    ASSERT_EQ(formInterface->childCount(), 2);
    QAccessibleInterface *painted = formInterface->child(1); // after the text box
    EXPECT_EQ(painted->role(), GetParam().role);
    EXPECT_EQ(painted->actionInterface() != nullptr, GetParam().role == QAccessible::PushButton);
    EXPECT_EQ(painted->valueInterface() != nullptr, GetParam().role == QAccessible::ProgressBar);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, PaintedRoleTest,
    testing::Values(RoleCase{"SpeedButton", [] { return std::make_unique<TSpeedButton>(); }, QAccessible::PushButton},
                    RoleCase{"Pressable", [] { return std::make_unique<PressableControl>(); }, QAccessible::PushButton},
                    RoleCase{"Gauge", [] { return std::make_unique<TGauge>(); }, QAccessible::ProgressBar},
                    RoleCase{"Scale", [] { return std::make_unique<ScaleControl>(); }, QAccessible::ProgressBar},
                    RoleCase{"Label", [] { return std::make_unique<TLabel>(); }, QAccessible::StaticText},
                    RoleCase{"Plain", [] { return std::make_unique<RecordingControl>(clBlack, QRect()); },
                             QAccessible::Graphic}),
    [](const testing::TestParamInfo<RoleCase> &info) { return std::string(info.param.name); });

// A value on a scale of its own is given from the scale's minimum, with the text it shows.
TEST_F(ControlRolesTest, AScaleOfNoLibraryClassGivesItsValue)
{
    insert(std::make_unique<ScaleControl>());
    showAndActivate(form);
    QAccessibleInterface *painted = QAccessible::queryAccessibleInterface(&form)->child(1);
    ASSERT_NE(painted->valueInterface(), nullptr);
    EXPECT_EQ(painted->valueInterface()->currentValue().toInt(), 5);
    EXPECT_EQ(painted->valueInterface()->maximumValue().toInt(), 20);
    EXPECT_EQ(painted->text(QAccessible::Value), QStringLiteral("a quarter"));
}

} // namespace
