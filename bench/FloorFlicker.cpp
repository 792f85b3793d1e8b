// The least a flickering window can cost: a plain widget of the test window's client size
// whose background two 100 ms timers set, red and then maroon 20 ms later, each change
// painted. The CPU benchmark sets the program beside it.
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class FloorWindow : public QWidget
{
public:
    FloorWindow()
    {
        setWindowTitle(QStringLiteral("Floor flicker"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(749, 557);
        m_red.setTimerType(Qt::PreciseTimer);
        m_maroon.setTimerType(Qt::PreciseTimer);
        m_red.setInterval(100);
        m_maroon.setInterval(100);
        connect(&m_red, &QTimer::timeout, this, [this] { setColour(QColor(255, 0, 0)); });
        connect(&m_maroon, &QTimer::timeout, this, [this] { setColour(QColor(128, 0, 0)); });
    }

    void start()
    {
        m_red.start();
        QTimer::singleShot(20, Qt::PreciseTimer, &m_maroon, [this] { m_maroon.start(); });
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter(this).fillRect(event->rect(), m_colour);
    }

private:
    void setColour(const QColor &colour)
    {
        m_colour = colour;
        update();
    }

    QTimer m_red;
    QTimer m_maroon;
    QColor m_colour{128, 0, 0};
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    FloorWindow window;
    window.show();
    window.start();
    return application.exec();
}
