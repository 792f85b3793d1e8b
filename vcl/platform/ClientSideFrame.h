#pragma once

#include <QWidget>

// A tool window's frame drawn by the program, where the platform's own does not fit: on
// Wayland Qt draws the title bars, with minimise and maximise buttons that a fixed-size window
// cannot honour. The form goes inside, below a title bar with its caption and a close box;
// dragging the title bar moves the window. Wayland has no window opacity, so the frame paints
// the form, title bar included, with the form's.
class ClientSideFrame : public QWidget
{
public:
    // Takes the form, a hidden top-level, as its child; the frame is owned by the form's owner.
    explicit ClientSideFrame(QWidget *form);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    int titleHeight() const;
    QRect closeBox() const;

    QWidget *m_form;
    qreal m_opacity;
    bool m_closeBoxPressed = false;
};
