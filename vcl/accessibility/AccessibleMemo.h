#pragma once

#include <QAccessibleWidget>

class TMemo;

// A text box as assistive technology sees it: an editable multi-line text whose lines are
// those the text breaks, not those its words wrap into on screen, so that a screen reader
// says a whole question when the box takes the focus.
class AccessibleMemo : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface
{
public:
    explicit AccessibleMemo(TMemo *memo);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    // Its viewport and scroll bars, which never show, are no objects of their own.
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    TMemo *memo() const;
    QString plainText() const;
    // A cursor over the text, its position clamped into it.
    QTextCursor cursorAt(int position) const;
};
