#pragma once

#include "DfmObject.h"

#include <QString>

// Reads the text form of the form format into a tree of objects.
// Any fault throws EReadError with a message "line N: what is wrong".
class DfmParser
{
public:
    // Deeper nesting is refused, which bounds the recursion on hostile input.
    static constexpr int MaxDepth = 32;

    static DfmObject parse(const QString &text);

private:
    enum class TokenKind { EndOfText, Identifier, Integer, String, Binary, Symbol };

    struct Token
    {
        TokenKind kind = TokenKind::EndOfText;
        int line = 1;
        QString text;        // Identifier as written, String resolved, Symbol's character
        qint64 integer = 0;
        QByteArray binary;
    };

    explicit DfmParser(const QString &text);

    DfmObject parseRoot();
    DfmObject parseObject(int depth);
    DfmProperty parseProperty();
    DfmValue parseValue();
    QString parseJoinedString();
    QStringList parseSet();
    QStringList parseStringList();

    void advance();
    void skipWhitespace();
    Token lexToken();
    void lexIdentifier(Token &token);
    void lexInteger(Token &token);
    void lexString(Token &token);
    void lexBinary(Token &token);
    char32_t lexCharCode();
    char32_t codePointAt(qsizetype pos) const;

    void refuseInheritance() const;
    bool isKeyword(const char *keyword) const;
    bool isAnyKeyword() const;
    bool isSymbol(char symbol) const;
    QString describeToken() const;
    QString plainName(const char *what);
    [[noreturn]] void fail(int line, const QString &what) const;

    const QString m_text;
    qsizetype m_pos = 0;
    int m_line = 1;
    Token m_token;
};
