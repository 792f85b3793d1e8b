#include "FormTestSupport.h"
#include "TGauge.h"
#include "TLabel.h"
#include "TMemo.h"
#include "TRadioButton.h"
#include "TSpeedButton.h"

#include <QAccessible>
#include <QApplication>
#include <QAccessibleInterface>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Two faces one over the other, a gauge partly under a text box, a label and two options.
constexpr const char *accessibleLayout = R"(object Form1: TForm1
  Caption = 'Окно'
  ClientWidth = 400
  ClientHeight = 300
  Scaled = False
  object Lower: TSpeedButton
    Left = 10
    Top = 200
    Width = 73
    Height = 81
    Hint = 'Нажмите для выхода'
  end
  object Upper: TSpeedButton
    Left = 10
    Top = 200
    Width = 73
    Height = 81
    Hint = 'Нажать для ответа'
  end
  object Gauge: TGauge
    Left = 10
    Top = 120
    Width = 300
    Height = 40
    MaxValue = 110
  end
  object Address: TLabel
    Left = 120
    Top = 260
    Caption = ' www.example.com/page'
  end
  object Memo: TMemo
    Left = 200
    Top = 10
    Width = 150
    Height = 130
    Lines.Strings = (
      'Вопрос')
  end
  object Yes: TRadioButton
    Left = 10
    Top = 10
    Width = 150
    Height = 17
    Caption = '1) Да'
  end
  object No: TRadioButton
    Left = 10
    Top = 40
    Width = 150
    Height = 17
    Caption = '2) &Нет && никогда'
  end
end
)";

struct Child
{
    QAccessible::Role role;
    std::string name;

    bool operator==(const Child &) const = default;
};

void PrintTo(const Child &child, std::ostream *os)
{
    *os << "{role " << int(child.role) << ", \"" << child.name << "\"}";
}

const Child answerFace{QAccessible::PushButton, "Ответ"};
const Child exitFace{QAccessible::PushButton, "Выход"};
const Child gauge{QAccessible::ProgressBar, "Шкала"};
const Child address{QAccessible::StaticText, "www.example.com/page"};
const Child memo{QAccessible::EditableText, ""};
const Child yes{QAccessible::RadioButton, "1) Да"};
const Child no{QAccessible::RadioButton, "2) Нет & никогда"};

class AccessibilityTest : public testing::Test
{
protected:
    void SetUp() override
    {
        readForm(form, layout(accessibleLayout));
        component<TSpeedButton>("Lower")->AccessibleName = QStringLiteral("Выход");
        component<TSpeedButton>("Upper")->AccessibleName = QStringLiteral("Ответ");
        component<TGauge>("Gauge")->AccessibleName = QStringLiteral("Шкала");
        // As a window makes its faces stops of the focus.
        for (const char *face : {"Lower", "Upper"})
            component<TSpeedButton>(face)->TabStop = true;
        showAndActivate(form);
    }

    template<class ControlClass>
    ControlClass *component(const char *name) const
    {
        return dynamic_cast<ControlClass *>(form.FindComponent(QString::fromLatin1(name)));
    }

    QAccessibleInterface *formInterface() { return QAccessible::queryAccessibleInterface(&form); }

    std::vector<Child> children()
    {
        std::vector<Child> list;
        QAccessibleInterface *iface = formInterface();
        for (int i = 0; i < iface->childCount(); ++i)
            list.push_back({iface->child(i)->role(), iface->child(i)->text(QAccessible::Name).toStdString()});
        return list;
    }

    // The form's first listed child that is like the one given. Where none is, the test
    // fails naming the child it looked for.
    QAccessibleInterface *listed(const Child &like)
    {
        QAccessibleInterface *iface = formInterface();
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface *child = iface->child(i);
            if (Child{child->role(), child->text(QAccessible::Name).toStdString()} == like)
                return child;
        }
        throw std::runtime_error(testing::PrintToString(like) + " is not listed");
    }

    QPoint globalCentre(const TControl *control) { return form.mapToGlobal(control->BoundsRect().center()); }

    TestForm form;
};

TEST_F(AccessibilityTest, TheFormIsAWindowNamedByItsCaptionListingWhatShowsInCreationOrder)
{
    QAccessibleInterface *iface = formInterface();
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Window);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Окно"));
    EXPECT_EQ(children(), (std::vector<Child>{answerFace, gauge, address, memo, yes, no}))
        << "the lower face lies wholly under the upper one";
}

TEST_F(AccessibilityTest, EachChildKnowsItsParentAndPlace)
{
    QAccessibleInterface *iface = formInterface();
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        EXPECT_EQ(child->parent(), iface) << i;
        EXPECT_EQ(iface->indexOfChild(child), i) << i;
        EXPECT_EQ(iface->child(i), child) << "the same interface on every query, " << i;
        EXPECT_FALSE(child->state().invisible) << i;
    }
    EXPECT_EQ(iface->child(iface->childCount()), nullptr);
    EXPECT_EQ(iface->child(-1), nullptr);
}

