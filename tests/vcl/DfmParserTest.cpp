#include "DfmParser.h"
#include "Exception.h"

#include <gtest/gtest.h>

#include <string>

static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using Kind = DfmValue::Kind;

DfmValue integer(qint64 number)
{
    DfmValue value;
    value.kind = Kind::Integer;
    value.integer = number;
    return value;
}

DfmValue textValue(Kind kind, const QString &text)
{
    DfmValue value;
    value.kind = kind;
    value.text = text;
    return value;
}

DfmValue items(Kind kind, const QStringList &list)
{
    DfmValue value;
    value.kind = kind;
    value.items = list;
    return value;
}

DfmValue binary(const QByteArray &bytes)
{
    DfmValue value;
    value.kind = Kind::Binary;
    value.binary = bytes;
    return value;
}

// Every field is compared, so a value that carries stray data also fails.
void expectProperty(const DfmProperty &actual, const char *name, int line, const DfmValue &expected)
{
    SCOPED_TRACE(name);
    EXPECT_EQ(actual.name, QString::fromUtf8(name));
    EXPECT_EQ(actual.line, line);
    EXPECT_EQ(actual.value.kind, expected.kind);
    EXPECT_EQ(actual.value.integer, expected.integer);
    EXPECT_EQ(actual.value.text, expected.text);
    EXPECT_EQ(actual.value.items, expected.items);
    EXPECT_EQ(actual.value.binary, expected.binary);
}

void expectObject(const DfmObject &actual, const char *name, const char *className, int line,
                  size_t propertyCount, size_t childCount)
{
    SCOPED_TRACE(name);
    EXPECT_EQ(actual.name, QString::fromUtf8(name));
    EXPECT_EQ(actual.className, QString::fromUtf8(className));
    EXPECT_EQ(actual.line, line);
    EXPECT_EQ(actual.properties.size(), propertyCount);
    EXPECT_EQ(actual.children.size(), childCount);
}

const char *const wellFormedLayout = R"(object Form1: TForm1
  Left = 200
  Top = -129
  Caption = 'Тест: маньяк ли ты?'
  Hint = 'it''s'#1058'x'#13#10 +
    'next' + ''
  Font.Style = [fsBold, fsItalic]
  BorderIcons = []
  AlphaBlend = True
  OnActivate = FormActivate
  object Memo1: TMemo
    Lines.Strings = (
      'Memo1'
      'a' +
        'b'#33
      '')
    object Label1: TLabel
      Color = clMaroon
    end
  end
  object SpeedButton1: TSpeedButton
    Glyph.Data = {
      0A0b0C
      0D 0E}
  end
end
)";

TEST(DfmParserTest, ReadsEveryValueKindAndNesting)
{
    const DfmObject form = DfmParser::parse(QString::fromUtf8(wellFormedLayout));

    expectObject(form, "Form1", "TForm1", 1, 8, 2);
    ASSERT_EQ(form.properties.size(), 8u);
    expectProperty(form.properties[0], "Left", 2, integer(200));
    expectProperty(form.properties[1], "Top", 3, integer(-129));
    expectProperty(form.properties[2], "Caption", 4, textValue(Kind::String, QStringLiteral("Тест: маньяк ли ты?")));
    expectProperty(form.properties[3], "Hint", 5, textValue(Kind::String, QStringLiteral("it'sТx\r\nnext")));
    expectProperty(form.properties[4], "Font.Style", 7, items(Kind::Set, {"fsBold", "fsItalic"}));
    expectProperty(form.properties[5], "BorderIcons", 8, items(Kind::Set, {}));
    expectProperty(form.properties[6], "AlphaBlend", 9, textValue(Kind::Identifier, "True"));
    expectProperty(form.properties[7], "OnActivate", 10, textValue(Kind::Identifier, "FormActivate"));

    ASSERT_EQ(form.children.size(), 2u);
    const DfmObject &memo = form.children[0];
    expectObject(memo, "Memo1", "TMemo", 11, 1, 1);
    ASSERT_EQ(memo.properties.size(), 1u);
    expectProperty(memo.properties[0], "Lines.Strings", 12, items(Kind::StringList, {"Memo1", "ab!", ""}));

    ASSERT_EQ(memo.children.size(), 1u);
    const DfmObject &label = memo.children[0];
    expectObject(label, "Label1", "TLabel", 17, 1, 0);
    ASSERT_EQ(label.properties.size(), 1u);
    expectProperty(label.properties[0], "Color", 18, textValue(Kind::Identifier, "clMaroon"));

    const DfmObject &button = form.children[1];
    expectObject(button, "SpeedButton1", "TSpeedButton", 21, 1, 0);
    ASSERT_EQ(button.properties.size(), 1u);
    expectProperty(button.properties[0], "Glyph.Data", 22, binary(QByteArray("\x0A\x0B\x0C\x0D\x0E")));
}

