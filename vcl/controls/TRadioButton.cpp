#include "TRadioButton.h"

#include "EventDispatch.h"
#include "PropertyValue.h"

#include <QKeyEvent>
#include <QPixmapCache>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <cmath>

namespace {

// Room around the indicator for the edges of its antialiased circles.
constexpr int indicatorMargin = 2;

// Everything the style's indicator depends on: its state, size and colours.
QString indicatorKey(const QStyleOptionButton &indicator, qreal ratio)
{
    QString key = QStringLiteral("TRadioButton indicator %1 %2 %3 %4 %5")
                      .arg(int(indicator.state))
                      .arg(int(indicator.direction))
                      .arg(indicator.rect.width())
                      .arg(indicator.rect.height())
                      .arg(ratio);
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        key += QLatin1Char(' ') + QString::number(indicator.palette.color(QPalette::ColorRole(role)).rgba(), 16);
    return key;
}

} // namespace

TRadioButton::TRadioButton()
{
    // Filled with its Color, written in its font's colour; the picture covers the whole
    // button, so Qt need not fill it first.
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setParentColor(true);
    // Unlike the platform's options, each one is a tab stop, checked or not, so the
    // keyboard reaches them all.
    TabStop = true;
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::toggled, [this](bool checked) { checkedChanged(checked); });
    updatePalette();
}

void TRadioButton::setVisible(bool visible)
{
    if (visible && m_paletteOutdated)
        updatePalette();
    QRadioButton::setVisible(visible);
    TControl::setVisible(visible);
}

void TRadioButton::setCaption(const QString &caption)
{
    m_caption = caption;
    updateText();
}

void TRadioButton::setChecked(bool checked)
{
    if (checked) {
        QRadioButton::setChecked(true);
        return;
    }
    // A checked button of an exclusive group refuses to be cleared on its own.
    setAutoExclusive(false);
    QRadioButton::setChecked(false);
    setAutoExclusive(true);
}

bool TRadioButton::readProperty(const DfmProperty &property)
{
    using namespace PropertyValue;
    if (property.name == QLatin1String("Caption"))
        setCaption(toString(property));
    else if (property.name == QLatin1String("Checked"))
        setChecked(toBoolean(property));
    else
        return TWinControl::readProperty(property);
    return true;
}

bool TRadioButton::assignEvent(const QString &eventName, const TMethod &method)
{
    if (eventName == QLatin1String("OnClick"))
        return assignMethod(OnClick, method);
    return TComponent::assignEvent(eventName, method);
}

void TRadioButton::keyPressEvent(QKeyEvent *event)
{
    bool forward = true;
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Right:
        break;
    case Qt::Key_Up:
    case Qt::Key_Left:
        forward = false;
        break;
    default:
        QRadioButton::keyPressEvent(event);
        return;
    }
    // As on the desktop, Down and Right go to the next option of the group in creation
    // order, Up and Left to the one before, round at the ends; the option reached takes
    // the focus and is checked.
    if (TRadioButton *reached = nextInGroup(forward)) {
        reached->setFocus(Qt::TabFocusReason);
        if (!reached->Checked())
            reached->click();
    }
}

TRadioButton *TRadioButton::nextInGroup(bool forward) const
{
    std::vector<TRadioButton *> group;
    if (Parent()) {
        for (TControl *control : Parent()->Controls()) {
            auto *option = dynamic_cast<TRadioButton *>(control);
            if (option && (option == this || (option->isVisible() && option->isEnabled())))
                group.push_back(option);
        }
    }
    const auto here = std::find(group.begin(), group.end(), this);
    if (group.size() < 2 || here == group.end())
        return nullptr;
    const std::size_t index = std::size_t(here - group.begin());
    return group[(index + (forward ? 1 : group.size() - 1)) % group.size()];
}

// Drawn as QRadioButton draws itself, on its filled background, once for each look.
void TRadioButton::paintEvent(QPaintEvent *)
{
    const Look current = look();
    // Only the flicker's colours come back: a picture of another state, text or size, such
    // as the one painted before the window was first activated, is not shown again.
    m_pictures.dropIf([&current](const Look &kept) { return !kept.differsOnlyInColours(current); });
    QPainter(this).drawPixmap(0, 0, m_pictures.picture(current, [this](const Look &look) { return drawPicture(look); }));
}

