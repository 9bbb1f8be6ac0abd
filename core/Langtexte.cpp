/*
 * Builds a fixed table of texts on the first call of GetLangText and answers later calls from it
 * by key. The panels and the attachment notes are pieced together in buildTexts from shared
 * constants and literals, while the short texts stand directly in the table. Nothing here parses
 * the markup, so a tag left open in one piece must be closed by a later one. The constants have to
 * exist before the first call, so GetLangText is not for the initialisers of static objects in
 * other source files.
 */
#include "Langtexte.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace qx::Langtexte {

namespace {

// Ends inside an open Border and an open StackPanel: whoever appends to it must close the
// StackPanel first and then the Border.
const QString PanelOpening300
        = u"<Border VerticalAlignment='Center' HorizontalAlignment='Center' Padding='4' "
          "BorderThickness='1' BorderBrush='#767676' MaxWidth='300'><Border.Background>"
          "<LinearGradientBrush StartPoint='0, 0' EndPoint='0,1'><GradientStop Color='#ffffff' "
          "Offset='0'/><GradientStop Color='#c9d9ef' Offset='1'/></LinearGradientBrush>"
          "</Border.Background><StackPanel TextBlock.FontFamily='Tahoma'>"_s;

const QString ObtainSentence = u"Quillbox can be obtained from"_s;
// Goes unescaped into a single-quoted attribute of the HTML note, so it must hold no apostrophe.
const QString WebAddress = u"https://quillbox.example.org"_s;

QHash<QString, QString> buildTexts()
{
    QString accessDenied = PanelOpening300;
    // Narrows this panel alone, as the constant itself is not changed. The searched text must
    // match the one in PanelOpening300 character for character; if the two drift apart, nothing is
    // replaced and the panel silently keeps the constant's width.
    accessDenied.replace(u"MaxWidth='300'"_s, u"MaxWidth='275'"_s);
    accessDenied
            += u"<TextBlock Padding='3, 1, 1, 3' FontWeight='Bold' Foreground='#ad1a21'>Access "
               "denied!</TextBlock><TextBlock Padding='9, 6, 7, 7' TextWrapping='Wrap'>You were "
               "the "
               "access to the memo denied. For further details, please contact an access "
               "beneficiaries.</TextBlock><Border Height='1' Background='#9ebbdd' /><Border "
               "Height='1' Background='White' />"_s;
    // Closes three levels: the StackPanel of this row, then the StackPanel and the Border that
    // PanelOpening300 left open.
    accessDenied
            += u"<StackPanel Margin='1, 7, 0, 3' Orientation='Horizontal'><Image Source='5'/>"
               "<TextBlock Margin='7, 0, 0, 0' VerticalAlignment='Center' FontWeight='Bold'>"
               "<Hyperlink Tag='NoAcc' Click='MarkupClick'>All users with access rights</Hyperlink>"
               "</TextBlock></StackPanel></StackPanel></Border>"_s;

    QString password = PanelOpening300;
    password += u"<TextBlock Padding='1, 1, 1, 3' FontWeight='Bold'>Password Protection</TextBlock>"
                "<TextBlock Padding='9, 6, 7, 7' TextWrapping='Wrap'>This Memo is secured by a "
                "password.</TextBlock><Border Height='1' Background='#9ebbdd' /><Border Height='1' "
                "Background='White' /><StackPanel Margin='1, 7, 0, 3' Orientation='Horizontal'>"
                "<Image Source='6'/>"_s;
    // The links in the panels name the same Click handler, so the Tag, "Pass" here, is what tells
    // one from another.
    password += u"<TextBlock Margin='7, 0, 0, 0' VerticalAlignment='Center'><Hyperlink "
                "Tag='Pass' Click='MarkupClick'>Please click here to enter the password"
                "</Hyperlink></TextBlock></StackPanel></StackPanel></Border>"_s;

    QString choice
            = u"<ScrollViewer HorizontalScrollBarVisibility='Auto' "
              u"VerticalScrollBarVisibility='Auto'>"
              "<StackPanel HorizontalAlignment='Center' VerticalAlignment='Center' "
              "TextBlock.FontQuality='ClearType'><Grid><Grid.RowDefinitions><RowDefinition "
              "Height='Auto'/><RowDefinition Height='*'/><RowDefinition Height='50'/>"
              "</Grid.RowDefinitions><Border CornerRadius='10, 10, 0, 0' BorderThickness='1' "
              "BorderBrush='#799eda'><Border.Background><LinearGradientBrush EndPoint='1, 0.5' "
              "StartPoint='0, 0.5'><GradientStop Color='#FFCDDCFE' Offset='0'/><GradientStop "
              "Color='#FFEDF2FE' Offset='1'/></LinearGradientBrush></Border.Background><TextBlock "
              "Text='"_s;
    // The piece before stops inside the Text attribute, so this one has to begin with the
    // attribute's value and its closing quote. The second Border lies in row 1 and is moved up by
    // its top margin of -1, so that its upper edge falls on the lower edge of the heading instead
    // of doubling the line.
    choice += u"Please make your choice:' HorizontalAlignment='Center' Foreground='#FF636366' "
              "FontWeight='Bold' FontSize='14' Margin='6'/></Border><Border Grid.Row='1' "
              "Margin='0, -1, 0, 0' Background='#eff3fe' CornerRadius='0, 0, 10, 10' "
              "BorderThickness='1' BorderBrush='#799eda'><StackPanel  Margin='30,15,30,15'>"
              "<TextBlock TextWrapping='Wrap'><Image Source='14'/> &#160; <Hyperlink "
              "Tag='NeuMemo' Click='MarkupClick'>"_s;
    // Begins with the words of the Hyperlink whose opening tag ends the piece before; the
    // TextBlock around the entries stays open until the last piece.
    choice += u"New Text Memo</Hyperlink><LineBreak/><LineBreak/><Image Source='15'/> &#160; "
              "<Hyperlink Tag='NeuMemoGrid' Click='MarkupClick'><Run>New Calculation Memo</Run>"
              "</Hyperlink><LineBreak/><LineBreak/> <Image Source='16'/> &#160; <Hyperlink "
              "Tag='NeuMemoCode' Click='MarkupClick'><Run>New Code Memo</Run></Hyperlink>"_s;
    choice += u"<LineBreak/><LineBreak/><Image Source='17'/> &#160; <Hyperlink "
              "Tag='NeuMemoAusDok' Click='MarkupClick'><Run>New Memo from File</Run>"
              "</Hyperlink>"_s;
    choice += u"</TextBlock><TextBlock Margin='-6,19,0,0'Foreground='#FF636366' FontSize='14' "
              "HorizontalAlignment='Center'> ...or select a tree node!</TextBlock></StackPanel>"
              "</Border></Grid></StackPanel></ScrollViewer>"_s;

    const QString note = u"The file attachment is in a Quillbox format. "_s + ObtainSentence + u' '
                         + WebAddress + u'.';
    // The full stop follows the closed anchor, so it is not part of the link.
    const QString htmlNote
            = u"<br><br><br><hr/><span style='font-size:8.0pt;font-family:Tahoma'>The file "
              "attachment is in Quillbox format. "_s
              + ObtainSentence + u" <a href='"_s + WebAddress + u"'>"_s + WebAddress
              + u"</a>.</span><p><br></p>"_s;

    // The hash holds one text per key: of two entries with the same key the later one would win.
    return {
            {u"ANSI_Text"_s,
             u"<StackPanel><TextBlock>ANSI\u00A0\u00A0<Run Foreground='gray'>(Default Value)</Run>"
             "</TextBlock></StackPanel>"_s},
            {u"Unicode_Text"_s,
             u"<StackPanel><TextBlock>Unicode <Run Foreground='gray'> (Double data available "
             "memory!) </Run></TextBlock></StackPanel>"_s},
            {u"Dateianhang_liegt_im_QXFormat_vor"_s, u"\r\n\r\n"_s + note},
            {u"Dateianhang_liegt_im_QXFormat_vor_HTML"_s, htmlNote},
            {u"MinOutlook98"_s, u"For this function, you need Outlook 98 or higher."_s},
            {u"per_Rechtevergabe_Zutritt_verweigert"_s, accessDenied},
            {u"Passw_Schutz"_s, password},
            {u"TabChoiceMenu"_s, choice},
    };
}

} // namespace

QString GetLangText(const QString &key)
{
    // Filled once, even if several threads make the first call together; afterwards the hash is
    // only read.
    static const QHash<QString, QString> texts = buildTexts();
    return texts.value(key);
}

} // namespace qx::Langtexte
