// The test window as assistive technology sees it: the face that shows under the pointer,
// the labels and options by their texts, and the gauge on the final screen.
#include "FaceTestSupport.h"
#include "Form1Fixture.h"

#include <QAccessible>
#include <QAccessibleInterface>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// What a test compares of one listed child. The invisible flag is part of the comparison, so a
// widget that is listed but wrongly shown or hidden fails the test as a wrong name does.
struct Child
{
    QAccessible::Role role;
    std::string name;
    bool invisible = false;

    bool operator==(const Child &) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the lists when a
// comparison fails, so it has to stay in the namespace of Child.
void PrintTo(const Child &child, std::ostream *os)
{
    *os << "{role " << int(child.role) << ", \"" << child.name << '"' << (child.invisible ? ", invisible}" : "}");
}

class Form1AccessibilityTest : public Form1Fixture
{
protected:
    // The interface belongs to Qt's accessibility cache, so callers must not delete it.
    QAccessibleInterface *formInterface() { return QAccessible::queryAccessibleInterface(&form()); }

    // Reads the list afresh on each call, since the faces and the gauge come and go with the state
    // of the form. Tests compare it whole, so an extra child or a changed order fails too.
    std::vector<Child> children()
    {
        std::vector<Child> list;
        QAccessibleInterface *iface = formInterface();
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface *child = iface->child(i);
            list.push_back({child->role(), child->text(QAccessible::Name).toStdString(), bool(child->state().invisible)});
        }
        return list;
    }

    // The first listed child of the role. Where none is, the test fails naming the role.
    QAccessibleInterface *childWithRole(QAccessible::Role role)
    {
        QAccessibleInterface *iface = formInterface();
        for (int i = 0; i < iface->childCount(); ++i) {
            if (iface->child(i)->role() == role)
                return iface->child(i);
        }
        // Throwing lets callers use the result without a null check; GoogleTest reports the
        // exception as a failure of the running test.
        throw std::runtime_error("no child of role " + std::to_string(int(role)) + " is listed");
    }

    // What follows the faces and the gauge, in the layout's order; hidden widgets are
    // listed as invisible.
    std::vector<Child> labelsAndWindowedControls()
    {
        // Captions and visibility are taken from the form at the time of the call, so the same
        // expectation serves the question screens and the final one. Call it after the step under
        // test, not before. The two link labels are expected to be visible throughout.
        const TForm1 &f = form();
        std::vector<Child> list{
            {QAccessible::StaticText, "www.example.com/maniac"},
            {QAccessible::StaticText, "www.example.net/homepage"},
            {QAccessible::EditableText, "", !f.Memo1->Visible()},
        };
        for (const TRadioButton *option : {f.rb1, f.rb2, f.rb3, f.rb4, f.rb5})
            list.push_back({QAccessible::RadioButton, option->Caption().toStdString(), !option->Visible()});
        list.push_back({QAccessible::EditableText, "", !f.Memo2->Visible()});
        list.push_back({QAccessible::EditableText, "", !f.Memo3->Visible()});
        return list;
    }
};

// These names are compared with the result of toStdString(), which is UTF-8, so the literals have
// to be compiled as UTF-8 as well.
const Child answerFace{QAccessible::PushButton, "Ответить"};
const Child exitFace{QAccessible::PushButton, "Выход"};

