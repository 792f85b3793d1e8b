#include "TMemo.h"

#include "PropertyValue.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QWindow>

#include <algorithm>

TMemo::TMemo()
{
    TabStop = true;
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    document()->setDocumentMargin(1);
    // Without a history of its own the document frees what it no longer shows.
    document()->setUndoRedoEnabled(false);
    setColor(clWindow);
    updateTextOption();
    keepShapedText(0, 0);
    // The document reports the range of a change first and then that it changed; only once
    // the change is complete may the excess be removed.
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int charsRemoved, int charsAdded) {
                keepShapedText(position, charsAdded);
                noteChange(position, charsRemoved, charsAdded);
            });
    connect(document(), &QTextDocument::contentsChanged, this, [this] { changed(); });
}

void TMemo::setVisible(bool visible)
{
    QTextEdit::setVisible(visible);
    TControl::setVisible(visible);
}

QStringList TMemo::Lines() const
{
    return toPlainText().split(QLatin1Char('\n'));
}

void TMemo::setLines(const QStringList &lines)
{
    setPlainTextByProgram(lines.join(QLatin1Char('\n')));
}

QString TMemo::Text() const
{
    return toPlainText();
}

void TMemo::setText(const QString &text)
{
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setPlainTextByProgram(plain);
}

void TMemo::setPlainTextByProgram(const QString &text)
{
    m_settingText = true;
    setPlainText(text);
    m_settingText = false;
    ClearUndo();
}

void TMemo::ClearUndo()
{
    m_undoText = QString();
    m_canUndo = false;
    m_typingEnd = -1;
}

void TMemo::Undo()
{
    if (!m_canUndo)
        return;
    // Only the part that differs is replaced, so that the rest keeps its layout.
    const QString &current = m_shownText;
    const QString target = m_undoText;
    const auto prefix = std::mismatch(current.begin(), current.end(), target.begin(), target.end());
    const int start = int(prefix.first - current.begin());
    const auto suffix = std::mismatch(current.rbegin(), current.rend() - start, target.rbegin(), target.rend() - start);
    const int currentEnd = int(current.rend() - suffix.first);
    const int targetEnd = int(target.rend() - suffix.second);
    QTextCursor cursor(document());
    cursor.setPosition(start);
    cursor.setPosition(currentEnd, QTextCursor::KeepAnchor);
    m_typingEnd = -1;
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    cursor.insertFragment(QTextDocumentFragment::fromPlainText(target.mid(start, targetEnd - start)));
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void TMemo::setAlignment(TAlignment alignment)
{
    m_alignment = alignment;
    updateTextOption();
}

bool TMemo::readProperty(const DfmProperty &property)
{
    using namespace PropertyValue;
    if (property.name == QLatin1String("Lines.Strings"))
        setLines(toStringList(property));
    else if (property.name == QLatin1String("Alignment"))
        setAlignment(TAlignment(toEnum(property, {QStringLiteral("taLeftJustify"), QStringLiteral("taRightJustify"),
                                                  QStringLiteral("taCenter")})));
    else
        return TWinControl::readProperty(property);
    return true;
}

bool TMemo::assignEvent(const QString &eventName, const TMethod &method)
{
    return TComponent::assignEvent(eventName, method);
}

namespace {

bool hasSomethingToPaste(const QMimeData *source)
{
    return source && !source->formats().isEmpty();
}

} // namespace

bool TMemo::canInsertFromMimeData(const QMimeData *source) const
{
    return hasSomethingToPaste(source) && QTextEdit::canInsertFromMimeData(source);
}

void TMemo::insertFromMimeData(const QMimeData *source)
{
    if (!hasSomethingToPaste(source))
        return;
    // A paste or drop takes only what fits: laying out text only to cut it again makes a
    // flood of pastes into a full box slow.
    const QTextCursor cursor = textCursor();
    int room = MaxLength - textLength() + (cursor.selectionEnd() - cursor.selectionStart());
    const QString text = source->text();
    if (text.size() <= room) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    if (room > 0 && text.at(room - 1).isHighSurrogate())
        --room;
    if (room <= 0)
        return;
    QMimeData fitting;
    fitting.setText(text.left(room));
    QTextEdit::insertFromMimeData(&fitting);
}

void TMemo::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Undo)) {
        Undo();
        return;
    }
    // A paste or cut from the keyboard is a change of its own, not part of the typing.
    m_typing = !event->matches(QKeySequence::Paste) && !event->matches(QKeySequence::Cut);
    QTextEdit::keyPressEvent(event);
    m_typing = false;
}

