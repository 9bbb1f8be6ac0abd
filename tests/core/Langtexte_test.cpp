// The long texts: exact texts by exact key.
#include <core/Langtexte.h>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using qx::Langtexte::GetLangText;

TEST(Langtexte, KeysOnlyMatchInTheirExactCase)
{
    // The first three keys each differ from an existing one only in case or by one blank, so a
    // lookup that folds case or trims would return a text here.
    const struct
    {
        const char *name;
        QString key;
    } others[] = {
            {"lower case", u"ansi_text"_s},
            {"upper case", u"TABCHOICEMENU"_s},
            {"trailing blank", u"Passw_Schutz "_s},
            {"empty key", QString()},
    };
    for (const auto &other : others) {
        SCOPED_TRACE(other.name);
        // Qt compares a null and an empty string as equal, so either one passes as no text.
        EXPECT_EQ(GetLangText(other.key), QString());
    }
}

TEST(Langtexte, TheStorageEntriesKeepTheirExactCharacters)
{
    // The two characters after ANSI are no-break spaces. Ordinary blanks look the same in an
    // editor but would fail the comparison; the Unicode entry below has ordinary ones.
    EXPECT_EQ(GetLangText(u"ANSI_Text"_s),
              u"<StackPanel><TextBlock>ANSI\u00A0\u00A0<Run Foreground='gray'>(Default Value)"
              u"</Run></TextBlock></StackPanel>"_s);
    EXPECT_EQ(GetLangText(u"Unicode_Text"_s),
              u"<StackPanel><TextBlock>Unicode <Run Foreground='gray'> (Double data available "
              u"memory!) </Run></TextBlock></StackPanel>"_s);
    EXPECT_EQ(GetLangText(u"MinOutlook98"_s),
              u"For this function, you need Outlook 98 or higher."_s);
}

TEST(Langtexte, ThePlainAttachmentNoteLeavesOneEmptyLineAfterTheBody)
{
    const QString note = GetLangText(u"Dateianhang_liegt_im_QXFormat_vor"_s);
    // The first line break ends the body's last line and the second makes the empty one. The HTML
    // form uses br tags and a rule instead.
    EXPECT_TRUE(note.startsWith(u"\r\n\r\nThe file attachment is in a Quillbox format. "_s));
    const QString html = GetLangText(u"Dateianhang_liegt_im_QXFormat_vor_HTML"_s);
    EXPECT_TRUE(html.startsWith(u"<br><br><br><hr/><span style='font-size:8.0pt;font-family:"
                                u"Tahoma'>The file attachment is in Quillbox format. "_s));
    EXPECT_TRUE(html.endsWith(u"</span><p><br></p>"_s));
}

TEST(Langtexte, ThePanelsKeepTheirOddBlanks)
{
    const QString choice = GetLangText(u"TabChoiceMenu"_s);
    EXPECT_TRUE(choice.contains(u"<StackPanel  Margin='30,15,30,15'>"_s));
    EXPECT_TRUE(choice.contains(u"<TextBlock Margin='-6,19,0,0'Foreground='#FF636366'"_s));
    // The closing quote belongs to each tag, so NeuMemo' cannot be satisfied by the longer
    // NeuMemoGrid'.
    for (const QString &tag :
         {u"NeuMemo'"_s, u"NeuMemoGrid'"_s, u"NeuMemoCode'"_s, u"NeuMemoAusDok'"_s})
        EXPECT_TRUE(choice.contains(u"<Hyperlink Tag='"_s + tag + u" Click='MarkupClick'>"_s))
                << tag.toStdString();
    EXPECT_TRUE(
            GetLangText(u"per_Rechtevergabe_Zutritt_verweigert"_s).contains(u"MaxWidth='275'"_s));
    // Only the width and the closing tags are fixed here, so the wording may change without
    // breaking the test.
    EXPECT_TRUE(GetLangText(u"Passw_Schutz"_s).contains(u"MaxWidth='300'"_s));
    EXPECT_TRUE(GetLangText(u"Passw_Schutz"_s).endsWith(u"</StackPanel></StackPanel></Border>"_s));
}
