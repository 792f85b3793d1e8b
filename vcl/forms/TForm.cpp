#include "TForm.h"

#include "EventDispatch.h"
#include "HintController.h"
#include "PropertyValue.h"
#include "TGraphicControl.h"
#include "WindowSystem.h"

#include <QGuiApplication>
#include <QFontMetrics>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QPen>
#include <QWindow>

#include <algorithm>
#include <utility>

TForm::TForm(QWidget *owner)
    : QWidget(owner, Qt::Window)
    , m_systemIsRightToLeft(QLocale::system().textDirection() == Qt::RightToLeft)
    , m_mouse(*this, [this](const QPoint &pos) { return controlAt(pos); })
    , m_focusOrder(*this)
    , m_keys(*this, m_focusOrder, m_mouse, [this](const TGraphicControl &control) { return isShowing(&control); })
    , m_workAreaFit(*this, [this](const QSize &clientRoom) { fitLayoutInto(clientRoom); })
    , m_hints(std::make_unique<HintController>(this))
{
    TControl::setVisible(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    m_focusOrder.setPaintedStops([this](const TGraphicControl &control) {
        return control.TabStop && control.acceptsFocus() && isShowing(&control);
    });
    updateWindowFlags();
    // The desktops' key to quit closes the window as its close box does: Ctrl+Q itself, as
    // the help says, not the platform theme's Quit, which some themes leave empty. As a
    // shortcut it comes before the focused control, which has no use for it, and it is
    // matched on the keyboard's Latin layout where the one in use writes Cyrillic.
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this, this, &QWidget::close);
}

TForm::~TForm()
{
    // Painted controls and timers go first; Qt then deletes the windowed children.
    m_mouse.forget(m_mouse.captureControl());
    m_components.clear();
    m_owned.clear();
}

void TForm::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    TControl::setVisible(visible);
}

void TForm::setCaption(const QString &caption)
{
    m_caption = caption;
    updateTitle();
}

void TForm::setClientSize(int width, int height)
{
    SetBounds(Left(), Top(), width, height);
}

void TForm::setBorderStyle(TFormBorderStyle borderStyle)
{
    if (borderStyle == m_borderStyle)
        return;
    m_borderStyle = borderStyle;
    updateWindowFlags();
    boundsChanged();
}

void TForm::setAlphaBlend(bool alphaBlend)
{
    m_alphaBlend = alphaBlend;
    updateOpacity();
}

void TForm::setAlphaBlendValue(int value)
{
    m_alphaBlendValue = std::clamp(value, 0, 255);
    updateOpacity();
}

void TForm::setStoredBiDiMode(TBiDiMode mode)
{
    m_storedBiDiMode = mode;
    m_parentBiDiMode = false;
    applyBiDiMode(m_systemIsRightToLeft);
}

void TForm::setParentBiDiMode(bool parentBiDiMode)
{
    m_parentBiDiMode = parentBiDiMode;
    if (parentBiDiMode)
        m_storedBiDiMode = TBiDiMode::bdLeftToRight;
    applyBiDiMode(m_systemIsRightToLeft);
}

void TForm::applyBiDiMode(bool systemIsRightToLeft)
{
    m_systemIsRightToLeft = systemIsRightToLeft;
    setBiDiMode(systemIsRightToLeft ? m_storedBiDiMode : TBiDiMode::bdLeftToRight);
}

void TForm::scaleToScreen(int pixelsPerInch)
{
    const WorkAreaFit::Scale described = describedScale(pixelsPerInch);
    layOut(pixelsPerInch, described);
    m_textHeight = described.multiplier;
}

void TForm::fitLayoutInto(const QSize &clientRoom)
{
    if (!m_scaled || !m_stored)
        return;
    const int pixelsPerInch = qRound(screen()->logicalDotsPerInchY());
    layOut(pixelsPerInch, WorkAreaFit::fittingScale(describedScale(pixelsPerInch), m_stored->clientSize, clientRoom));
}

WorkAreaFit::Scale TForm::describedScale(int pixelsPerInch) const
{
    TFont font = Font();
    font.Height = scaleValue(m_stored->fontHeight, pixelsPerInch, m_stored->pixelsPerInch);
    return {measureTextHeight(font), m_stored->textHeight};
}

void TForm::layOut(int pixelsPerInch, WorkAreaFit::Scale scale)
{
    if (pixelsPerInch == m_pixelsPerInch && scale == m_scale)
        return;
    TFont font = Font();
    font.Height = scaleValue(m_stored->fontHeight, pixelsPerInch, m_stored->pixelsPerInch);
    setFont(font);
    m_pixelsPerInch = pixelsPerInch;
    for (const StoredControl &stored : m_stored->controls)
        layOutControl(stored, scale);
    // Where the window is: the place it was given may be one the user has moved it from.
    SetBounds(x(), y(), scaleValue(m_stored->clientSize.width(), scale.multiplier, scale.divider),
              scaleValue(m_stored->clientSize.height(), scale.multiplier, scale.divider));
    m_scale = scale;
}

