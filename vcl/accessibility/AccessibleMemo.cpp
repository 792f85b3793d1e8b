#include "AccessibleMemo.h"

#include "TMemo.h"

#include <QFontMetrics>
#include <QTextCursor>

#include <algorithm>

AccessibleMemo::AccessibleMemo(TMemo *memo)
    : QAccessibleWidget(memo, QAccessible::EditableText)
{
}

TMemo *AccessibleMemo::memo() const
{
    return static_cast<TMemo *>(widget());
}

QString AccessibleMemo::plainText() const
{
    return memo()->toPlainText();
}

QTextCursor AccessibleMemo::cursorAt(int position) const
{
    QTextCursor cursor(memo()->document());
    cursor.setPosition(std::clamp(position, 0, characterCount()));
    return cursor;
}

QString AccessibleMemo::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return plainText();
    return QAccessibleWidget::text(t);
}

QAccessible::State AccessibleMemo::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.multiLine = true;
    state.selectableText = true;
    state.editable = !memo()->isReadOnly();
    state.readOnly = memo()->isReadOnly();
    return state;
}

int AccessibleMemo::childCount() const
{
    return 0;
}

QAccessibleInterface *AccessibleMemo::child(int) const
{
    return nullptr;
}

int AccessibleMemo::indexOfChild(const QAccessibleInterface *) const
{
    return -1;
}

void *AccessibleMemo::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

void AccessibleMemo::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    const QTextCursor cursor = memo()->textCursor();
    const bool selected = selectionIndex == 0 && cursor.hasSelection();
    *startOffset = selected ? cursor.selectionStart() : 0;
    *endOffset = selected ? cursor.selectionEnd() : 0;
}

int AccessibleMemo::selectionCount() const
{
    return memo()->textCursor().hasSelection() ? 1 : 0;
}

void AccessibleMemo::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void AccessibleMemo::removeSelection(int selectionIndex)
{
    if (selectionIndex != 0)
        return;
    QTextCursor cursor = memo()->textCursor();
    cursor.clearSelection();
    memo()->setTextCursor(cursor);
}

void AccessibleMemo::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    QTextCursor cursor = cursorAt(startOffset);
    cursor.setPosition(std::clamp(endOffset, 0, characterCount()), QTextCursor::KeepAnchor);
    memo()->setTextCursor(cursor);
}

int AccessibleMemo::cursorPosition() const
{
    return memo()->textCursor().position();
}

void AccessibleMemo::setCursorPosition(int position)
{
    memo()->setTextCursor(cursorAt(position));
}

QString AccessibleMemo::text(int startOffset, int endOffset) const
{
    const QString all = plainText();
    const int start = std::clamp(startOffset, 0, int(all.size()));
    const int end = endOffset < 0 ? int(all.size()) : std::clamp(endOffset, start, int(all.size()));
    return all.mid(start, end - start);
}

int AccessibleMemo::characterCount() const
{
    return int(plainText().size());
}

QRect AccessibleMemo::characterRect(int offset) const
{
    const QString all = plainText();
    if (offset < 0 || offset >= all.size())
        return {};
    const QRect caret = memo()->cursorRect(cursorAt(offset));
    const int width = QFontMetrics(memo()->font()).horizontalAdvance(all.at(offset));
    return QRect(memo()->viewport()->mapToGlobal(caret.topLeft()), QSize(std::max(width, 1), caret.height()));
}

int AccessibleMemo::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = memo()->viewport()->mapFromGlobal(point);
    if (!memo()->viewport()->rect().contains(local))
        return -1;
    return memo()->cursorForPosition(local).position();
}

void AccessibleMemo::scrollToSubstring(int startIndex, int)
{
    // The box never scrolls further than its cursor takes it.
    setCursorPosition(startIndex);
    memo()->ensureCursorVisible();
}

QString AccessibleMemo::attributes(int offset, int *startOffset, int *endOffset) const
{
    // One look for the whole text: no attributes of its own to tell.
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void AccessibleMemo::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void AccessibleMemo::insertText(int offset, const QString &text)
{
    cursorAt(offset).insertText(text);
}

void AccessibleMemo::replaceText(int startOffset, int endOffset, const QString &text)
{
    QTextCursor cursor = cursorAt(startOffset);
    cursor.setPosition(std::clamp(endOffset, 0, characterCount()), QTextCursor::KeepAnchor);
    cursor.insertText(text);
}
