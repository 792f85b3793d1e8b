#include "FormTestSupport.h"
#include "TMemo.h"
#include "TRadioButton.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A form class with two published fields and three handlers of both kinds.
class BoundForm : public TestForm
{
public:
    TMemo *Memo1 = nullptr;
    TRadioButton *rb1 = nullptr;
    QStringList calls;

    std::vector<PublishedField> publishedFields() override { return {{"Memo1", Memo1}, {"rb1", rb1}}; }

    std::vector<PublishedMethod> publishedMethods() override
    {
        return {{"FormActivate", this, &BoundForm::FormActivate},
                {"rb1Click", this, &BoundForm::rb1Click},
                {"SomeMouseUp", this, &BoundForm::SomeMouseUp}};
    }

    void FormActivate(TObject *) { calls << "FormActivate"; }
    void rb1Click(TObject *) { calls << "rb1Click"; }
    void SomeMouseUp(TObject *, TMouseButton, TShiftState, int, int) { calls << "SomeMouseUp"; }
};

constexpr const char *wellFormedLayout = R"(object Form1: TForm1
  Left = 200
  Top = 129
  AlphaBlend = True
  AlphaBlendValue = 235
  BiDiMode = bdRightToLeftNoAlign
  BorderStyle = bsToolWindow
  Caption = 'Тест: маньяк ли ты?'
  ClientHeight = 514
  ClientWidth = 691
  Color = clMaroon
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clMaroon
  Font.Height = -11
  Font.Name = 'Liberation Sans'
  Font.Style = []
  ParentBiDiMode = False
  VertScrollBar.Color = clRed
  VertScrollBar.ParentColor = False
  OnActivate = FormActivate
  PixelsPerInch = 96
  TextHeight = 12
  object Memo1: TMemo
    Left = 32
    Top = 48
    Width = 625
    Height = 169
    Alignment = taCenter
    Color = clInactiveCaption
    Lines.Strings = (
      'Me'
      'mo')
    TabOrder = 0
  end
  object rb1: TRadioButton
    Left = 40
    Top = 232
    Width = 609
    Height = 17
    Caption = 'rb1'
    TabOrder = 1
    OnClick = rb1Click
  end
end
)";

TEST(FormReaderTest, AppliesTheRootToTheFormAndBuildsTheChildrenInOrder)
{
    BoundForm form;
    readForm(form, layout(wellFormedLayout));

    EXPECT_EQ(form.Name, "Form1");
    EXPECT_EQ(form.pos(), QPoint(200, 129));
    EXPECT_EQ(form.size(), QSize(691, 514));
    EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "a tool window has a fixed size";
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Тест: маньяк ли ты?"));
    EXPECT_EQ(form.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_NEAR(form.windowOpacity(), 235.0 / 255.0, 0.005);
    EXPECT_EQ(form.Color(), clMaroon);
    EXPECT_EQ(form.VertScrollBar.Color, clRed);
    EXPECT_FALSE(form.VertScrollBar.ParentColor);
    EXPECT_FALSE(form.isVisible()) << "created hidden";

    ASSERT_NE(form.Memo1, nullptr);
    ASSERT_NE(form.rb1, nullptr);
    EXPECT_EQ(form.Components(), (std::vector<TComponent *>{form.Memo1, form.rb1}));
    EXPECT_EQ(form.FindComponent(QStringLiteral("memo1")), form.Memo1);
    EXPECT_EQ(form.Memo1->parentWidget(), &form);
    EXPECT_EQ(form.Memo1->Parent(), &form);
    EXPECT_EQ(form.Memo1->geometry(), QRect(32, 48, 625, 169));
    EXPECT_EQ(form.Memo1->Lines(), (QStringList{"Me", "mo"}));
    EXPECT_EQ(form.Memo1->Alignment(), TAlignment::taCenter);
    EXPECT_EQ(form.Memo1->Color(), clInactiveCaption);
    EXPECT_EQ(form.rb1->Caption(), "rb1");
    EXPECT_EQ(form.rb1->Color(), clMaroon) << "a radio button takes the form's colour";
    EXPECT_EQ(form.rb1->TabOrder, 1);

    ASSERT_TRUE(form.OnActivate);
    form.OnActivate(&form);
    form.rb1->setChecked(true);
    EXPECT_EQ(form.calls, (QStringList{"FormActivate", "rb1Click"}));
}

struct BrokenLayout
{
    const char *name;
    const char *text;
    const char *message;
};

class FormReaderErrorTest : public testing::TestWithParam<BrokenLayout>
{
};

TEST_P(FormReaderErrorTest, RefusesWithLineAndReason)
{
    BoundForm form;
    try {
        readForm(form, layout(GetParam().text));
        FAIL() << "the layout was accepted";
    } catch (const EReadError &error) {
        EXPECT_EQ(error.Message(), QString::fromUtf8(GetParam().message));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, FormReaderErrorTest,
    testing::Values(
        BrokenLayout{"UnknownClass", "object Form1: TForm1\n  object Panel1: TPanel\n  end\nend\n",
                     "line 2: unknown class TPanel"},
        BrokenLayout{"UnknownPropertyOfAControl",
                     "object Form1: TForm1\n  object Memo1: TMemo\n    Flavour = 3\n  end\nend\n",
                     "line 3: property Flavour: TMemo has no such property"},
        BrokenLayout{"OuterSizeOfAForm", "object Form1: TForm1\n  Width = 700\nend\n",
                     "line 2: property Width: TForm1 has no such property"},
        BrokenLayout{"BadEnumValue",
                     "object Form1: TForm1\n  object Memo1: TMemo\n    Alignment = taMiddle\n  end\nend\n",
                     "line 3: property Alignment: unexpected value taMiddle (one of taLeftJustify, taRightJustify, "
                     "taCenter)"},
        BrokenLayout{"BadValueKind", "object Form1: TForm1\n  ClientWidth = 'wide'\nend\n",
                     "line 2: property ClientWidth: expected an integer"},
        BrokenLayout{"HandlerTheFormLacks", "object Form1: TForm1\n  OnActivate = FormShow\nend\n",
                     "line 2: property OnActivate: the form has no method FormShow"},
        BrokenLayout{"HandlerOfTheWrongKind", "object Form1: TForm1\n  OnActivate = SomeMouseUp\nend\n",
                     "line 2: property OnActivate: SomeMouseUp has the wrong parameters for this event"},
        BrokenLayout{"EventTheClassLacks",
                     "object Form1: TForm1\n  object Memo1: TMemo\n    OnClick = rb1Click\n  end\nend\n",
                     "line 3: property OnClick: TMemo has no such event"},
        BrokenLayout{"ChildOfAControl",
                     "object Form1: TForm1\n  object Memo1: TMemo\n    object rb1: TRadioButton\n    end\n  end\nend\n",
                     "line 3: Memo1 (TMemo) cannot hold other components"},
        BrokenLayout{"DuplicateName",
                     "object Form1: TForm1\n  object Memo1: TMemo\n  end\n  object memo1: TMemo\n  end\nend\n",
                     "line 4: a component named memo1 already exists"},
        BrokenLayout{"FieldOfAnotherClass",
                     "object Form1: TForm1\n  object Memo1: TMemo\n  end\n  object rb1: TMemo\n  end\nend\n",
                     "line 4: the form's field rb1 cannot hold a TMemo"},
        BrokenLayout{"FieldWithoutComponent", "object Form1: TForm1\n  object Memo1: TMemo\n  end\nend\n",
                     "line 1: the form's field rb1 has no component in the layout"}),
    [](const testing::TestParamInfo<BrokenLayout> &info) { return std::string(info.param.name); });


// Some platforms (Qt's minimal, vkkhrdisplay) activate a window inside its show().
class ActivatingShow : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            QEvent activate(QEvent::WindowActivate);
            QCoreApplication::sendEvent(watched, &activate);
        }
        return QObject::eventFilter(watched, event);
    }
};

