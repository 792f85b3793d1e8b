#pragma once

#include "ButtonKeys.h"
#include "FocusOrder.h"
#include "MouseRouter.h"
#include "TWinControl.h"
#include "VclTypes.h"
#include "WorkAreaFit.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class HintController;
class TGraphicControl;

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

// A form's scroll bar as stored. The form never shows one: its size is fixed, and its
// controls lie inside its client area.
struct TControlScrollBar
{
    TColor Color = clBtnHighlight;
    bool ParentColor = true;
};

// A published field of a form class: reading the layout stores the component of that
// name in it.
struct PublishedField
{
    template<class ComponentClass>
    PublishedField(const char *fieldName, ComponentClass *&field)
        : name(QString::fromLatin1(fieldName))
        , assign([&field](TComponent *component) {
            field = dynamic_cast<ComponentClass *>(component);
            return field != nullptr;
        })
    {
    }

    QString name;
    // Stores the component when it is of the field's class; returns whether it was.
    std::function<bool(TComponent *)> assign;
};

// A published method of a form class: reading the layout binds it to the events that name it.
struct PublishedMethod
{
    template<class FormClass>
    PublishedMethod(const char *methodName, FormClass *form, void (FormClass::*method)(TObject *Sender))
        : name(QString::fromLatin1(methodName))
        , handler(TNotifyEvent(std::bind_front(method, form)))
    {
    }

    template<class FormClass>
    PublishedMethod(const char *methodName, FormClass *form,
                   void (FormClass::*method)(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y))
        : name(QString::fromLatin1(methodName))
        , handler(TMouseEvent(std::bind_front(method, form)))
    {
    }

    QString name;
    TMethod handler;
};

// A top-level window owned by the application window, created hidden. Its bounds are
// the outer top-left corner of the frame on the screen and the client size. It owns its
// components: windowed controls as Qt children, everything else here. It paints its
// painted controls, hands the mouse to its MouseRouter, Tab to its FocusOrder and the keys
// that press a face to its ButtonKeys, shows the painted controls' hints, and fits itself
// into its screen's work area (WorkAreaFit), laid out smaller where it does not fit there.
// Ctrl+Q closes it as its close box does. A painted control that can hold the focus, marked
// TabStop, is a stop of the focus after the windowed controls while it shows.
class TForm : public QWidget, public TWinControl
{
public:
    explicit TForm(QWidget *owner);
    ~TForm() override;