TEST_F(AccessibilityTest, HidingTheUpperFaceUncoversTheLowerOne)
{
    auto *upper = component<TSpeedButton>("Upper");
    QAccessibleInterface *upperInterface = listed(answerFace);

    upper->setVisible(false);
    EXPECT_EQ(children(), (std::vector<Child>{exitFace, gauge, address, memo, yes, no}));
    EXPECT_TRUE(upperInterface->state().invisible);
    EXPECT_FALSE(upperInterface->state().focusable) << "a hidden face takes no focus";
    EXPECT_EQ(formInterface()->indexOfChild(upperInterface), -1);

    upper->setVisible(true);
    EXPECT_EQ(children(), (std::vector<Child>{answerFace, gauge, address, memo, yes, no}));
    EXPECT_FALSE(upperInterface->state().invisible);
    EXPECT_TRUE(upperInterface->state().focusable);
}

TEST_F(AccessibilityTest, HiddenPaintedControlsAreNotListedHiddenWidgetsAreInvisible)
{
    component<TGauge>("Gauge")->setVisible(false);
    component<TLabel>("Address")->setVisible(false);
    component<TMemo>("Memo")->setVisible(false);
    EXPECT_EQ(children(), (std::vector<Child>{answerFace, memo, yes, no}));
    EXPECT_TRUE(listed(memo)->state().invisible) << "as Qt lists hidden widgets";
}

TEST_F(AccessibilityTest, PaintedControlsLieWhereTheFormPaintsThemOnTheScreen)
{
    auto *upper = component<TSpeedButton>("Upper");
    auto *label = component<TLabel>("Address");
    QAccessibleInterface *face = listed(answerFace);
    EXPECT_EQ(face->rect(), QRect(form.mapToGlobal(QPoint(10, 200)), QSize(73, 81)));
    EXPECT_EQ(listed(address)->rect(),
              QRect(form.mapToGlobal(label->BoundsRect().topLeft()), label->BoundsRect().size()));

    QAccessibleInterface *iface = formInterface();
    EXPECT_EQ(iface->childAt(globalCentre(upper).x(), globalCentre(upper).y()), face);
    const QPoint onMemo = form.mapToGlobal(QPoint(250, 130)); // also on the gauge, which lies under it
    EXPECT_EQ(iface->childAt(onMemo.x(), onMemo.y()), QAccessible::queryAccessibleInterface(component<TMemo>("Memo")));
    const QPoint onGauge = form.mapToGlobal(QPoint(20, 130));
    EXPECT_EQ(iface->childAt(onGauge.x(), onGauge.y()), listed(gauge));
    const QPoint nothing = form.mapToGlobal(QPoint(380, 290));
    EXPECT_EQ(iface->childAt(nothing.x(), nothing.y()), nullptr);
    const QPoint outside = form.mapToGlobal(QPoint(-5, 10));
    EXPECT_EQ(iface->childAt(outside.x(), outside.y()), nullptr);

    upper->setVisible(false);
    EXPECT_EQ(iface->childAt(globalCentre(upper).x(), globalCentre(upper).y()),
              listed(exitFace));
}

TEST_F(AccessibilityTest, AFaceIsPressedWhileItsLookIsDown)
{
    auto *upper = component<TSpeedButton>("Upper");
    QAccessibleInterface *face = listed(answerFace);
    const QPoint centre = upper->BoundsRect().center();
    EXPECT_FALSE(face->state().pressed);
    QTest::mousePress(&form, Qt::LeftButton, {}, centre);
    EXPECT_TRUE(face->state().pressed);
    QTest::mouseMove(&form, QPoint(380, 290));
    EXPECT_FALSE(face->state().pressed) << "the pointer left the face";
    QTest::mouseRelease(&form, Qt::LeftButton, {}, QPoint(380, 290));
    EXPECT_FALSE(face->state().pressed);
}