std::vector<Child> concat(std::vector<Child> head, const std::vector<Child> &tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST_F(Form1AccessibilityTest, TheFirstScreenShowsTheAnswerFaceOverTheExitFace)
{
    EXPECT_EQ(formInterface()->role(), QAccessible::Window);
    EXPECT_EQ(formInterface()->text(QAccessible::Name), QStringLiteral("Тест: маньяк ли ты?"));
    // The exit face lies under the answer face and is not expected in the list at all, not even as
    // invisible.
    EXPECT_EQ(children(), concat({answerFace}, labelsAndWindowedControls()));
    EXPECT_EQ(form().rb1->Caption().left(2), QStringLiteral("1)")) << "question 1 is up";
    EXPECT_EQ(childWithRole(QAccessible::PushButton)->text(QAccessible::Description),
              QStringLiteral("Нажать для ответа")) << "the face's hint";
}

TEST_F(Form1AccessibilityTest, WhileTheAnswerFaceIsHeldTheExitFaceIsTheOneUnderThePointer)
{
    const QPoint centre = faceCentre(form());
    const QPoint global = form().mapToGlobal(centre);
    QTest::mousePress(&form(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(children(), concat({exitFace}, labelsAndWindowedControls()));
    // childAt() takes screen coordinates, hence the mapped point. The button is still held here,
    // as the release would bring the answer face back.
    QAccessibleInterface *under = formInterface()->childAt(global.x(), global.y());
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under->text(QAccessible::Name), QString::fromStdString(exitFace.name));
    EXPECT_EQ(under->text(QAccessible::Description), QStringLiteral("Нажмите для выхода"));
    // rect() is in screen coordinates too, while facesRect() is relative to the window, so only
    // its corner is mapped and its size is kept.
    EXPECT_EQ(under->rect(), QRect(form().mapToGlobal(facesRect(form()).topLeft()), facesRect(form()).size()));

    QTest::mouseRelease(&form(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(children(), concat({answerFace}, labelsAndWindowedControls()));
}

TEST_F(Form1AccessibilityTest, TheFinalScreenGivesTheScoreOnTheGauge)
{
    // The first option each time, for a score that is not 0.
    while (shownQuestionNo(form()) < 35) {
        form().rb1->setChecked(true);
        answer(form());
    }
    const Child gauge{QAccessible::ProgressBar, "Шкала маньячества"};
    EXPECT_EQ(children(), concat({exitFace, gauge}, labelsAndWindowedControls()));

    QAccessibleInterface *iface = childWithRole(QAccessible::ProgressBar);
    ASSERT_NE(iface->valueInterface(), nullptr);
    const int score = shownScore(form());
    // With a score of 0 the value and the percentage below could match a gauge that was never set.
    ASSERT_GT(score, 0);
    EXPECT_EQ(iface->valueInterface()->currentValue().toInt(), score);
    EXPECT_EQ(iface->valueInterface()->maximumValue().toInt(), 110);
    // The percentage of 110 in whole numbers: score * 100 / 110 is score * 10 / 11, cut off and
    // not rounded. A score of 34 gives 340 / 11 = 30.
    EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("%1%").arg(score * 10 / 11));
    EXPECT_TRUE(iface->state().readOnly);
}

TEST_F(Form1AccessibilityTest, PressOnTheFacesAnswersAndLeavesAsAClickDoes)
{
    QAccessibleInterface *face = childWithRole(QAccessible::PushButton);
    ASSERT_NE(face->actionInterface(), nullptr);
    EXPECT_EQ(face->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    form().rb4->setChecked(true);
    // The press has to take effect before doAction() returns, as the next line reads the new
    // question number without running the event loop.
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(shownQuestionNo(form()), 2);
    EXPECT_EQ(shownScore(form()), 2) << "question 1 answered with its fourth option";
    EXPECT_TRUE(form().SpeedButton2->Visible());
    EXPECT_EQ(childWithRole(QAccessible::PushButton)->text(QAccessible::Name), QStringLiteral("Ответить"));

    // The face is looked up again on each pass, so no interface is kept across a step that may
    // change which face is listed. The pass that reaches 35 leaves the exit face as the listed
    // button.
    while (shownQuestionNo(form()) < 35)
        childWithRole(QAccessible::PushButton)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QAccessibleInterface *exit = childWithRole(QAccessible::PushButton);
    EXPECT_EQ(exit->text(QAccessible::Name), QStringLiteral("Выход"));
    ASSERT_TRUE(form().isVisible());
    exit->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(form().isVisible()) << "the exit face's click closes the window";
}

} // namespace
