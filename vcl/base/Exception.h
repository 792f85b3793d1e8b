#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// Errors of the class library. Whatever escapes an event handler ends up in the
// application's error box; nothing of this kind crosses Qt's event loop.
class Exception : public std::exception
{
public:
    explicit Exception(const QString &message);

    const QString &Message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// The system could not supply a resource, such as a timer.
class EOutOfResources : public Exception
{
public:
    using Exception::Exception;
};

// A stored layout that cannot be read; the message names the line.
class EReadError : public Exception
{
public:
    using Exception::Exception;
};

// A picture that is not in the one bitmap format the layout stores.
class EInvalidGraphic : public Exception
{
public:
    using Exception::Exception;
};
