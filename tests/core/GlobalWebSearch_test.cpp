// The web look-up of a text: what is sent, the address it goes to, and the texts refused.
#include "FakeMainWindow.h"

#include <core/GlobalSettings.h>
#include <core/GlobalWebSearch.h>
#include <platform/shell/ShellExecute.h>

#include <support/MsgBoxAnswers.h>
#include <support/ProgramSettings.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// The reply queued for a message box; 1 stands for its OK button.
enum { AnswerOk = 1 };

class WebSearch : public ::testing::Test
{
protected:
    WebSearch()
    {
        // Takes the desktop's place, so no browser starts and each address handed over is kept in
        // order. Returning true reports the opening as done. FullyEncoded keeps the percent signs
        // visible for the comparisons.
        platform::shell::SetDocumentOpener([this](const QUrl &url) {
            opened << url.toString(QUrl::FullyEncoded);
            return true;
        });
    }
    // The opener captures this fixture, so it has to be gone before the list it writes to is.
    ~WebSearch() override { platform::shell::SetDocumentOpener({}); }

    test::ProgramSettings settings;
    test::FakeMainWindow mainWindow;
    test::MsgBoxAnswers answers;
    QStringList opened;
};

} // namespace

TEST(WebSearchText, BlanksAndLineBreaksBecomeOnePlusAndTheEndsLoseLowCharacters)
{
    // In the second row the leading blanks go, the line break and the double blank become one plus
    // each, and the full stop and blank at the end are cut. An ampersand standing between blanks
    // goes with them, while ? = # inside a word stay as typed.
    const struct
    {
        QString text;
        QString sent;
    } cases[] = {
            {u"Grüße aus Köln"_s, u"Grüße+aus+Köln"_s},
            {u"  Preis\r\nund  Wert. "_s, u"Preis+und+Wert"_s},
            {u"Tom & Jerry"_s, u"Tom+Jerry"_s},
            {u"a?b=c#d"_s, u"a?b=c#d"_s},
            {u"12"_s, u"12"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(Global::WebSearchText(c.text), c.sent);
    }
}

TEST_F(WebSearch, EachWordIsPercentEncodedForTheKindsService)
{
    const struct
    {
        QString kind;
        QString address;
    } cases[] = {
            {u"WikiSuche"_s, u"https://en.wikipedia.org/wiki/a%3Fb%3Dc%23d+%26%25"_s},
            {u"GoogleSuche"_s, u"https://www.google.com/search?q=a%3Fb%3Dc%23d+%26%25"_s},
            {u"WoertbSuche"_s, u"https://www.thesaurus.com/browse/a%3Fb%3Dc%23d+%26%25"_s},
            // Any other kind is the online thesaurus.
            {u"Thesaurus"_s, u"https://www.thesaurus.com/browse/a%3Fb%3Dc%23d+%26%25"_s},
            {QString(), u"https://www.thesaurus.com/browse/a%3Fb%3Dc%23d+%26%25"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        // The text passed here already has its plus. That sign stays as the word separator, while
        // ? = # & % are encoded, so none of them can end the path or start another query field.
        EXPECT_EQ(Global::WebSearchAddress(u"a?b=c#d+&%"_s, c.kind), c.address);
    }
}

TEST_F(WebSearch, OnlyAWebAddressOfTheServiceIsOpened)
{
    for (const QString &address : {u"file:///usr/bin/xterm?"_s, u"/usr/bin/xterm "_s, u"javascript:alert(1)"_s}) {
        SCOPED_TRACE(address.toStdString());
        // The setting named after the kind with URL added replaces the built-in address.
        Global::WriteSetting(u"GoogleSucheURL"_s, address);
        EXPECT_EQ(Global::WebSearchAddress(u"Haus"_s, u"GoogleSuche"_s), QString());
        // The reply must be waiting before the search, because the box is shown during the call.
        answers.answer(AnswerOk);
        Global::WebSearch(u"Haus"_s, u"GoogleSuche"_s);
        EXPECT_EQ(answers.shown().last().title, u"Your search cannot be opened."_s);
    }
    EXPECT_TRUE(opened.isEmpty());
    // Plain http and a foreign host are accepted, so the scheme is what the three addresses before
    // failed on.
    Global::WriteSetting(u"GoogleSucheURL"_s, u"http://suche.example.org/?q="_s);
    Global::WebSearch(u"Haus Boot"_s, u"GoogleSuche"_s);
    EXPECT_EQ(opened, QStringList{u"http://suche.example.org/?q=Haus+Boot"_s});
}

TEST_F(WebSearch, AnUnknownKindOpensTheOnlineThesaurusOfItsSetting)
{
    Global::WriteSetting(u"WoertbSucheURL"_s, u"https://woerter.example.org/synonym/"_s);
    // Lexikon is no known kind, so the setting of WoertbSuche supplies the address. Umlauts are
    // encoded as UTF-8 bytes: ü becomes %C3%BC.
    Global::WebSearch(u"Grüße aus Köln"_s, u"Lexikon"_s);
    EXPECT_EQ(opened,
              QStringList{u"https://woerter.example.org/synonym/Gr%C3%BC%C3%9Fe+aus+K%C3%B6ln"_s});
    EXPECT_TRUE(answers.shown().isEmpty());
}

TEST_F(WebSearch, AnEmptyOrTooLongTextIsRefusedWithItsMessage)
{
    answers.answer(AnswerOk).answer(AnswerOk);
    // Nothing is left of this text once its ends are trimmed, so it counts as not valid.
    Global::WebSearch(u" . "_s, u"WikiSuche"_s);
    // One character over the limit; the 200 characters at the end of the test still pass.
    Global::WebSearch(QString(201, u'x'), u"WikiSuche"_s);
    ASSERT_EQ(answers.shown().size(), 2);
    EXPECT_EQ(answers.shown().at(0).title, u"Your search text is not valid."_s);
    EXPECT_EQ(answers.shown().at(1).title, u"Your search text is too long: 201 character."_s);
    EXPECT_TRUE(opened.isEmpty());
    Global::WebSearch(QString(200, u'x'), u"WikiSuche"_s);
    EXPECT_EQ(opened.size(), 1);
}