TEST(DfmParserTest, LayoutNeedNotFollowLineBreaksAndCountsEveryLineEnding)
{
    const DfmObject form = DfmParser::parse(QStringLiteral("\uFEFFobject A: TA Left=1 Caption=#65'b' object B: TB end end"));
    expectObject(form, "A", "TA", 1, 2, 1);
    ASSERT_EQ(form.properties.size(), 2u);
    expectProperty(form.properties[1], "Caption", 1, textValue(Kind::String, "Ab"));

    // "\r\n" is one line break, a lone '\r' another.
    const DfmObject crlf = DfmParser::parse(QStringLiteral("object A: TA\r\n  Left = 1\r  Top = 2\r\nend\r\n"));
    ASSERT_EQ(crlf.properties.size(), 2u);
    expectProperty(crlf.properties[0], "Left", 2, integer(1));
    expectProperty(crlf.properties[1], "Top", 3, integer(2));
}

QString nested(int depth)
{
    QString text;
    for (int level = 0; level < depth; ++level)
        text += QStringLiteral("object A%1: TA\n").arg(level);
    for (int level = 0; level < depth; ++level)
        text += QStringLiteral("end\n");
    return text;
}

TEST(DfmParserTest, AcceptsNestingUpToTheLimit)
{
    const DfmObject root = DfmParser::parse(nested(DfmParser::MaxDepth));
    const DfmObject *innermost = &root;
    while (!innermost->children.empty())
        innermost = &innermost->children.front();
    EXPECT_EQ(innermost->line, DfmParser::MaxDepth);
}

struct BrokenLayout
{
    const char *what;
    QString text;
    int line;
    const char *fragment;
};

void PrintTo(const BrokenLayout &broken, std::ostream *os)
{
    *os << broken.what;
}

class DfmParserErrorTest : public testing::TestWithParam<BrokenLayout>
{
};

TEST_P(DfmParserErrorTest, RefusesWithLineAndReason)
{
    const BrokenLayout &broken = GetParam();
    try {
        DfmParser::parse(broken.text);
        FAIL() << "accepted";
    } catch (const EReadError &error) {
        const std::string message = error.what();
        const std::string prefix = "line " + std::to_string(broken.line) + ": ";
        EXPECT_EQ(message.substr(0, prefix.size()), prefix) << message;
        EXPECT_NE(message.find(broken.fragment), std::string::npos) << message;
    }
}

const QString head = QStringLiteral("object Form1: TForm1\n");

