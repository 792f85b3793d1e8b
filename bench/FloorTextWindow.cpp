// The floor with text: the plain window of FloorWindow.cpp with one line of Cyrillic text in
// Qt's default font. It pays what any Qt window with text pays (fontconfig, one font, the
// shaping of a line), so beside it the program's ratio shows what it adds beyond that.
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
    // Away from the centre and the corners, where the measurement looks for the background.
    QLabel line(QStringLiteral("Тест: маньяк ли ты?"), &window);
    line.move(40, 60);
    window.show();
    return application.exec();
}