bool TRadioButton::Look::operator==(const Look &other) const
{
    return state == other.state && direction == other.direction && rect == other.rect && text == other.text
        && icon.cacheKey() == other.icon.cacheKey() && iconSize == other.iconSize && features == other.features
        && palette == other.palette && font == other.font && ratio == other.ratio;
}

QStyleOptionButton TRadioButton::Look::option(const QWidget *widget) const
{
    QStyleOptionButton option;
    option.initFrom(widget);
    option.state = state;
    option.direction = direction;
    option.rect = rect;
    option.fontMetrics = QFontMetrics(font);
    option.palette = palette;
    option.text = text;
    option.icon = icon;
    option.iconSize = iconSize;
    option.features = features;
    return option;
}

TRadioButton::Look TRadioButton::look() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return Look{option.state, option.direction, option.rect, option.text, option.icon, option.iconSize,
                option.features, option.palette, font(), devicePixelRatio()};
}

// The style is handed the button only as the widget it draws for; what it draws comes from
// the look.
QPixmap TRadioButton::drawPicture(const Look &look)
{
    const QStyleOptionButton option = look.option(this);
    const qreal ratio = look.ratio;
    QPixmap pixmap(look.rect.size() * ratio);
    // A scale that leaves no whole pixel (QT_SCALE_FACTOR=0.01): nothing to draw on.
    if (pixmap.isNull())
        return pixmap;
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(look.palette.color(backgroundRole()));
    // A painter on a pixmap starts with the application's font, not the button's.
    QStylePainter painter(&pixmap, this);
    painter.setFont(look.font);
    if (ratio != std::floor(ratio)) {
        painter.drawControl(QStyle::CE_RadioButton, option);
        return pixmap;
    }
    // As the style draws CE_RadioButton: indicator, label, focus frame. The style draws the
    // indicator's circles antialiased, which costs as much as the caption; options that
    // look alike share one picture of it.
    QStyleOptionButton part = option;
    part.rect = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
    painter.drawPixmap(part.rect.topLeft() - QPoint(indicatorMargin, indicatorMargin), indicatorPicture(part));
    part.rect = style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
    painter.drawControl(QStyle::CE_RadioButtonLabel, part);
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = style()->subElementRect(QStyle::SE_RadioButtonFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
    return pixmap;
}

QPixmap TRadioButton::indicatorPicture(const QStyleOptionButton &indicator)
{
    const qreal ratio = devicePixelRatio();
    const QString key = indicatorKey(indicator, ratio);
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    const QPoint margin(indicatorMargin, indicatorMargin);
    picture = QPixmap((indicator.rect.size() + QSize(2 * indicatorMargin, 2 * indicatorMargin)) * ratio);
    if (picture.isNull())
        return picture;
    picture.setDevicePixelRatio(ratio);
    picture.fill(indicator.palette.color(backgroundRole()));
    {
        QStylePainter painter(&picture, this);
        QStyleOptionButton placed = indicator;
        placed.rect.moveTopLeft(margin);
        painter.drawPrimitive(QStyle::PE_IndicatorRadioButton, placed);
    }
    QPixmapCache::insert(key, picture);
    return picture;
}

void TRadioButton::colorChanged()
{
    // The flicker changes the colour twenty times a second, and a new palette costs Qt
    // nearly as much as repainting the option: a hidden option takes it when it is shown.
    if (Visible())
        updatePalette();
    else
        m_paletteOutdated = true;
    TWinControl::colorChanged();
}

void TRadioButton::fontChanged()
{
    QRadioButton::setFont(Font().toQFont());
    updatePalette();
    TWinControl::fontChanged();
}

void TRadioButton::bidiModeChanged()
{
    setLayoutDirection(UseRightToLeftAlignment() ? Qt::RightToLeft : Qt::LeftToRight);
    updateText();
}

void TRadioButton::checkedChanged(bool checked)
{
    if (checked && OnClick)
        dispatchEvent([this] { OnClick(this); });
}

void TRadioButton::updatePalette()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colorToQColor(Color()));
    palette.setColor(QPalette::WindowText, colorToQColor(Font().Color));
    setPalette(palette);
    m_paletteOutdated = false;
}

void TRadioButton::updateText()
{
    // Mirrored, the button lays its caption out right to left itself.
    setText(UseRightToLeftAlignment() ? m_caption : textInReadingOrder(m_caption));
}
