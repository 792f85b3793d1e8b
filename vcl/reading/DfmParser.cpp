#include "DfmParser.h"

#include "Exception.h"

#include <array>
#include <cstdint>
#include <limits>
#include <utility>

namespace {

bool isIdentifierStart(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

bool isIdentifierPart(QChar c)
{
    return isIdentifierStart(c) || (c >= u'0' && c <= u'9');
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isNewline(QChar c)
{
    return c == u'\n' || c == u'\r';
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\f' || c == u'\v' || isNewline(c);
}

// Binary data is read through a table: the hex digits' values, blanks and everything else.
constexpr std::uint8_t binaryBlank = 16;
constexpr std::uint8_t binaryOther = 17;
constexpr std::array<std::uint8_t, 128> binaryClasses = [] {
    std::array<std::uint8_t, 128> classes{};
    classes.fill(binaryOther);
    for (int c = 0; c < 10; ++c)
        classes['0' + c] = std::uint8_t(c);
    for (int c = 0; c < 6; ++c) {
        classes['a' + c] = std::uint8_t(10 + c);
        classes['A' + c] = std::uint8_t(10 + c);
    }
    for (char c : {' ', '\t', '\f', '\v', '\n', '\r'})
        classes[std::size_t(c)] = binaryBlank;
    return classes;
}();

std::uint8_t binaryClass(QChar c)
{
    return c.unicode() < binaryClasses.size() ? binaryClasses[c.unicode()] : binaryOther;
}

// A pair of digits becomes a byte through two tables of the same digits, one shifted into
// the byte's high half; anything else sets a bit above the byte.
constexpr std::uint16_t notADigit = 0x100;
constexpr std::array<std::uint16_t, 128> digitValues(int shift)
{
    std::array<std::uint16_t, 128> values{};
    for (std::size_t c = 0; c < values.size(); ++c)
        values[c] = binaryClasses[c] < binaryBlank ? std::uint16_t(binaryClasses[c] << shift) : notADigit;
    return values;
}
constexpr std::array<std::uint16_t, 128> highDigits = digitValues(4);
constexpr std::array<std::uint16_t, 128> lowDigits = digitValues(0);

// Reads pairs of digits from pos until something else comes; returns where it stopped.
qsizetype readDigitPairs(const QChar *text, qsizetype pos, qsizetype end, char *&out)
{
    for (; pos + 1 < end; pos += 2) {
        const char16_t first = text[pos].unicode();
        const char16_t second = text[pos + 1].unicode();
        if ((first | second) >= highDigits.size())
            break;
        const unsigned byte = highDigits[first] | lowDigits[second];
        if (byte >= notADigit)
            break;
        *out++ = char(byte);
    }
    return pos;
}

QString describeChar(char32_t code)
{
    if (QChar::isPrint(code) && !QChar::isSpace(code))
        return u'\'' + QString::fromUcs4(&code, 1) + u'\'';
    return QStringLiteral("U+%1").arg(quint32(code), 4, 16, QChar(u'0')).toUpper();
}

// Keeps messages short whatever the input holds.
QString shortened(const QString &text)
{
    constexpr qsizetype maxShown = 32;
    return text.size() <= maxShown ? text : text.left(maxShown) + QStringLiteral("...");
}

QString quoted(const QString &text)
{
    return u'\'' + shortened(text) + u'\'';
}

} // namespace

DfmObject DfmParser::parse(const QString &text)
{
    DfmParser parser(text);
    return parser.parseRoot();
}

DfmParser::DfmParser(const QString &text)
    : m_text(text)
{
    if (m_text.startsWith(QChar(0xFEFF)))
        m_pos = 1;
}

DfmObject DfmParser::parseRoot()
{
    advance();
    refuseInheritance();
    if (!isKeyword("object"))
        fail(m_token.line, QStringLiteral("expected 'object', found ") + describeToken());
    DfmObject root = parseObject(1);
    // Looked at as raw text, so that whatever follows is reported as what it is.
    skipWhitespace();
    if (m_pos < m_text.size())
        fail(m_line, QStringLiteral("unexpected text after the final 'end'"));
    return root;
}

// Entered on 'object'; returns on the object's own 'end', which the caller consumes.
DfmObject DfmParser::parseObject(int depth)
{
    DfmObject object;
    object.line = m_token.line;
    if (depth > MaxDepth)
        fail(object.line, QStringLiteral("objects nested deeper than %1 levels").arg(MaxDepth));
    advance();
    object.name = plainName("an object name");
    if (!isSymbol(':'))
        fail(m_token.line,
             QStringLiteral("expected ':' after object name %1, found %2").arg(shortened(object.name), describeToken()));
    advance();
    object.className = plainName("a class name");

    while (m_token.kind == TokenKind::Identifier && !isAnyKeyword())
        object.properties.push_back(parseProperty());
    while (isKeyword("object") || isKeyword("inherited") || isKeyword("inline")) {
        refuseInheritance();
        object.children.push_back(parseObject(depth + 1));
        advance();
    }
    if (isKeyword("end"))
        return object;
    if (m_token.kind == TokenKind::EndOfText)
        fail(object.line, QStringLiteral("object %1 is not closed by end").arg(shortened(object.name)));
    const QString expected = object.children.empty() ? QStringLiteral("a property, 'object' or 'end'")
                                                     : QStringLiteral("'object' or 'end'");
    fail(m_token.line, QStringLiteral("expected %1, found %2").arg(expected, describeToken()));
}

DfmProperty DfmParser::parseProperty()
{
    DfmProperty property;
    property.line = m_token.line;
    property.name = m_token.text;
    advance();
    if (!isSymbol('='))
        fail(property.line, QStringLiteral("expected '=' after property name %1, found %2")
                                .arg(shortened(property.name), describeToken()));
    advance();
    property.value = parseValue();
    return property;
}

DfmValue DfmParser::parseValue()
{
    DfmValue value;
    switch (m_token.kind) {
    case TokenKind::Integer:
        value.kind = DfmValue::Kind::Integer;
        value.integer = m_token.integer;
        advance();
        return value;
    case TokenKind::Identifier:
        if (isAnyKeyword())
            break;
        value.kind = DfmValue::Kind::Identifier;
        value.text = m_token.text;
        advance();
        return value;
    case TokenKind::String:
        value.kind = DfmValue::Kind::String;
        value.text = parseJoinedString();
        return value;
    case TokenKind::Binary:
        value.kind = DfmValue::Kind::Binary;
        value.binary = std::move(m_token.binary);
        advance();
        return value;
    case TokenKind::Symbol:
        if (isSymbol('[')) {
            value.kind = DfmValue::Kind::Set;
            value.items = parseSet();
            return value;
        }
        if (isSymbol('(')) {
            value.kind = DfmValue::Kind::StringList;
            value.items = parseStringList();
            return value;
        }
        break;
    case TokenKind::EndOfText:
        break;
    }
    fail(m_token.line, QStringLiteral("expected a value after '=', found ") + describeToken());
}

QString DfmParser::parseJoinedString()
{
    const int line = m_token.line;
    QString result = m_token.text;
    advance();
    while (isSymbol('+')) {
        advance();
        if (m_token.kind != TokenKind::String)
            fail(m_token.line, QStringLiteral("expected a string after '+', found ") + describeToken());
        result += m_token.text;
        advance();
    }
    if (!result.isValidUtf16())
        fail(line, QStringLiteral("unpaired surrogate character code in string"));
    return result;
}

QStringList DfmParser::parseSet()
{
    const int line = m_token.line;
    advance();
    QStringList items;
    if (isSymbol(']')) {
        advance();
        return items;
    }
    for (;;) {
        if (m_token.kind == TokenKind::EndOfText)
            fail(line, QStringLiteral("unterminated set"));
        items << plainName("a name in set");
        if (isSymbol(']')) {
            advance();
            return items;
        }
        if (m_token.kind == TokenKind::EndOfText)
            fail(line, QStringLiteral("unterminated set"));
        if (!isSymbol(','))
            fail(m_token.line, QStringLiteral("expected ',' or ']' in set, found ") + describeToken());
        advance();
    }
}

QStringList DfmParser::parseStringList()
{
    const int line = m_token.line;
    advance();
    QStringList items;
    while (!isSymbol(')')) {
        if (m_token.kind == TokenKind::EndOfText)
            fail(line, QStringLiteral("unterminated string list"));
        if (m_token.kind != TokenKind::String)
            fail(m_token.line,
                 QStringLiteral("expected a string or ')' in string list, found ") + describeToken());
        items << parseJoinedString();
    }
    advance();
    return items;
}

void DfmParser::advance()
{
    m_token = lexToken();
}

void DfmParser::skipWhitespace()
{
    while (m_pos < m_text.size() && isBlank(m_text[m_pos])) {
        const QChar c = m_text[m_pos++];
        // "\r\n" counts once, at its '\n'; a lone '\r' counts too.
        const bool lineEnds = c == u'\n' || (c == u'\r' && (m_pos >= m_text.size() || m_text[m_pos] != u'\n'));
        if (lineEnds && m_line < std::numeric_limits<int>::max())
            ++m_line;
    }
}

DfmParser::Token DfmParser::lexToken()
{
    skipWhitespace();
    Token token;
    token.line = m_line;
    if (m_pos >= m_text.size())
        return token;
    const QChar c = m_text[m_pos];
    if (isIdentifierStart(c)) {
        lexIdentifier(token);
    } else if (isDigit(c) || c == u'-') {
        lexInteger(token);
    } else if (c == u'\'' || c == u'#') {
        lexString(token);
    } else if (c == u'{') {
        lexBinary(token);
    } else if (QStringLiteral("=:[](),+").contains(c)) {
        token.kind = TokenKind::Symbol;
        token.text = c;
        ++m_pos;
    } else {
        fail(m_line, QStringLiteral("unexpected character ") + describeChar(codePointAt(m_pos)));
    }
    return token;
}

// Dotted names such as Font.Height are one identifier.
void DfmParser::lexIdentifier(Token &token)
{
    const qsizetype start = m_pos;
    for (;;) {
        while (m_pos < m_text.size() && isIdentifierPart(m_text[m_pos]))
            ++m_pos;
        if (m_pos + 1 < m_text.size() && m_text[m_pos] == u'.' && isIdentifierStart(m_text[m_pos + 1]))
            ++m_pos;
        else
            break;
    }
    token.kind = TokenKind::Identifier;
    token.text = m_text.mid(start, m_pos - start);
}

void DfmParser::lexInteger(Token &token)
{
    const qsizetype start = m_pos;
    const bool negative = m_text[m_pos] == u'-';
    if (negative)
        ++m_pos;
    if (m_pos >= m_text.size() || !isDigit(m_text[m_pos]))
        fail(m_line, QStringLiteral("expected digits after '-'"));
    constexpr qint64 limit = std::numeric_limits<qint64>::max();
    qint64 value = 0;
    while (m_pos < m_text.size() && isDigit(m_text[m_pos])) {
        const int digit = m_text[m_pos++].unicode() - u'0';
        if (value > (limit - digit) / 10)
            fail(m_line, QStringLiteral("number out of range"));
        value = value * 10 + digit;
    }
    if (m_pos < m_text.size() && (isIdentifierPart(m_text[m_pos]) || m_text[m_pos] == u'.'))
        fail(m_line, QStringLiteral("malformed number"));
    token.kind = TokenKind::Integer;
    token.integer = negative ? -value : value;
    token.text = m_text.mid(start, m_pos - start);
}

// Quoted pieces and #codes that touch each other make one string.
void DfmParser::lexString(Token &token)
{
    QString result;
    while (m_pos < m_text.size()) {
        const QChar c = m_text[m_pos];
        if (c == u'#') {
            const char32_t code = lexCharCode();
            if (QChar::requiresSurrogates(code)) {
                result += QChar(QChar::highSurrogate(code));
                result += QChar(QChar::lowSurrogate(code));
            } else {
                result += QChar(char16_t(code));
            }
        } else if (c == u'\'') {
            ++m_pos;
            for (;;) {
                if (m_pos >= m_text.size() || isNewline(m_text[m_pos]))
                    fail(m_line, QStringLiteral("unterminated string"));
                const QChar inner = m_text[m_pos++];
                if (inner != u'\'') {
                    result += inner;
                } else if (m_pos < m_text.size() && m_text[m_pos] == u'\'') {
                    result += inner;
                    ++m_pos;
                } else {
                    break;
                }
            }
        } else {
            break;
        }
    }
    token.kind = TokenKind::String;
    token.text = result;
}

char32_t DfmParser::lexCharCode()
{
    ++m_pos;
    if (m_pos >= m_text.size() || !isDigit(m_text[m_pos]))
        fail(m_line, QStringLiteral("bad character code after '#'"));
    const qsizetype start = m_pos;
    char32_t code = 0;
    bool inRange = true;
    while (m_pos < m_text.size() && isDigit(m_text[m_pos])) {
        code = code * 10 + (m_text[m_pos++].unicode() - u'0');
        inRange = inRange && code <= QChar::LastValidCodePoint;
        if (!inRange)
            code = 0;
    }
    if (!inRange)
        fail(m_line, QStringLiteral("character code #%1 out of range").arg(shortened(m_text.mid(start, m_pos - start))));
    if (m_pos < m_text.size() && (isIdentifierPart(m_text[m_pos]) || m_text[m_pos] == u'.'))
        fail(m_line, QStringLiteral("bad character code after '#'"));
    return code;
}

void DfmParser::lexBinary(Token &token)
{
    const int line = m_line;
    ++m_pos;
    // Pictures make up most of a layout: their bytes are sized once, up to the closing
    // brace, and written in place.
    const qsizetype close = m_text.indexOf(u'}', m_pos);
    const qsizetype end = close < 0 ? m_text.size() : close;
    QByteArray bytes((end - m_pos) / 2, Qt::Uninitialized);
    char *out = bytes.data();
    const QChar *text = m_text.constData();
    qsizetype pos = m_pos;
    int high = -1;
    while (pos < end) {
        // Most bytes are two digits in a row, as the layout writes them.
        if (high < 0) {
            pos = readDigitPairs(text, pos, end, out);
            if (pos >= end)
                break;
        }
        const std::uint8_t nibble = binaryClass(text[pos]);
        if (nibble == binaryBlank) {
            m_pos = pos;
            skipWhitespace();
            pos = m_pos;
            continue;
        }
        if (nibble == binaryOther)
            fail(m_line, QStringLiteral("bad character %1 in binary data").arg(describeChar(codePointAt(pos))));
        ++pos;
        if (high < 0) {
            high = nibble;
        } else {
            *out++ = char(high << 4 | nibble);
            high = -1;
        }
    }
    if (close < 0)
        fail(line, QStringLiteral("unterminated binary data"));
    m_pos = close + 1;
    if (high >= 0)
        fail(line, QStringLiteral("odd number of hex digits in binary data"));
    bytes.truncate(out - bytes.constData());
    token.kind = TokenKind::Binary;
    token.binary = std::move(bytes);
}

char32_t DfmParser::codePointAt(qsizetype pos) const
{
    const QChar c = m_text[pos];
    if (c.isHighSurrogate() && pos + 1 < m_text.size() && m_text[pos + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, m_text[pos + 1]);
    return c.unicode();
}

// Inherited forms and frames are not used here, so their objects are refused by name.
void DfmParser::refuseInheritance() const
{
    if (isKeyword("inherited") || isKeyword("inline"))
        fail(m_token.line, QStringLiteral("%1 objects are not supported").arg(quoted(m_token.text)));
}

bool DfmParser::isKeyword(const char *keyword) const
{
    return m_token.kind == TokenKind::Identifier
        && m_token.text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

bool DfmParser::isAnyKeyword() const
{
    return isKeyword("object") || isKeyword("end") || isKeyword("inherited") || isKeyword("inline");
}

bool DfmParser::isSymbol(char symbol) const
{
    return m_token.kind == TokenKind::Symbol && m_token.text == QLatin1Char(symbol);
}

QString DfmParser::describeToken() const
{
    switch (m_token.kind) {
    case TokenKind::EndOfText:
        return QStringLiteral("end of text");
    case TokenKind::String:
        return QStringLiteral("a string");
    case TokenKind::Binary:
        return QStringLiteral("binary data");
    case TokenKind::Identifier:
    case TokenKind::Integer:
    case TokenKind::Symbol:
        break;
    }
    return quoted(m_token.text);
}

// An object name, class name or set member: one undotted identifier that is no keyword.
QString DfmParser::plainName(const char *what)
{
    if (m_token.kind != TokenKind::Identifier || isAnyKeyword() || m_token.text.contains(u'.'))
        fail(m_token.line, QStringLiteral("expected %1, found %2").arg(QLatin1String(what), describeToken()));
    const QString name = m_token.text;
    advance();
    return name;
}

void DfmParser::fail(int line, const QString &what) const
{
    throw EReadError(QStringLiteral("line %1: %2").arg(QString::number(line), what));
}