TEST_F(AccessibilityTest, AFaceIsDescribedByItsHintAndPressedByItsAction)
{
    auto *upper = component<TSpeedButton>("Upper");
    std::vector<std::string> seen;
    upper->OnMouseDown = [&](TObject *, TMouseButton button, TShiftState, int x, int y) {
        seen.push_back("down " + std::to_string(int(button)) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    upper->OnMouseUp = [&](TObject *, TMouseButton, TShiftState, int, int) { seen.push_back("up"); };
    upper->OnClick = [&](TObject *) { seen.push_back("click"); };
    QAccessibleInterface *face = listed(answerFace);
    EXPECT_EQ(face->text(QAccessible::Description), QStringLiteral("Нажать для ответа"));
    QAccessibleActionInterface *actions = face->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(seen, (std::vector<std::string>{"down 0 36,40", "up", "click"})) << "a left press and release at the centre";

    seen.clear();
    QTest::mousePress(&form, Qt::LeftButton, {}, upper->BoundsRect().center());
    EXPECT_EQ(actions->actionNames(), QStringList{}) << "while the mouse holds the capture";
    actions->doAction(QAccessibleActionInterface::pressAction());
    QTest::mouseRelease(&form, Qt::LeftButton, {}, upper->BoundsRect().center());
    EXPECT_EQ(seen.size(), 3u) << "only the mouse's press, release and click";
    upper->setVisible(false);
    EXPECT_EQ(listed(exitFace)->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
}

template<class ControlClass>
ControlClass *named(TestForm &form, const char *name)
{
    return dynamic_cast<ControlClass *>(form.FindComponent(QString::fromLatin1(name)));
}

struct FocusCase
{
    const char *name;
    std::function<void(TestForm &)> focus;
    bool formFocused;
    bool faceFocused;
};

void PrintTo(const FocusCase &focusCase, std::ostream *os)
{
    *os << focusCase.name;
}

class AccessibleFocusTest : public AccessibilityTest, public testing::WithParamInterface<FocusCase>
{
};

// Assistive technology hears of one focused object: the face when it has the focus, not
// the window whose widget holds Qt's focus for it.
TEST_P(AccessibleFocusTest, OnlyTheControlWithTheFocusIsFocused)
{
    GetParam().focus(form);
    QAccessibleInterface *face = listed(answerFace);
    EXPECT_EQ(bool(formInterface()->state().focused), GetParam().formFocused);
    EXPECT_EQ(bool(face->state().focused), GetParam().faceFocused);
    EXPECT_TRUE(face->state().focusable);
    if (GetParam().faceFocused) {
        EXPECT_EQ(formInterface()->focusChild(), face);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Focus, AccessibleFocusTest,
    testing::Values(FocusCase{"OnTheFace",
                              [](TestForm &form) {
                                  form.focusOrder().focus(form.focusOrder().stops().back(), Qt::TabFocusReason);
                              },
                              false, true},
                    FocusCase{"OnTheFaceByTab",
                              [](TestForm &form) {
                                  named<TRadioButton>(form, "No")->setFocus(Qt::TabFocusReason);
                                  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                              },
                              false, true},
                    FocusCase{"OnATextBox",
                              [](TestForm &form) {
                                  named<TMemo>(form, "Memo")->setFocus(Qt::TabFocusReason);
                              },
                              false, false},
                    FocusCase{"OnTheWindowItself", [](TestForm &form) { form.setFocus(Qt::OtherFocusReason); }, true,
                              false}),
    [](const testing::TestParamInfo<FocusCase> &info) { return std::string(info.param.name); });

struct GaugeCase
{
    int progress;
    int current; // clamped to 0 .. 110
    const char *text;
};

class GaugeAccessibilityTest : public AccessibilityTest, public testing::WithParamInterface<GaugeCase>
{
};

TEST_P(GaugeAccessibilityTest, TheGaugeGivesItsProgressAndPercentage)
{
    component<TGauge>("Gauge")->setProgress(GetParam().progress);
    QAccessibleInterface *iface = listed(gauge);
    QAccessibleValueInterface *value = iface->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), GetParam().current);
    EXPECT_FALSE(value->minimumValue().isValid()) << "which keeps Qt's bridge from stepping it";
    EXPECT_EQ(value->maximumValue().toInt(), 110);
    EXPECT_EQ(iface->text(QAccessible::Value), QString::fromLatin1(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Scores, GaugeAccessibilityTest,
                         testing::Values(GaugeCase{0, 0, "0%"}, GaugeCase{1, 1, "0%"}, GaugeCase{2, 2, "1%"},
                                         GaugeCase{55, 55, "50%"}, GaugeCase{110, 110, "100%"},
                                         GaugeCase{200, 110, "100%"}));

TEST_F(AccessibilityTest, TheGaugeCannotBeSetThroughItsInterface)
{
    auto *gaugeControl = component<TGauge>("Gauge");
    gaugeControl->setProgress(55);
    listed(gauge)->valueInterface()->setCurrentValue(100);
    EXPECT_EQ(gaugeControl->Progress(), 55);
    EXPECT_TRUE(listed(gauge)->state().readOnly);
    EXPECT_EQ(listed(answerFace)->valueInterface(), nullptr);
}

TEST_F(AccessibilityTest, OptionsAreNamedByTheirCaptionWhateverTheReadingOrder)
{
    auto *yesButton = component<TRadioButton>("Yes");
    form.setStoredBiDiMode(TBiDiMode::bdRightToLeftNoAlign);
    form.applyBiDiMode(true);
    ASSERT_NE(yesButton->text(), yesButton->Caption()) << "the shown text carries embedding marks";
    EXPECT_EQ(QAccessible::queryAccessibleInterface(yesButton)->text(QAccessible::Name), QStringLiteral("1) Да"));
    EXPECT_EQ(formInterface()->text(QAccessible::Name), QStringLiteral("Окно"));
}

TEST_F(AccessibilityTest, AnOptionShowsItsCheckedStateAndItsToggleIsAClick)
{
    auto *yesButton = component<TRadioButton>("Yes");
    auto *noButton = component<TRadioButton>("No");
    int clicks = 0;
    noButton->OnClick = [&clicks](TObject *) { ++clicks; };
    QAccessibleInterface *yesInterface = QAccessible::queryAccessibleInterface(yesButton);
    QAccessibleInterface *noInterface = QAccessible::queryAccessibleInterface(noButton);
    EXPECT_TRUE(yesInterface->state().checkable);
    EXPECT_FALSE(yesInterface->state().checked);

    yesButton->setChecked(true);
    EXPECT_TRUE(yesInterface->state().checked);

    QAccessibleActionInterface *actions = noInterface->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    actions->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(noButton->Checked());
    EXPECT_FALSE(yesButton->Checked());
    EXPECT_TRUE(noButton->hasFocus());
    EXPECT_EQ(clicks, 1);
    actions->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(noButton->Checked()) << "as a click on the checked option";

    yesButton->setVisible(false);
    yesInterface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(yesButton->Checked()) << "a hidden option cannot be clicked";
    EXPECT_FALSE(yesInterface->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
}

TEST_F(AccessibilityTest, TextBoxesGiveTheirText)
{
    auto *memoControl = component<TMemo>("Memo");
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(memoControl);
    EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("Вопрос"));
    memoControl->setText(QStringLiteral("Вопрос:7"));
    ASSERT_NE(iface->textInterface(), nullptr);
    EXPECT_EQ(iface->textInterface()->text(0, iface->textInterface()->characterCount()), QStringLiteral("Вопрос:7"));
}

TEST_F(AccessibilityTest, ATextBoxGivesTheLinesItsTextBreaksNotThoseItWraps)
{
    auto *memoControl = component<TMemo>("Memo");
    const QString question = QStringLiteral("Твои родители часто старались проявлять власть по отношению к тебе ?");
    memoControl->setText(question + QStringLiteral("\nДа"));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(memoControl);
    ASSERT_GT(memoControl->document()->firstBlock().layout()->lineCount(), 1) << "the question wraps";
    QAccessibleTextInterface *text = iface->textInterface();
    int start = -1;
    int end = -1;
    EXPECT_EQ(text->textAtOffset(10, QAccessible::LineBoundary, &start, &end), question + QLatin1Char('\n'));
    EXPECT_EQ(start, 0);
    start = end = -1;
    EXPECT_EQ(text->textAtOffset(int(question.size()) + 2, QAccessible::LineBoundary, &start, &end), QStringLiteral("Да"));
    EXPECT_EQ(iface->childCount(), 0) << "no viewport or scroll bars of its own";
    EXPECT_TRUE(iface->state().multiLine);
    EXPECT_TRUE(iface->state().editable);

    QAccessibleEditableTextInterface *editable = iface->editableTextInterface();
    ASSERT_NE(editable, nullptr);
    editable->replaceText(0, int(question.size()), QStringLiteral("Нет?"));
    EXPECT_EQ(memoControl->Text(), QStringLiteral("Нет?\nДа"));
    text->setSelection(0, 1, 3);
    EXPECT_EQ(text->selectionCount(), 1);
    EXPECT_EQ(memoControl->textCursor().selectedText(), QStringLiteral("ет"));
}

TEST_F(AccessibilityTest, AControlTheFormNoLongerHoldsIsGoneFromTheTree)
{
    auto *label = component<TLabel>("Address");
    QAccessibleInterface *labelInterface = listed(address);
    form.destroyComponent(label);
    EXPECT_FALSE(labelInterface->isValid());
    EXPECT_EQ(labelInterface->text(QAccessible::Name), QString());
    EXPECT_EQ(labelInterface->role(), QAccessible::NoRole);
    EXPECT_EQ(children(), (std::vector<Child>{answerFace, gauge, memo, yes, no}));
}

TEST(AccessibleFormLifetime, ThePaintedControlsInterfacesGoWithTheForm)
{
    auto form = std::make_unique<TestForm>();
    readForm(*form, layout(accessibleLayout));
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(form.get())->child(0);
    ASSERT_NE(face, nullptr);
    const QAccessible::Id id = QAccessible::uniqueId(face);
    ASSERT_EQ(QAccessible::accessibleInterface(id), face);
    form.reset();
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
}

} // namespace