void TMemo::resizeEvent(QResizeEvent *event)
{
    // Laying the document out for its width is the dearest part of showing the window (the
    // box's font is loaded then). Before the window is on screen it would hold back the
    // window's map; it waits for the event loop, which runs while the window manager takes
    // the window.
    if (m_layoutWaiting)
        return;
    const QWindow *window = this->window()->windowHandle();
    if (!window || window->isExposed()) {
        QTextEdit::resizeEvent(event);
        return;
    }
    m_layoutWaiting = true;
    QMetaObject::invokeMethod(this, [this] { layOutForWidth(); }, Qt::QueuedConnection);
}

void TMemo::layOutForWidth()
{
    m_layoutWaiting = false;
    // Resized from no size, the text edit lays the document out for the width it has now.
    QResizeEvent resized(size(), QSize(-1, -1));
    QTextEdit::resizeEvent(&resized);
}

void TMemo::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu's Undo is the box's own; the document has nothing to redo.
    QMenu *menu = createStandardContextMenu(event->pos());
    if (QAction *documentUndo = menu->findChild<QAction *>(QStringLiteral("edit-undo"))) {
        auto *undo = new QAction(documentUndo->icon(), documentUndo->text(), menu);
        undo->setObjectName(documentUndo->objectName());
        undo->setEnabled(m_canUndo);
        connect(undo, &QAction::triggered, this, [this] { Undo(); });
        menu->insertAction(documentUndo, undo);
        delete documentUndo;
    }
    delete menu->findChild<QAction *>(QStringLiteral("edit-redo"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TMemo::noteChange(int position, int charsRemoved, int charsAdded)
{
    m_changeEnd = position + charsAdded;
    if (m_cutting || m_settingText)
        return;
    // A run of typing, deleting included, is one change to undo.
    const bool typingOn = m_typing && m_typingEnd >= 0
        && ((charsRemoved == 0 && position == m_typingEnd) || (charsAdded == 0 && position + charsRemoved == m_typingEnd));
    if (!typingOn) {
        m_undoText = m_shownText;
        m_canUndo = true;
    }
    m_typingEnd = m_typing ? position + charsAdded : -1;
}

void TMemo::keepShapedText(int position, int charsAdded)
{
    // A box holds a few lines. Unless their layouts keep the shaped text, every paint shapes
    // it again, and the caret's blink shapes its line twice.
    const QTextDocument *text = document();
    int last = text->findBlock(position + charsAdded).blockNumber();
    // A change that replaced everything ends past the last block.
    if (last < 0)
        last = text->blockCount() - 1;
    for (int number = text->findBlock(position).blockNumber(); number <= last; ++number)
        text->findBlockByNumber(number).layout()->setCacheEnabled(true);
}

void TMemo::changed()
{
    if (m_cutting)
        return;
    cutToMaxLength();
    m_shownText = document()->toRawText();
    if (m_typingEnd > m_shownText.size())
        m_typingEnd = int(m_shownText.size());
}

int TMemo::textLength() const
{
    // The document ends in a paragraph separator of its own, after the last place a cursor
    // can stand.
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    return end.position();
}

void TMemo::cutToMaxLength()
{
    const int length = textLength();
    const int excess = length - MaxLength;
    if (excess <= 0)
        return;
    // A change that replaced everything counts that separator among what came in.
    const int end = std::min(m_changeEnd, length);
    int start = std::max(end - excess, 0);
    // A character outside the basic plane is cut whole.
    if (start > 0 && document()->characterAt(start - 1).isHighSurrogate())
        --start;
    QTextCursor cut(document());
    cut.setPosition(start);
    cut.setPosition(end, QTextCursor::KeepAnchor);
    m_cutting = true;
    cut.removeSelectedText();
    m_cutting = false;
}

void TMemo::colorChanged()
{
    updatePalette();
    TWinControl::colorChanged();
}

void TMemo::fontChanged()
{
    QTextEdit::setFont(Font().toQFont());
    updatePalette();
    TWinControl::fontChanged();
}

void TMemo::bidiModeChanged()
{
    updateTextOption();
}

void TMemo::updatePalette()
{
    const QColor base = colorToQColor(Color());
    const QColor text = colorToQColor(Font().Color);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Text, text);
    // Without the focus the selection looks like the rest of the text.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, base);
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, text);
    setPalette(palette);
}

void TMemo::updateTextOption()
{
    Qt::Alignment alignment;
    switch (m_alignment) {
    case TAlignment::taLeftJustify: alignment = Qt::AlignLeft; break;
    case TAlignment::taRightJustify: alignment = Qt::AlignRight; break;
    case TAlignment::taCenter: alignment = Qt::AlignHCenter; break;
    }
    // The reading order alone turns left and right round only in the mirrored mode.
    if (!UseRightToLeftAlignment())
        alignment |= Qt::AlignAbsolute;
    // The document's default applies to every line, including those typed later.
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(alignment);
    option.setTextDirection(UseRightToLeftReading() ? Qt::RightToLeft : Qt::LeftToRight);
    document()->setDefaultTextOption(option);
}
