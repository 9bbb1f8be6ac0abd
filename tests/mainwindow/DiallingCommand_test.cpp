// What the dial command takes as the phone number at the caret, what it accepts and what it
// asks the contact-management companion.
#include <mainwindow/DiallingCommand.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

// Digits, blanks and the signs + ( ) - * # / pass, with at least one and at most 29 digits. The
// case with 50 blanks shows that the check reads past the 50th character, since the x behind the 1
// still rejects it.
TEST(DiallingCommand, WhatLooksLikeAPhoneNumber)
{
    const struct
    {
        const char *name;
        QString candidate;
        bool valid;
    } cases[] = {
            {"13 digits with plus, parentheses, spaces and a hyphen",
             u"+49 (0)30 1234-5678"_s,
             true},
            {"a leading letter", u"T. 0301234"_s, false},
            {"29 digits", QString(29, u'1'), true},
            {"30 digits", QString(30, u'1'), false},
            {"no digit", u"(-)"_s, false},
            {"empty", {}, false},
            {"a letter after the 50th character", QString(50, u' ') + u"1x"_s, false},
            {"hash, star and slash", u"*31#/1"_s, true},
            {"a line feed", u"\n030"_s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DiallingCommand::IsPhoneNumber(c.candidate), c.valid);
    }
}

// The caret counts characters before it: 12 is just behind the last digit of 0301234, while 5 is
// behind the blank, where no word has begun. The line feed kept at caret 20 matters later, because
// IsPhoneNumber rejects a candidate containing one.
TEST(DiallingCommand, TheWordAtTheCaret)
{
    const QString text = u"Call 0301234 now\n0409876 home"_s;
    const struct
    {
        const char *name;
        int caret;
        QString word;
    } cases[] = {
            {"inside a number between two spaces", 8, u"0301234"_s},
            {"right after the number", 12, u"0301234"_s},
            {"right after the space before the number", 5, {}},
            {"inside the first word, no separator before it", 2, {}},
            {"after a line feed the separator stays", 20, u"\n0409876"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DiallingCommand::WordAtCaret(text, c.caret), c.word);
    }
}

// Only the outer blanks go; those inside the number are sent as typed.
TEST(DiallingCommand, TheRequestCarriesTheNumberTrimmed)
{
    EXPECT_EQ(DiallingCommand::DialRequest(u"  +49 (0)30 1234-5678 "_s),
              u"~OfficeAddIn~QX|Dial|+49 (0)30 1234-5678"_s);
}