    QWidget *widget() override { return this; }
    // Visible and the widget's visibility are one.
    void setVisible(bool visible) override;
    using TControl::setFont;

    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);

    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }
    void setClientSize(int width, int height);

    TFormBorderStyle BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(TFormBorderStyle borderStyle);

    // Window opacity AlphaBlendValue / 255 while AlphaBlend is true.
    bool AlphaBlend() const { return m_alphaBlend; }
    void setAlphaBlend(bool alphaBlend);
    int AlphaBlendValue() const { return m_alphaBlendValue; }
    void setAlphaBlendValue(int value);

    // The stored reading order; BiDiMode() is the one in effect.
    void setStoredBiDiMode(TBiDiMode mode);
    bool ParentBiDiMode() const { return m_parentBiDiMode; }
    // True takes the application's reading order, which is left to right.
    void setParentBiDiMode(bool parentBiDiMode);
    // Puts the stored reading order in effect where the system writes right to left,
    // left to right elsewhere. The form starts with the system locale's direction.
    void applyBiDiMode(bool systemIsRightToLeft);

    int PixelsPerInch() const { return m_pixelsPerInch; }
    int TextHeight() const { return m_textHeight; }
    bool Scaled() const { return m_scaled; }

    // Adapts the layout, stored for PixelsPerInch and TextHeight, to a screen: the
    // window font's height follows the screen's resolution, and when the text height
    // then measured differs from TextHeight every control and the client size are
    // scaled by measured / TextHeight.
    void scaleToScreen(int pixelsPerInch);
    // As scaleToScreen for the form's screen, unless the client area would then not fit
    // the room: then the layout is scaled by the largest factor that fits. Each time from
    // the layout as stored. Nothing where Scaled is false.
    void fitLayoutInto(const QSize &clientRoom);
    // The height, internal leading included, of "0" in the font.
    static int measureTextHeight(const TFont &font);

    // The layout has been read and its components are not yet told (Loaded): keeps the
    // layout as stored and scales it to the screen unless Scaled is false. Labels that size
    // themselves then measure once, in their final font.
    void finishReading();

    TControlScrollBar VertScrollBar;

    TNotifyEvent OnActivate;

    // Takes a component created for the form, in creation order: a control gets the
    // form as its parent, a windowed one becomes a child widget owned by Qt, anything
    // else is owned here.
    TComponent *InsertComponent(std::unique_ptr<TComponent> component);
    const std::vector<TComponent *> &Components() const { return m_components; }
    // By name, ignoring case; nullptr when there is none.
    TComponent *FindComponent(const QString &name) const;
    // Destroys one component now; afterwards the form holds nothing of it.
    void destroyComponent(TComponent *component);

    // The topmost visible painted control at a client position; nullptr where there is
    // none or a windowed control lies above.
    TControl *controlAt(const QPoint &pos) const;
    // Whether one of the form's painted controls is on screen: visible, and not lying
    // wholly under a visible opaque painted control created after it. False for a control
    // that is not the form's.
    bool isShowing(const TGraphicControl *control) const;
    // The control that holds the mouse capture: a painted control, the form itself
    // (a left press elsewhere on the form), or nullptr.
    TControl *captureControl() const { return m_mouse.captureControl(); }

    FocusOrder &focusOrder() { return m_focusOrder; }
    const FocusOrder &focusOrder() const { return m_focusOrder; }
    // The painted control that holds the focus, while the window has it; or nullptr.
    TGraphicControl *focusedPaintedControl() const;
    const HintController &hints() const { return *m_hints; }

    // The form class's published fields and handlers, looked up by the layout's names.
    virtual std::vector<PublishedField> publishedFields();
    virtual std::vector<PublishedMethod> publishedMethods();

    bool readProperty(const DfmProperty &property) override;
    // OnActivate.
    bool assignEvent(const QString &eventName, const TMethod &method) override;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;

    void boundsChanged() override;
    void visibleChanged() override;
    void colorChanged() override;
    void fontChanged() override;
    void bidiModeChanged() override;

private:
    // The layout as read, before any scaling.
    struct StoredControl
    {
        TControl *control;
        QRect bounds;
        int fontHeight;
    };
    struct StoredLayout
    {
        QSize clientSize;
        int fontHeight = 0;
        int pixelsPerInch = 96;
        int textHeight = 12;
        std::vector<StoredControl> controls;
    };

    WorkAreaFit::Scale describedScale(int pixelsPerInch) const;
    void layOut(int pixelsPerInch, WorkAreaFit::Scale scale);
    static void layOutControl(const StoredControl &stored, WorkAreaFit::Scale scale);
    void firstActivation();
    void paintAfterQueuedEvents();
    void updateWindowFlags();
    void showOpacityAgain();
    void updateOpacity();
    void updateTitle();

    QString m_caption;
    TFormBorderStyle m_borderStyle = TFormBorderStyle::bsSizeable;
    bool m_alphaBlend = false;
    int m_alphaBlendValue = 255;
    TBiDiMode m_storedBiDiMode = TBiDiMode::bdLeftToRight;
    bool m_parentBiDiMode = true;
    bool m_systemIsRightToLeft = false;
    int m_pixelsPerInch = 96;
    int m_textHeight = 12;
    bool m_scaled = true;
    // Once the layout is read.
    std::optional<StoredLayout> m_stored;
    WorkAreaFit::Scale m_scale;
    bool m_activated = false;
    bool m_opacityShown = false;
    bool m_keyboardUsed = false;

    std::vector<TComponent *> m_components;
    std::vector<std::unique_ptr<TComponent>> m_owned;
    MouseRouter m_mouse;
    FocusOrder m_focusOrder;
    ButtonKeys m_keys;
    WorkAreaFit m_workAreaFit;
    std::unique_ptr<HintController> m_hints;
};
