// The floor for start-up time and memory: the least a Qt program does to put a window of
// the test window's client size on screen, in its background colour and nothing else.
// Built a second time with FLOOR_WITH_TEXT, it also shows one line of Cyrillic text in Qt's
// default font: it pays what any Qt window with text pays (fontconfig, one font, the shaping
// of a line), so beside it the program's ratio shows what it adds beyond that.
#include <QApplication>
#include <QLabel>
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
#ifdef FLOOR_WITH_TEXT
    // Away from the centre and the corners, where the measurement looks for the background.
    QLabel line(QStringLiteral("Тест: маньяк ли ты?"), &window);
    line.move(40, 60);
#endif
    window.show();
    return application.exec();
}
