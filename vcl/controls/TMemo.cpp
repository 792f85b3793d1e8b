#include "TMemo.h"

#include "PropertyValue.h"

#include <QMimeData>
#include <QTextCursor>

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
    // No edit history: for undo the document keeps every character that ever came in, the
    // cut and replaced ones too, so a flood of pastes into a full box would grow it without
    // end. Without a history the document frees what it no longer shows.
    document()->setUndoRedoEnabled(false);
    setColor(clWindow);
    updateTextOption();
    // The document reports the range of a change first and then that it changed; only once
    // the change is complete may the excess be removed.
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int charsAdded) { noteChange(position, charsAdded); });
    connect(document(), &QTextDocument::contentsChanged, this, [this] { cutToMaxLength(); });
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
    setPlainText(lines.join(QLatin1Char('\n')));
}

QString TMemo::Text() const
{
    return toPlainText();
}

void TMemo::setText(const QString &text)
{
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setPlainText(plain);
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

void TMemo::noteChange(int position, int charsAdded)
{
    m_changeEnd = position + charsAdded;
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
    cut.removeSelectedText();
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