void TForm::layOutControl(const StoredControl &stored, WorkAreaFit::Scale scale)
{
    // Every time from the stored numbers, so that rounding never adds up.
    TControl &control = *stored.control;
    control.SetBounds(stored.bounds.x(), stored.bounds.y(), stored.bounds.width(), stored.bounds.height());
    if (!control.ParentFont()) {
        TFont controlFont = control.Font();
        controlFont.Height = stored.fontHeight;
        control.setFont(controlFont);
    }
    control.ScaleBy(scale.multiplier, scale.divider);
}

int TForm::measureTextHeight(const TFont &font)
{
    // Every character of a font has its full height, "0" included.
    return QFontMetrics(font.toQFont()).height();
}

void TForm::finishReading()
{
    m_stored = StoredLayout{QSize(ClientWidth(), ClientHeight()), Font().Height, m_pixelsPerInch, m_textHeight, {}};
    for (TControl *control : Controls())
        m_stored->controls.push_back({control, control->BoundsRect(), control->Font().Height});
    if (m_scaled)
        scaleToScreen(qRound(screen()->logicalDotsPerInchY()));
}

TComponent *TForm::InsertComponent(std::unique_ptr<TComponent> component)
{
    TComponent *inserted = component.get();
    m_components.push_back(inserted);
    TControl *control = inserted->asControl();
    if (TWinControl *windowed = control ? control->asWindowed() : nullptr) {
        // Reparenting may hide the widget; the control's own state says what it shows.
        const bool visible = windowed->Visible();
        QWidget *widget = windowed->widget();
        widget->setParent(this);
        widget->installEventFilter(this);
        component.release();
        InsertControl(windowed);
        widget->setGeometry(windowed->BoundsRect());
        widget->setVisible(visible);
        return inserted;
    }
    m_owned.push_back(std::move(component));
    if (control)
        InsertControl(control);
    return inserted;
}

TComponent *TForm::FindComponent(const QString &name) const
{
    const auto found = std::find_if(m_components.begin(), m_components.end(), [&name](const TComponent *component) {
        return component->Name.compare(name, Qt::CaseInsensitive) == 0;
    });
    return found == m_components.end() ? nullptr : *found;
}

void TForm::destroyComponent(TComponent *component)
{
    const auto found = std::find(m_components.begin(), m_components.end(), component);
    if (found == m_components.end())
        return;
    m_components.erase(found);
    if (TControl *control = component->asControl()) {
        if (m_stored)
            std::erase_if(m_stored->controls, [control](const StoredControl &stored) { return stored.control == control; });
        m_mouse.forget(control);
        m_keys.forget(control);
        m_hints->cancel();
        RemoveControl(control);
        if (TGraphicControl *graphic = control->asPainted())
            graphic->Invalidate();
        if (TWinControl *windowed = control->asWindowed()) {
            delete windowed->widget();
            return;
        }
    }
    m_owned.erase(std::find_if(m_owned.begin(), m_owned.end(),
                               [component](const std::unique_ptr<TComponent> &owned) { return owned.get() == component; }));
}

TControl *TForm::controlAt(const QPoint &pos) const
{
    if (childAt(pos))
        return nullptr;
    const std::vector<TControl *> &controls = Controls();
    const auto found = std::find_if(controls.rbegin(), controls.rend(), [&pos](const TControl *control) {
        return control->asPainted() && control->Visible() && control->BoundsRect().contains(pos);
    });
    return found == controls.rend() ? nullptr : *found;
}

bool TForm::isShowing(const TGraphicControl *control) const
{
    const std::vector<TControl *> &controls = Controls();
    const bool ours = std::find(controls.begin(), controls.end(), control) != controls.end();
    return ours && control->Visible() && !control->isCovered();
}

std::vector<PublishedField> TForm::publishedFields()
{
    return {};
}

std::vector<PublishedMethod> TForm::publishedMethods()
{
    return {};
}

