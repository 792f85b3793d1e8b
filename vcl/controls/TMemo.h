#pragma once

#include "TWinControl.h"
#include "VclTypes.h"

#include <QStringList>
#include <QTextEdit>

// A multi-line text box in the classic look: editable, with one level of undo, Enter breaks
// the line, words wrap, no scroll bars, a sunken border, its own colour, the selection shown
// only while it has the focus. A tab stop while visible; Tab moves the focus instead of
// being typed.
class TMemo : public QTextEdit, public TWinControl
{
public:
    // The most characters a box holds, as an edit box holds by default on the platform
    // the layout comes from. Text beyond it is cut off at the end of what came in, however
    // it came: typed, pasted, dropped or set through the accessibility interface.
    static constexpr int MaxLength = 30000;

    TMemo();

    QWidget *widget() override { return this; }
    // Visible and the widget's visibility are one.
    void setVisible(bool visible) override;
    using TControl::setFont;
    bool WantReturns() const override { return true; }

    QStringList Lines() const;
    void setLines(const QStringList &lines);
    // The whole content; setting it makes the text the box's only content, line breaks
    // in it starting new lines.
    QString Text() const;
    void setText(const QString &text);

    // One level of undo, as the platform's edit box has: Undo brings back the text as it was
    // before the latest change the user made (a run of typing is one change), and Undo again
    // the text it took away. Setting the text leaves nothing to undo.
    bool CanUndo() const { return m_canUndo; }
    void Undo();
    void ClearUndo();

    // Holds for every line, typed ones too.
    TAlignment Alignment() const { return m_alignment; }
    void setAlignment(TAlignment alignment);

    bool readProperty(const DfmProperty &property) override;
    // A text box raises no mouse or click events.
    bool assignEvent(const QString &eventName, const TMethod &method) override;

protected:
    // Qt 6.4's text edit crashes when it is asked to paste a selection or clipboard
    // that nobody owns; with nothing to paste, nothing is pasted.
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

    void colorChanged() override;
    void fontChanged() override;
    void bidiModeChanged() override;

private:
    void layOutForWidth();
    void noteChange(int position, int charsRemoved, int charsAdded);
    void keepShapedText(int position, int charsAdded);
    void changed();
    void cutToMaxLength();
    void setPlainTextByProgram(const QString &text);
    // The characters of the text, the document's closing paragraph separator left out.
    int textLength() const;
    void updatePalette();
    void updateTextOption();

    TAlignment m_alignment = TAlignment::taLeftJustify;
    // Where the text of the latest change ends.
    int m_changeEnd = 0;
    bool m_cutting = false;
    bool m_settingText = false;
    // The document keeps no history of its own: for its undo it keeps every character that
    // ever came in, so a flood of pastes into a full box would grow it without end. Instead
    // the box keeps two texts of at most MaxLength characters: the one on screen since the
    // latest change, and the one before it.
    QString m_shownText;
    QString m_undoText;
    bool m_canUndo = false;
    // While a key is being typed, and where the latest run of typing ends (-1: none runs).
    bool m_typing = false;
    int m_typingEnd = -1;
    // A layout for a new width waiting for the event loop.
    bool m_layoutWaiting = false;
};