INSTANTIATE_TEST_SUITE_P(
    Broken, DfmParserErrorTest,
    testing::Values(
        BrokenLayout{"Empty", "", 1, "expected 'object', found end of text"},
        BrokenLayout{"Misspelt", "objekt Form1: TForm1\nend\n", 1, "expected 'object', found 'objekt'"},
        BrokenLayout{"NoColon", "object Form1 TForm1\nend\n", 1, "expected ':' after object name Form1"},
        BrokenLayout{"NoClass", "object Form1:\nend\n", 2, "expected a class name, found 'end'"},
        BrokenLayout{"Semicolon", head + "  Left = 200;\nend\n", 2, "unexpected character ';'"},
        BrokenLayout{"Comment", head + "  // note\nend\n", 2, "unexpected character '/'"},
        BrokenLayout{"StrayValue", head + "  Left = 1\n  'x'\nend\n", 3, "expected a property, 'object' or 'end', found a string"},
        BrokenLayout{"PropertyAfterChild", head + "  object A: TA\n  end\n  Left = 1\nend\n", 4, "expected 'object' or 'end', found 'Left'"},
        BrokenLayout{"MissingEquals", head + "  Left 200\nend\n", 2, "expected '=' after property name Left"},
        BrokenLayout{"MissingValue", head + "  Left =\nend\n", 3, "expected a value after '=', found 'end'"},
        BrokenLayout{"FloatNumber", head + "  Left = 1.5\nend\n", 2, "malformed number"},
        BrokenLayout{"HugeNumber", head + "  Left = 99999999999999999999\nend\n", 2, "number out of range"},
        BrokenLayout{"LoneMinus", head + "  Left = - 1\nend\n", 2, "expected digits after '-'"},
        BrokenLayout{"UnterminatedString", head + "  Caption = 'abc\nend'\n", 2, "unterminated string"},
        BrokenLayout{"UnterminatedAtEnd", head + "  Caption = 'it''", 2, "unterminated string"},
        BrokenLayout{"DanglingPlus", head + "  Caption = 'a' +\n  1\nend\n", 3, "expected a string after '+', found '1'"},
        BrokenLayout{"HashWithoutDigits", head + "  Caption = 'a'#x\nend\n", 2, "bad character code after '#'"},
        BrokenLayout{"CodeOutOfRange", head + "  Caption = #1114112\nend\n", 2, "character code #1114112 out of range"},
        BrokenLayout{"UnpairedSurrogate", head + "  Caption =\n  'a'#55296'b'\nend\n", 3, "unpaired surrogate"},
        BrokenLayout{"SetWithoutComma", head + "  Font.Style = [fsBold fsItalic]\nend\n", 2, "expected ',' or ']' in set, found 'fsItalic'"},
        BrokenLayout{"SetTrailingComma", head + "  Font.Style = [fsBold,]\nend\n", 2, "expected a name in set, found ']'"},
        BrokenLayout{"SetOfNumbers", head + "  Font.Style = [1]\nend\n", 2, "expected a name in set, found '1'"},
        BrokenLayout{"UnterminatedSet", head + "  Font.Style = [fsBold,\n", 2, "unterminated set"},
        BrokenLayout{"OddHexDigits", head + "  Glyph.Data = {\n    0A0B\n    0C0}\nend\n", 2, "odd number of hex digits in binary data"},
        BrokenLayout{"TruncatedBinary", head + "  Glyph.Data = {\n    0A0B\n", 2, "unterminated binary data"},
        BrokenLayout{"NonHexDigit", head + "  Glyph.Data = {\n    0A0G}\nend\n", 3, "bad character 'G' in binary data"},
        BrokenLayout{"UnterminatedList", head + "  Lines.Strings = (\n    'a'\n", 2, "unterminated string list"},
        BrokenLayout{"ListNotClosed", head + "  Lines.Strings = (\n    'a'\nend\n", 4, "expected a string or ')' in string list, found 'end'"},
        BrokenLayout{"MissingEnd", head + "  Left = 1\n", 1, "object Form1 is not closed by end"},
        BrokenLayout{"InnerMissingEnd", head + "  object Memo1: TMemo\n    Left = 1\n", 2, "object Memo1 is not closed by end"},
        BrokenLayout{"TrailingText", head + "end\nobject Form2: TForm2\nend\n", 3, "unexpected text after the final 'end'"},
        BrokenLayout{"TrailingUnterminated", head + "end\n\n  'x", 4, "unexpected text after the final 'end'"},
        BrokenLayout{"Inherited", "inherited Form1: TForm1\nend\n", 1, "'inherited' objects are not supported"},
        BrokenLayout{"InlineChild", head + "  inline Frame1: TFrame1\n  end\nend\n", 2, "'inline' objects are not supported"},
        BrokenLayout{"CrLfLines", "object A: TA\r\n  Left = 1\r\n  Caption = 'x\r\nend\r\n", 3, "unterminated string"},
        BrokenLayout{"NestedTooDeep", nested(DfmParser::MaxDepth + 1), DfmParser::MaxDepth + 1,
                     "objects nested deeper than 32 levels"}),
    [](const testing::TestParamInfo<BrokenLayout> &info) { return info.param.what; });

} // namespace
