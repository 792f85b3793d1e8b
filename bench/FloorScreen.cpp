// The floor for start-up, memory and the flicker: the least a Qt program does to show the
// test window's first screen. The same window (client size scaled by the same text height,
// a tool window with a close box only, 235/255 opaque, maroon, at (200, 129)) with question
// 1's texts painted by QPainter in the layout's fonts, pixel sizes and weights, its two
// boxes' colours and the two face pictures where the layout puts them. Nothing of it is a
// control: no text editing, no focus, no accessibility, no hints.
// With --flicker, two 100 ms timers turn it red and, 20 ms later, maroon, as the program's
// flicker does, and each change repaints what the program repaints: all but the two boxes.
#include "RussianQuestionnaire.h"
#include "SessionBus.h"
#include "StoredLayout.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace {

// The layout stores its places for a window font whose text height is 12.
constexpr int storedTextHeight = 12;

struct Text
{
    QRect bounds; // as stored, before scaling
    QString text;
    QString family;
    int pixelSize; // as stored, before scaling
    bool bold;
    int flags; // of QPainter::drawText
};

const QString zombie = QStringLiteral("DS Zombie Cyr");
const QString arial = QStringLiteral("Arial");
constexpr QRect questionBox = StoredLayout::Memo1;
constexpr QRect numberBox = StoredLayout::Memo2;
constexpr QRect faces = StoredLayout::SpeedButton2;
constexpr QRect options[] = {StoredLayout::rb1, StoredLayout::rb2, StoredLayout::rb3, StoredLayout::rb4,
                             StoredLayout::rb5};
// A radio button's text begins beside its indicator.
constexpr int optionTextIndent = 19;

QString utf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::vector<Text> firstScreenTexts()
{
    const Questionnaire &questionnaire = russianQuestionnaire();
    const Question &question = questionnaire.question(1);
    std::vector<Text> texts{
        {numberBox.adjusted(3, 3, -3, -3), utf8(questionnaire.texts.questionNoPrefix + "1"), zombie, 21, false, Qt::AlignHCenter},
        {questionBox.adjusted(3, 3, -3, -3), utf8(question.text), zombie, 19, false, Qt::AlignHCenter | Qt::TextWordWrap},
        {StoredLayout::Label1, QStringLiteral(" www.example.com/maniac"), arial, 16, true, Qt::AlignLeft},
        {StoredLayout::Label2, QStringLiteral(" www.example.net/homepage"), arial, 16, true, Qt::AlignLeft},
    };
    for (std::size_t row = 0; row < question.options.size(); ++row) {
        texts.push_back({options[row].adjusted(optionTextIndent, 0, 0, 0), utf8(question.options[row].caption), arial,
                         17, true, Qt::AlignLeft});
    }
    return texts;
}

QImage readFace(const QString &resource)
{
    // BMP is read by QtGui itself; naming it keeps Qt from asking every image plugin.
    QImageReader reader(resource, "bmp");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

class FloorScreen : public QWidget
{
public:
    FloorScreen()
        : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
        , m_texts(firstScreenTexts())
        , m_faces{readFace(QStringLiteral(":/ExitFace.bmp")), readFace(QStringLiteral(":/AnswerFace.bmp"))}
    {
        setWindowTitle(QStringLiteral("Floor screen"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setWindowOpacity(235 / 255.0);
        QFont windowFont(zombie);
        windowFont.setPixelSize(11);
        m_textHeight = QFontMetrics(windowFont).height();
        setFixedSize(scaled(StoredLayout::clientSize));
        move(StoredLayout::position);
    }

    void startFlicker()
    {
        for (QTimer *timer : {&m_red, &m_maroon}) {
            timer->setTimerType(Qt::PreciseTimer);
            timer->setInterval(100);
        }
        connect(&m_red, &QTimer::timeout, this, [this] { setColour(QColor(255, 0, 0)); });
        connect(&m_maroon, &QTimer::timeout, this, [this] { setColour(QColor(128, 0, 0)); });
        m_red.start();
        QTimer::singleShot(20, Qt::PreciseTimer, &m_maroon, [this] { m_maroon.start(); });
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), m_colour);
        painter.fillRect(scaled(questionBox), QColor(106, 104, 100));
        painter.fillRect(scaled(numberBox), Qt::white);
        for (const Text &text : m_texts) {
            QFont font(text.family);
            font.setPixelSize(scaled(text.pixelSize));
            font.setBold(text.bold);
            painter.setFont(font);
            painter.drawText(scaled(text.bounds), text.flags, text.text);
        }
        // The answer face lies over the exit face, as the layout stacks them.
        painter.setClipRect(scaled(faces));
        for (const QImage &picture : m_faces)
            painter.drawImage(scaled(faces).topLeft(), picture);
    }

private:
    int scaled(int value) const { return (2 * value * m_textHeight + storedTextHeight) / (2 * storedTextHeight); }
    QSize scaled(QSize size) const { return {scaled(size.width()), scaled(size.height())}; }
    QRect scaled(const QRect &rect) const
    {
        return QRect(QPoint(scaled(rect.left()), scaled(rect.top())),
                     QPoint(scaled(rect.left() + rect.width()) - 1, scaled(rect.top() + rect.height()) - 1));
    }

    void setColour(const QColor &colour)
    {
        m_colour = colour;
        update(QRegion(rect()) - scaled(questionBox) - scaled(numberBox));
    }

    std::vector<Text> m_texts;
    std::vector<QImage> m_faces;
    int m_textHeight = storedTextHeight;
    QColor m_colour{128, 0, 0};
    QTimer m_red;
    QTimer m_maroon;
};

} // namespace

int main(int argc, char *argv[])
{
    // Where no bus is given, Debian's dbus-x11 would start one for a Qt program; the
    // program starts none, and neither does its floor: it settles the bus as the program does.
    SessionBus::settle();
    QApplication application(argc, argv);
    FloorScreen window;
    window.show();
    if (application.arguments().contains(QStringLiteral("--flicker")))
        window.startFlicker();
    return application.exec();
}