bool TForm::readProperty(const DfmProperty &property)
{
    using namespace PropertyValue;
    const QString &name = property.name;
    if (name == QLatin1String("Width") || name == QLatin1String("Height"))
        return false; // a form stores its client size
    if (name == QLatin1String("ClientWidth"))
        setClientSize(toInteger(property), ClientHeight());
    else if (name == QLatin1String("ClientHeight"))
        setClientSize(ClientWidth(), toInteger(property));
    else if (name == QLatin1String("Caption"))
        setCaption(toString(property));
    else if (name == QLatin1String("BorderStyle"))
        setBorderStyle(TFormBorderStyle(toEnum(property, {QStringLiteral("bsNone"), QStringLiteral("bsSingle"),
                                                          QStringLiteral("bsSizeable"), QStringLiteral("bsDialog"),
                                                          QStringLiteral("bsToolWindow"), QStringLiteral("bsSizeToolWin")})));
    else if (name == QLatin1String("AlphaBlend"))
        setAlphaBlend(toBoolean(property));
    else if (name == QLatin1String("AlphaBlendValue"))
        setAlphaBlendValue(toInteger(property));
    else if (name == QLatin1String("BiDiMode"))
        setStoredBiDiMode(TBiDiMode(toEnum(property, {QStringLiteral("bdLeftToRight"), QStringLiteral("bdRightToLeft"),
                                                      QStringLiteral("bdRightToLeftNoAlign"),
                                                      QStringLiteral("bdRightToLeftReadingOnly")})));
    else if (name == QLatin1String("ParentBiDiMode"))
        setParentBiDiMode(toBoolean(property));
    else if (name == QLatin1String("VertScrollBar.Color"))
        VertScrollBar.Color = toColor(property);
    else if (name == QLatin1String("VertScrollBar.ParentColor"))
        VertScrollBar.ParentColor = toBoolean(property);
    else if (name == QLatin1String("PixelsPerInch"))
        m_pixelsPerInch = toInteger(property);
    else if (name == QLatin1String("TextHeight"))
        m_textHeight = toInteger(property);
    else if (name == QLatin1String("Scaled"))
        m_scaled = toBoolean(property);
    else
        return TWinControl::readProperty(property);
    return true;
}

bool TForm::assignEvent(const QString &eventName, const TMethod &method)
{
    if (eventName == QLatin1String("OnActivate"))
        return assignMethod(OnActivate, method);
    return TComponent::assignEvent(eventName, method);
}

bool TForm::event(QEvent *event)
{
    // Tab comes here without reaching keyPressEvent.
    if (event->type() == QEvent::KeyPress)
        m_keyboardUsed = true;
    const bool result = QWidget::event(event);
    switch (event->type()) {
    case QEvent::WindowActivate:
        if (!m_activated)
            firstActivation();
        break;
    case QEvent::WindowDeactivate:
        m_hints->cancel();
        m_mouse.cancelMode();
        m_keys.cancel();
        break;
    case QEvent::UngrabMouse:
        m_mouse.cancelMode();
        break;
    case QEvent::Enter: {
        // The pointer may come to rest here without moving on after it entered.
        const auto *enter = static_cast<const QEnterEvent *>(event);
        m_hints->mouseMoved(controlAt(enter->position().toPoint()), enter->globalPosition().toPoint());
        break;
    }
    case QEvent::Leave:
        m_hints->cancel();
        break;
    default:
        break;
    }
    return result;
}

void TForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous() || !isWindow())
        return;
    m_workAreaFit.windowShown();
    if (!m_activated && windowHandle())
        windowHandle()->installEventFilter(this);
}

void TForm::paintAfterQueuedEvents()
{
    // The window system queues the activation that comes with a window's first expose behind
    // it. Painting at the expose would put up the designed texts that the activation handler
    // replaces at once: they would flash, and the whole window would be painted twice. So
    // the form paints once the events queued with the expose are handled.
    windowHandle()->removeEventFilter(this);
    if (m_activated)
        return;
    setUpdatesEnabled(false);
    QMetaObject::invokeMethod(
        this,
        [this] {
            setUpdatesEnabled(true);
            repaint();
        },
        Qt::QueuedConnection);
}

bool TForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle()) {
        if (event->type() == QEvent::Expose)
            paintAfterQueuedEvents();
        return false;
    }
    // The hint goes as soon as the windowed controls see the mouse or a key.
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
        m_hints->cancel();
        break;
    case QEvent::KeyPress:
        m_hints->cancel();
        m_keyboardUsed = true;
        if (TWinControl *control = windowedChildHolding(qobject_cast<const QWidget *>(watched));
            control && m_keys.windowedKeyDown(*static_cast<QKeyEvent *>(event), *control))
            return true;
        break;
    case QEvent::KeyRelease:
        // The release of the key that pressed the default button may still be addressed to
        // the control it was pressed in: a screen reader's key listener holds keys back
        // and hands them on later.
        if (m_keys.keyUp(*static_cast<QKeyEvent *>(event)))
            return true;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

TGraphicControl *TForm::focusedPaintedControl() const
{
    TControl *focused = hasFocus() ? m_focusOrder.current() : nullptr;
    return focused ? focused->asPainted() : nullptr;
}