// A form that reads a layout of its own, as the program's form does, and notes at its
// activation which of its components exist.
class ActivatedForm : public TForm
{
public:
    explicit ActivatedForm(QWidget *owner)
        : TForm(owner)
    {
        installEventFilter(&m_activatingShow);
        readForm(*this, ::layout("object Form1: TForm1\n  ClientHeight = 120\n  ClientWidth = 160\n"
                                 "  OnActivate = FormActivate\n"
                                 "  object Memo1: TMemo\n    Left = 10\n    Top = 10\n    Width = 100\n"
                                 "    Height = 40\n  end\n"
                                 "  object Memo2: TMemo\n    Left = 10\n    Top = 60\n    Width = 100\n"
                                 "    Height = 40\n  end\nend\n"));
    }

    TMemo *Memo1 = nullptr;
    TMemo *Memo2 = nullptr;
    // At each activation: whether Memo2 existed and the focus went to Memo1.
    std::vector<std::pair<bool, bool>> activations;

    std::vector<PublishedField> publishedFields() override { return {{"Memo1", Memo1}, {"Memo2", Memo2}}; }

    std::vector<PublishedMethod> publishedMethods() override { return {{"FormActivate", this, &ActivatedForm::FormActivate}}; }

    void FormActivate(TObject *) { activations.emplace_back(Memo2 != nullptr, Memo1 && focusWidget() == Memo1); }

private:
    ActivatingShow m_activatingShow;
};

// The main form shows once whole: a platform that activates it inside its show starts the
// handlers on every component, the focus in its first stop.
TEST(FormReaderTest, MainFormActivatedInsideItsShowFindsItsComponents)
{
    TApplication *const previous = Application;
    {
        TApplication application;
        ActivatedForm *main = nullptr;
        application.CreateForm(main);
        EXPECT_FALSE(main->isVisible()) << "created hidden";
        EXPECT_TRUE(main->activations.empty());
        QTimer::singleShot(0, main, [main] { main->close(); });
        QTimer bound;
        bound.setSingleShot(true);
        QObject::connect(&bound, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        bound.start(5000);
        application.Run();
        EXPECT_EQ(main->activations, (std::vector<std::pair<bool, bool>>{{true, true}}));
    }
    Application = previous;
}

} // namespace
