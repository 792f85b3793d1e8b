// The bare window, a second floor for start-up time and memory: the least a Qt program does
// to put a window of the test window's client size on screen, in its background colour and
// nothing else, not even text.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Floor window"));
    window.setFixedSize(749, 557);
    window.move(200, 129);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(128, 0, 0));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.show();
    return application.exec();
}
