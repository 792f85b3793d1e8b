#include "FormTestSupport.h"
#include "TMemo.h"
#include "TRadioButton.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <functional>

namespace {

class OptionsForm : public TestForm
{
public:
    std::array<TRadioButton *, 3> options{};

    OptionsForm()
    {
        setClientSize(200, 100);
        for (int i = 0; i < int(options.size()); ++i) {
            options[i] = dynamic_cast<TRadioButton *>(InsertComponent(std::make_unique<TRadioButton>()));
            options[i]->SetBounds(0, i * 30, 200, 20);
            options[i]->setCaption(QStringLiteral("rb%1").arg(i + 1));
        }
    }

    QList<bool> checked() const
    {
        QList<bool> states;
        for (const TRadioButton *option : options)
            states << option->Checked();
        return states;
    }
};

TEST(RadioButtonTest, OptionsOfOneFormAreOneGroupThatCanBeCleared)
{
    OptionsForm form;
    showAndActivate(form);
    EXPECT_EQ(form.checked(), (QList<bool>{false, false, false}));

    QTest::mouseClick(form.options[0], Qt::LeftButton, {}, QPoint(5, 10));
    QTest::mouseClick(form.options[2], Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(form.checked(), (QList<bool>{false, false, true}));
    QTest::mouseClick(form.options[2], Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(form.checked(), (QList<bool>{false, false, true})) << "choosing it again keeps it";
    EXPECT_TRUE(form.options[2]->TabStop);
    EXPECT_TRUE(form.options[0]->TabStop) << "checked or not";

    // Hiding keeps the choice; clearing removes it.
    form.options[2]->setVisible(false);
    EXPECT_TRUE(form.options[2]->Checked());
    form.options[2]->setChecked(false);
    EXPECT_EQ(form.checked(), (QList<bool>{false, false, false}));

    form.options[1]->setChecked(true);
    form.options[0]->setChecked(true);
    EXPECT_EQ(form.checked(), (QList<bool>{true, false, false}));
}

TEST(RadioButtonTest, ArrowsMoveThroughTheShownOptionsCheckingTheOneReached)
{
    OptionsForm form;
    showAndActivate(form);
    form.options[0]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.options[0], Qt::Key_Down);
    EXPECT_EQ(form.checked(), (QList<bool>{false, true, false}));
    EXPECT_TRUE(form.options[1]->hasFocus());
    QTest::keyClick(form.options[1], Qt::Key_Right);
    EXPECT_EQ(form.checked(), (QList<bool>{false, false, true}));
    QTest::keyClick(form.options[2], Qt::Key_Up);
    EXPECT_EQ(form.checked(), (QList<bool>{false, true, false}));
    QTest::keyClick(form.options[1], Qt::Key_Left);
    EXPECT_EQ(form.checked(), (QList<bool>{true, false, false}));

    form.options[1]->setVisible(false);
    QTest::keyClick(form.options[0], Qt::Key_Down);
    EXPECT_EQ(form.checked(), (QList<bool>{false, false, true})) << "a hidden option is passed over";
    EXPECT_TRUE(form.options[2]->hasFocus());
}

TEST(RadioButtonTest, CaptionIsDrawnInTheOptionsOwnFont)
{
    OptionsForm form;
    TFont big;
    big.Name = QStringLiteral("Arial");
    big.Height = -17;
    big.Style = fsBold;
    big.Color = clWindowText;
    // Not the first option, which takes the focus when the form is activated.
    TRadioButton &option = *form.options[1];
    option.setFont(big);
    option.setCaption(QStringLiteral("1) Да"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // Qt's own radio button with the same font, caption, size and palette draws the same.
    QRadioButton reference(option.text());
    reference.setFont(option.font());
    reference.setPalette(option.palette());
    reference.setAutoFillBackground(true);
    reference.resize(option.size());
    EXPECT_EQ(option.grab().toImage(), reference.grab().toImage());
}

TEST(MemoTest, SettingTheTextReplacesEveryLineAndNeverShowsScrollBars)
{
    TestForm form;
    auto *memo = dynamic_cast<TMemo *>(form.InsertComponent(std::make_unique<TMemo>()));
    memo->SetBounds(0, 0, 120, 40);
    memo->setLines({QStringLiteral("Me"), QStringLiteral("m"), QStringLiteral("o3")});
    showAndActivate(form);

    memo->setText(QString::fromUtf8("Вопрос:1"));
    EXPECT_EQ(memo->Lines(), QStringList{QString::fromUtf8("Вопрос:1")});

    memo->setText(QStringLiteral("one two three four five six seven eight nine ten eleven twelve"));
    EXPECT_EQ(memo->Lines().size(), 1) << "a long text wraps, it does not break into lines";
    EXPECT_GT(memo->document()->firstBlock().layout()->lineCount(), 2);
    EXPECT_FALSE(memo->verticalScrollBar()->isVisible());
    EXPECT_FALSE(memo->horizontalScrollBar()->isVisible());
}

// Where a line's text stands within the box, from its middle.
double lineCentreOffset(const TMemo &memo, const QTextBlock &block)
{
    const QTextLine line = block.layout()->lineAt(0);
    const double width = memo.document()->textWidth() - 2 * memo.document()->documentMargin();
    return line.cursorToX(0) + line.naturalTextWidth() / 2 - width / 2;
}

TEST(MemoTest, CentringHoldsForTypedLines)
{
    TestForm form;
    auto *memo = dynamic_cast<TMemo *>(form.InsertComponent(std::make_unique<TMemo>()));
    memo->SetBounds(0, 0, 200, 80);
    memo->setAlignment(TAlignment::taCenter);
    memo->setText(QStringLiteral("Memo1"));
    showAndActivate(form);
    memo->setFocus();

    QTest::keyClick(memo, Qt::Key_End);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("typed"));
    ASSERT_EQ(memo->Lines(), (QStringList{"Memo1", "typed"})) << "Enter breaks the line";
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
        EXPECT_NEAR(lineCentreOffset(*memo, block), 0, 1) << block.text().toStdString();

    memo->selectAll();
    QTest::keyClick(memo, Qt::Key_Delete);
    QTest::keyClicks(memo, QStringLiteral("again"));
    EXPECT_NEAR(lineCentreOffset(*memo, memo->document()->begin()), 0, 1);
}

int pixelsOf(const QImage &image, const QColor &color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == color;
    }
    return count;
}

TEST(MemoTest, SelectionShowsOnlyWhileTheBoxHasTheFocus)
{
    TestForm form;
    auto *memo = dynamic_cast<TMemo *>(form.InsertComponent(std::make_unique<TMemo>()));
    auto *other = dynamic_cast<TMemo *>(form.InsertComponent(std::make_unique<TMemo>()));
    memo->SetBounds(0, 0, 200, 40);
    other->SetBounds(0, 50, 200, 40);
    memo->setText(QStringLiteral("selected text"));
    showAndActivate(form);
    const QColor highlight = memo->palette().color(QPalette::Active, QPalette::Highlight);

    memo->setFocus();
    memo->selectAll();
    EXPECT_GT(pixelsOf(memo->grab().toImage(), highlight), 0);
    other->setFocus();
    ASSERT_TRUE(waitFor([&] { return !memo->hasFocus(); }));
    EXPECT_EQ(pixelsOf(memo->grab().toImage(), highlight), 0);
}

// A memo with a short text, its cursor at the end, focused, and ways for text to come in.
class FullMemoTest : public ::testing::Test
{
protected:
    TestForm form;
    TMemo *memo = nullptr;

    void SetUp() override
    {
        memo = dynamic_cast<TMemo *>(form.InsertComponent(std::make_unique<TMemo>()));
        memo->SetBounds(0, 0, 200, 80);
        memo->setText(QStringLiteral("Memo1"));
        showAndActivate(form);
        memo->setFocus();
        memo->moveCursor(QTextCursor::End);
    }

    void paste(const QString &text)
    {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    }

    void drop(const QString &text)
    {
        QMimeData data;
        data.setText(text);
        // A drop comes after the drag has entered.
        QDragEnterEvent enter(QPoint(150, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(memo->viewport(), &enter);
        QDropEvent event(QPointF(150, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(memo->viewport(), &event);
    }

    QAccessibleEditableTextInterface *accessibleText()
    {
        return QAccessible::queryAccessibleInterface(memo)->editableTextInterface();
    }
};

// Words, which lay out quickly; one long word takes a box tens of milliseconds a line.
QString words(int length)
{
    return QString::fromUtf8("жуть ").repeated(length / 5 + 1).left(length);
}

TEST_F(FullMemoTest, TakesAtMostItsMaximumHoweverTheTextComes)
{
    const QString flood = words(TMemo::MaxLength + 10000);
    struct Way
    {
        const char *how;
        std::function<void()> bring;
        QString kept;
    };
    const std::vector<Way> ways{
        {"pasted", [&] { paste(flood); }, QStringLiteral("Memo1")},
        {"dropped", [&] { drop(flood); }, QStringLiteral("Memo1")},
        {"inserted by assistive technology", [&] { accessibleText()->insertText(0, flood); }, QStringLiteral("Memo1")},
        {"replaced by assistive technology", [&] { accessibleText()->replaceText(0, 1, flood); }, QStringLiteral("emo1")},
    };
    for (const Way &way : ways) {
        memo->setText(QStringLiteral("Memo1"));
        memo->moveCursor(QTextCursor::End);
        way.bring();
        const QString text = memo->Text();
        EXPECT_EQ(text.size(), TMemo::MaxLength) << way.how;
        EXPECT_TRUE(text.contains(way.kept)) << way.how << ": what came in is cut, the rest kept";
    }
    memo->setText(flood);
    EXPECT_EQ(memo->Text(), flood.left(TMemo::MaxLength)) << "set by the program";
}

TEST_F(FullMemoTest, TypingStopsAtTheMaximum)
{
    const QString full = words(TMemo::MaxLength - 2);
    memo->setText(full);
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, QStringLiteral("abcd"));
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(memo->Text(), full + QStringLiteral("ab"));
}

// The selection that a paste replaces makes room: a full box takes as much as it held
// selected, and a box with room to spare takes the room and the selection.
TEST_F(FullMemoTest, APasteThatReplacesASelectionCountsItAsRoom)
{
    struct Case
    {
        const char *what;
        int length;
        int selected;
        int pasted;
        int taken;
    };
    const std::vector<Case> cases{
        {"full, more than the selection pasted", TMemo::MaxLength, 10, 25, 10},
        {"full, less than the selection pasted", TMemo::MaxLength, 10, 4, 4},
        {"five short, more pasted", TMemo::MaxLength - 5, 10, 40, 15},
        {"all of it selected", TMemo::MaxLength, TMemo::MaxLength, TMemo::MaxLength + 7, TMemo::MaxLength},
    };
    const int from = 100;
    for (const Case &row : cases) {
        const QString before = words(row.length);
        const QString pasted = QStringLiteral("0123456789").repeated(row.pasted / 10 + 1).left(row.pasted);
        memo->setText(before);
        const int start = std::min(from, row.length - row.selected);
        QTextCursor selection = memo->textCursor();
        selection.setPosition(start);
        selection.setPosition(start + row.selected, QTextCursor::KeepAnchor);
        memo->setTextCursor(selection);
        paste(pasted);
        const QString expected = before.left(start) + pasted.left(row.taken) + before.mid(start + row.selected);
        EXPECT_EQ(memo->Text().size(), expected.size()) << row.what;
        EXPECT_TRUE(memo->Text() == expected) << row.what;
    }
}

TEST_F(FullMemoTest, PastingAllOfItAgainAndAgainStopsAtTheMaximum)
{
    memo->setText(words(TMemo::MaxLength / 3));
    for (int round = 0; round < 6; ++round) {
        memo->selectAll();
        memo->copy();
        memo->moveCursor(QTextCursor::End);
        memo->paste();
        EXPECT_EQ(memo->Text().size(), std::min(TMemo::MaxLength / 3 << (round + 1), TMemo::MaxLength)) << round;
    }
}

TEST_F(FullMemoTest, ACharacterOutsideTheBasicPlaneIsCutWhole)
{
    const QString full = words(TMemo::MaxLength - 1);
    const QString faces = QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80");
    const std::vector<std::pair<const char *, std::function<void()>>> ways{
        {"pasted", [&] { paste(faces); }},
        {"inserted by assistive technology", [&] { accessibleText()->insertText(TMemo::MaxLength - 1, faces); }},
    };
    for (const auto &[how, bring] : ways) {
        memo->setText(full);
        memo->moveCursor(QTextCursor::End);
        bring();
        EXPECT_EQ(memo->Text(), full) << how;
    }
}

// One level of undo, as the platform's edit box has: Ctrl+Z takes the latest change back, and
// again brings it back.
TEST_F(FullMemoTest, UndoTakesBackTheLatestChangeAndUndoAgainBringsItBack)
{
    const QString full = words(TMemo::MaxLength - 2);
    const struct
    {
        const char *change;
        QString before;
        std::function<void()> make;
        QString after;
    } changes[] = {
        {"a run of typing", "Memo1", [&] { QTest::keyClicks(memo, QStringLiteral("abc")); }, "Memo1abc"},
        // The letter typed is the one the text ends with: only it goes, no letter is left doubled.
        {"the last letter typed again", "Memo1", [&] { QTest::keyClicks(memo, QStringLiteral("1")); }, "Memo11"},
        {"typing with a line break and a correction",
         "Memo1",
         [&] {
             QTest::keyClicks(memo, QStringLiteral("ab"));
             QTest::keyClick(memo, Qt::Key_Return);
             QTest::keyClicks(memo, QStringLiteral("cx"));
             QTest::keyClick(memo, Qt::Key_Backspace);
         },
         "Memo1ab\nc"},
        {"a paste over a selection",
         "Memo1",
         [&] {
             memo->moveCursor(QTextCursor::Start);
             memo->moveCursor(QTextCursor::NextCharacter);
             for (int i = 0; i < 3; ++i)
                 memo->moveCursor(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
             paste(QStringLiteral("ANIAC"));
         },
         "MANIAC1"},
        {"the whole text deleted", "Memo1",
         [&] {
             memo->selectAll();
             QTest::keyClick(memo, Qt::Key_Delete);
         },
         ""},
        {"the whole text cut", "Memo1",
         [&] {
             memo->selectAll();
             QTest::keyClick(memo, Qt::Key_X, Qt::ControlModifier);
         },
         ""},
        {"a paste cut to the maximum", full, [&] { paste(QStringLiteral("abcd")); }, full + "ab"},
        {"an insertion by assistive technology", "Memo1", [&] { accessibleText()->insertText(1, QStringLiteral("++")); },
         "M++emo1"},
    };
    for (const auto &change : changes) {
        memo->setText(change.before);
        memo->moveCursor(QTextCursor::End);
        change.make();
        ASSERT_EQ(memo->Text(), change.after) << change.change;
        QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(memo->Text(), change.before) << change.change << " undone";
        QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(memo->Text(), change.after) << change.change << " undone twice";
    }
}

// A cut from the keyboard after typing is a change of its own: Ctrl+Z brings the cut text
// back and leaves the typing.
TEST_F(FullMemoTest, UndoAfterACutFromTheKeyboardBringsTheCutTextBack)
{
    memo->setText(QStringLiteral("Memo1"));
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, QStringLiteral("abc"));
    QTest::keyClick(memo, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(memo, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(memo, Qt::Key_X, Qt::ControlModifier);
    ASSERT_EQ(memo->Text(), QStringLiteral("Memo1a"));
    QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo->Text(), QStringLiteral("Memo1abc"));
}

TEST_F(FullMemoTest, UndoGoesOneChangeBackAndNotPastTheProgramsText)
{
    EXPECT_FALSE(memo->CanUndo()) << "the text the program set";
    QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo->Text(), QStringLiteral("Memo1"));

    QTest::keyClicks(memo, QStringLiteral("ab"));
    QTest::keyClick(memo, Qt::Key_Home);
    QTest::keyClicks(memo, QStringLiteral("cd"));
    ASSERT_EQ(memo->Text(), QStringLiteral("cdMemo1ab"));
    QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo->Text(), QStringLiteral("Memo1ab")) << "only the latest run of typing";
    QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo->Text(), QStringLiteral("cdMemo1ab"));

    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, QStringLiteral("ef"));
    paste(QStringLiteral("gh"));
    ASSERT_EQ(memo->Text(), QStringLiteral("cdMemo1abefgh"));
    QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo->Text(), QStringLiteral("cdMemo1abef")) << "a paste after typing is a change of its own";

    memo->setText(QStringLiteral("next"));
    EXPECT_FALSE(memo->CanUndo());
    QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo->Text(), QStringLiteral("next")) << "nothing before the program's text";
}

TEST_F(FullMemoTest, TheContextMenusUndoIsTheBoxsOwn)
{
    const auto menuUndo = [this](bool expectEnabled) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), memo->mapToGlobal(QPoint(10, 10)));
        QCoreApplication::sendEvent(memo->viewport(), &event);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QStringList texts;
        for (QAction *action : menu->actions())
            texts << action->text();
        ASSERT_FALSE(texts.isEmpty());
        QAction *undo = menu->actions().first();
        EXPECT_TRUE(undo->text().startsWith(QStringLiteral("&Undo"))) << texts.join(" | ").toStdString();
        EXPECT_FALSE(texts.join(" ").contains(QStringLiteral("Redo"))) << "nothing to redo";
        EXPECT_EQ(undo->isEnabled(), expectEnabled);
        if (undo->isEnabled())
            undo->trigger();
        menu->close();
    };
    menuUndo(false);
    QTest::keyClicks(memo, QStringLiteral("ab"));
    menuUndo(true);
    EXPECT_EQ(memo->Text(), QStringLiteral("Memo1"));
}

} // namespace