void TForm::paintEvent(QPaintEvent *event)
{
    if (!m_opacityShown) {
        m_opacityShown = true;
        showOpacityAgain();
    }
    QPainter painter(this);
    TGraphicControl::paintChildren(painter, *this, event->region());
    // The focused painted control shows a focus ring inside its frame, white within black,
    // which stands out on a picture of any colour. As on the platform, focus cues show
    // once the keyboard is used in the window: until then a mouse user sees none.
    TGraphicControl *focused = m_keyboardUsed ? focusedPaintedControl() : nullptr;
    if (focused && isShowing(focused)) {
        const QRect ring = focused->BoundsRect().adjusted(3, 3, -4, -4);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(ring);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(ring.adjusted(1, 1, -1, -1));
    }
}

void TForm::mousePressEvent(QMouseEvent *event)
{
    m_hints->cancel();
    m_mouse.pressed(*event, false);
}

void TForm::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_hints->cancel();
    m_mouse.pressed(*event, true);
}

void TForm::mouseMoveEvent(QMouseEvent *event)
{
    m_hints->mouseMoved(controlAt(event->position().toPoint()), event->globalPosition().toPoint());
    m_mouse.moved(*event);
}

void TForm::mouseReleaseEvent(QMouseEvent *event)
{
    m_hints->cancel();
    m_mouse.released(*event);
}

void TForm::wheelEvent(QWheelEvent *event)
{
    m_hints->cancel();
    QWidget::wheelEvent(event);
}

void TForm::keyPressEvent(QKeyEvent *event)
{
    m_hints->cancel();
    if (m_keys.keyDown(*event, focusedPaintedControl()))
        return;
    QWidget::keyPressEvent(event);
}

void TForm::keyReleaseEvent(QKeyEvent *event)
{
    if (!m_keys.keyUp(*event))
        QWidget::keyReleaseEvent(event);
}

void TForm::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void TForm::focusOutEvent(QFocusEvent *event)
{
    m_keys.cancel();
    QWidget::focusOutEvent(event);
    update();
}

void TForm::firstActivation()
{
    m_activated = true;
    if (TControl *first = m_focusOrder.next(nullptr, true))
        m_focusOrder.focus(first, Qt::ActiveWindowFocusReason);
    if (OnActivate)
        dispatchEvent([this] { OnActivate(this); });
}

bool TForm::focusNextPrevChild(bool next)
{
    // Tab takes the focus from whatever a key holds, also to another painted control.
    m_keys.cancel();
    m_focusOrder.advance(next);
    return true;
}

void TForm::boundsChanged()
{
    move(Left(), Top());
    const bool sizeable = m_borderStyle == TFormBorderStyle::bsSizeable || m_borderStyle == TFormBorderStyle::bsSizeToolWin;
    if (!platformTakesSizeHints()) {
        resize(Width(), Height());
    } else if (sizeable) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(Width(), Height());
    } else {
        setFixedSize(Width(), Height());
    }
}

void TForm::visibleChanged()
{
    QWidget::setVisible(Visible());
}

void TForm::colorChanged()
{
    // As with the platform's child windows, a windowed control that keeps its own colour
    // is not repainted for the form's; those that follow it repaint themselves.
    QRegion changed(0, 0, width(), height());
    for (TControl *control : Controls()) {
        if (const TWinControl *windowed = control->asWindowed(); windowed && windowed->Visible() && !windowed->ParentColor())
            changed -= windowed->BoundsRect();
    }
    update(changed);
    TWinControl::colorChanged();
}

void TForm::fontChanged()
{
    QWidget::setFont(Font().toQFont());
    TWinControl::fontChanged();
}

void TForm::bidiModeChanged()
{
    updateTitle();
    update();
    for (TControl *control : Controls())
        control->setBiDiMode(BiDiMode());
}

void TForm::updateWindowFlags()
{
    Qt::WindowFlags flags;
    switch (m_borderStyle) {
    case TFormBorderStyle::bsNone:
        flags = Qt::Window | Qt::FramelessWindowHint;
        break;
    case TFormBorderStyle::bsSingle:
    case TFormBorderStyle::bsSizeable:
        flags = Qt::Window;
        break;
    case TFormBorderStyle::bsDialog:
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
    case TFormBorderStyle::bsToolWindow:
    case TFormBorderStyle::bsSizeToolWin:
        // A title and a close box, nothing else.
        flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
    }
    setWindowFlags(flags);
}

void TForm::updateOpacity()
{
    setWindowOpacity(m_alphaBlend ? m_alphaBlendValue / 255.0 : 1.0);
}

void TForm::showOpacityAgain()
{
    // GNOME Shell reads an X window's opacity as it takes the window on, before Xwayland has
    // given the window its surface, and leaves that surface opaque. Written again once the
    // window shows (it paints only once shown), the opacity holds.
    if (!m_alphaBlend || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    setWindowOpacity(1.0);
    updateOpacity();
}

void TForm::updateTitle()
{
    setWindowTitle(textInReadingOrder(m_caption));
}
