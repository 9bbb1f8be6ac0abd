// The memo window's answers to its text editor: status panes, focus, changes, errors, the mouse
// over the text (context menus, the format painter, text frames), fields and input fields.
#include "TextMemoFixture.h"

#include <editors/text/TextFormatPainter.h>
#include <editors/text/TextMemoHooks.h>
#include <editors/text/TextTools.h>
#include <platform/runtime/Twips.h>

#include <QBuffer>
#include <QMenu>
#include <QTextDocument>
#include <QTextTable>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::pixelsToTwips;
using platform::TextControl;

namespace {

// Left and Right are the button values the mouse handlers take as their first argument; AnswerOk
// is the reply queued for a message box.
enum { Left = 1, Right = 2, AnswerOk = 1 };

// Calls the event handlers directly with the arguments the editor would send, so a test chooses
// the button, position and field itself. The results are read from the command tools, the popup
// menus, the editor and the host, which records frames, commands and icon refreshes. Session
// values such as DokLockMode, rEdit and DrawingFrame steer the handlers and have to be set before
// the call.
class TextEvents : public test::TextMemoFixture
{
protected:
    TextEditorEvents &events() { return text.events(); }
    QString pane(const char16_t *key) { return mainTool(key).Text(); }
    QMenu *menu(const QString &key) { return host.dock.popupMenu(key); }
    platform::CommandEntry *item(const char16_t *menuKey, const char16_t *key)
    {
        return mainTool(menuKey).item(QString::fromUtf16(key));
    }
    // An open menu would make the next isVisible() check true whatever the handler did, so tests
    // that open menus several times call this in between. A key without a menu is skipped.
    void closeMenus()
    {
        for (const QString &key : {u"ktxRTFPopup"_s, u"Links"_s, u"ktxBildattrib"_s})
            if (QMenu *m = menu(key))
                m->hide();
    }
    // A right click at the character position, as the editor reports it.
    void rightClickAt(int position)
    {
        // textCursor() hands out a copy, so setPosition() leaves the editor's own caret alone. If
        // the caret moves, the handler moved it.
        QTextCursor at = editor().textCursor();
        at.setPosition(position);
        // One pixel to the right of the caret line puts the click on the character behind the
        // position, not on the border between two. The handlers expect twips, hence the conversion
        // below.
        const QPoint p = editor().cursorRect(at).center() + QPoint(1, 0);
        events().rtfText_MouseDown(Right, 0, pixelsToTwips(p.x()), pixelsToTwips(p.y()));
        events().rtfText_MouseUp(Right, 0, pixelsToTwips(p.x()), pixelsToTwips(p.y()));
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(TextEvents, TheStatusPanesShowRowAndColumnOfTheCaret)
{
    editor().setText(u"Zeile eins\nzwei"_s);
    editor().setSelStart(0);
    events().rtfText_PosChange();
    EXPECT_EQ(pane(u"StatZe"), u"Row 1"_s);
    EXPECT_EQ(pane(u"StatSp"), u"Col 0"_s);
    // "Zeile eins" and its line feed fill positions 0 to 10, so 14 is three characters into the
    // second row. Rows count from 1, columns from 0.
    editor().setSelStart(14);
    events().rtfText_PosChange();
    EXPECT_EQ(pane(u"StatZe"), u"Row 2"_s);
    EXPECT_EQ(pane(u"StatSp"), u"Col 3"_s);
    // Held back: nothing moves.
    host.session().AllowUpdateToolbar = false;
    // The caret now stands at column 1 of row 1; a pane still reading "Col 3" shows that the
    // update was skipped.
    editor().setSelStart(1);
    events().rtfText_PosChange();
    EXPECT_EQ(pane(u"StatSp"), u"Col 3"_s);
}

TEST_F(TextEvents, AChangeAtTheTextsStartCollapsesTheSelection)
{
    editor().setText(u"abc"_s);
    select(0, 2);
    // The handler goes by the texts of the two panes, not by the caret: the same selection
    // survives at "Col 3" and collapses at "COL 0". The odd casing checks that upper and lower
    // case make no difference.
    mainTool(u"StatZe").setText(u"row 1"_s);
    mainTool(u"StatSp").setText(u"Col 3"_s);
    events().rtfText_Change();
    EXPECT_EQ(editor().selLength(), 2);
    mainTool(u"StatSp").setText(u"COL 0"_s);
    events().rtfText_Change();
    EXPECT_EQ(editor().selLength(), 0);
}

TEST_F(TextEvents, OnlyThreeEditorErrorsAreShownTitledWithTheWindowsCaption)
{
    // The numbers run from one below to one above the range that is shown, so both of its borders
    // are tested. cancel must come back true for the silent ones as well.
    for (int number : {30103, 30104, 30105, 30106, 30107}) {
        SCOPED_TRACE(number);
        const bool shown = number >= 30104 && number <= 30106;
        // The reply has to be queued before the event, since the box is answered while the handler
        // runs; a silent error must get none.
        if (shown)
            answers.answer(AnswerOk);
        const qsizetype before = answers.shown().size();
        bool cancel = false;
        events().rtfText_Error(number, u"Das Bild ist zu groß."_s, cancel);
        EXPECT_TRUE(cancel);
        ASSERT_EQ(answers.shown().size(), before + (shown ? 1 : 0));
        if (shown) {
            EXPECT_EQ(answers.shown().last().title, u"Quillbox: 'Memos'"_s);
            EXPECT_EQ(answers.shown().last().prompt, u"Das Bild ist zu groß."_s);
        }
    }
}

TEST_F(TextEvents, ReleasingAfterOneCharacterLetsGoOfAParagraphEndOnly)
{
    editor().setText(u"ab\ncd"_s);
    // The painter is loaded by hand with bold and switched on, so that any painting would show in
    // the text.
    Global::FormatPainterData = {{{}}};
    Global::FormatPainterData[0][0].FontBold = true;
    mainTool(u"FormatUE").setChecked(1);
    // Position 2 is the paragraph end behind "ab". This selection is dropped, while the single
    // letter selected below is kept.
    select(2, 1);
    events().rtfText_MouseUp(Left, 0, 0, 0);
    EXPECT_EQ(editor().selLength(), 0);
    select(0, 1);
    events().rtfText_MouseUp(Left, 0, 0, 0);
    EXPECT_EQ(editor().selLength(), 1);
    EXPECT_EQ(editor().fontBold(), TextControl::AttributeOff) << "one letter takes no format";
    // Since nothing was painted, the painter has not been used up and stays on.
    EXPECT_EQ(mainTool(u"FormatUE").Checked(), 1);
}

TEST_F(TextEvents, TheFormatPainterPaintsOnceOrAlwaysAsOneUndoStep)
{
    editor().setText(u"Quelle und Ziel und mehr"_s);
    select(0, 6);
    editor().setFontBold(true);
    editor().setFontItalic(true);
    editor().setForeColor(0x0000FF);
    // Drops the undo steps of the set-up, so that canUndo() further down speaks for the painting
    // alone.
    editor().setUndoRecording(false);
    editor().setUndoRecording(true);

    select(0, 6);
    TextFormatPainter::Pick(host);
    ASSERT_EQ(mainTool(u"FormatUE").Checked(), 1);
    // Selects "Ziel", at positions 11 to 14; releasing the button paints whatever is selected at
    // that moment.
    select(11, 4);
    events().rtfText_MouseUp(Left, 0, 0, 0);
    EXPECT_EQ(editor().fontBold(), TextControl::AttributeOn);
    EXPECT_EQ(editor().fontItalic(), TextControl::AttributeOn);
    EXPECT_EQ(editor().foreColor(), 0x0000FF);
    EXPECT_EQ(mainTool(u"FormatUE").Checked(), 0) << "a painter for one use goes off";
    editor().undo();
    select(11, 4);
    EXPECT_EQ(editor().fontBold(), TextControl::AttributeOff);
    // Bold, italic and colour were set together. If each were a step of its own, one undo would
    // leave others behind.
    EXPECT_FALSE(editor().canUndo());

    select(0, 6);
    TextFormatPainter::Pick(host);
    // With this parameter the tool stays checked after painting, so one pick-up serves both "Ziel"
    // at 11 and "mehr" at 20.
    mainTool(u"FormatUE").setParameter(u"always"_s);
    for (int start : {11, 20}) {
        select(start, 4);
        events().rtfText_MouseUp(Left, 0, 0, 0);
        EXPECT_EQ(editor().fontBold(), TextControl::AttributeOn) << start;
    }
    EXPECT_EQ(mainTool(u"FormatUE").Checked(), 1);
    // A second click on the tool switches it off.
    TextFormatPainter::Pick(host);
    EXPECT_EQ(mainTool(u"FormatUE").Checked(), 0);
}

TEST_F(TextEvents, PickingUpTakesTheFirstCharacterOfTheSelection)
{
    editor().setText(u"Arial"_s);
    // Only the "A" is formatted, so the selection of all five letters below has mixed formats and
    // the result shows which character was read.
    select(0, 1);
    editor().setFontName(u"Arial"_s);
    editor().setFontSize(12);
    editor().setFontBold(true);
    select(0, 5);
    const FormatPainterCell cell = TextFormatPainter::PickUp(editor());
    EXPECT_EQ(cell.FontName, u"Arial"_s);
    EXPECT_EQ(cell.FontSize, 12);
    EXPECT_TRUE(cell.FontBold);
    // DecimalPlaces holds a marker here that says where the cell came from, not a number of
    // places.
    EXPECT_EQ(cell.DecimalPlaces, FormatPainterCell::FromTextMemo);
    EXPECT_EQ(editor().selLength(), 5) << "the selection is given back";
}

// Works as a round trip: a band at a known viewport point is turned into a frame, the frame's
// place is turned back into viewport pixels, and both have to meet. That catches a scroll, page or
// zoom offset that is left out or applied twice.
TEST_F(TextEvents, AFrameDrawnLandsUnderItsBandInEveryViewZoomAndPage)
{
    // Long enough to fill at least two pages, which the page view cases need; the assertion on
    // pageCount() guards this.
    QStringList lines;
    for (int i = 1; i <= 120; ++i)
        lines << u"Zeile %1 für den Rahmen"_s.arg(i);
    editor().setText(lines.join(u'\n'));
    const struct
    {
        const char *name;
        int view;
        int zoom;
        int page; // in page view, the page whose text area the band starts in
    } cases[] = {
            {"normal view", TextControl::NormalWrap, 100, 0},
            {"normal view at 150 %", TextControl::NormalWrap, 150, 0},
            {"page view, page 1", TextControl::PageView, 100, 0},
            {"page view at 150 %, page 1", TextControl::PageView, 150, 0},
            {"page view, page 2", TextControl::PageView, 100, 1},
            {"page view at 150 %, page 2", TextControl::PageView, 150, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        editor().setViewMode(c.view);
        editor().setZoom(c.zoom);
        QPointF start(40, 60); // viewport pixels
        if (c.view == TextControl::PageView) {
            ASSERT_GE(editor().pageCount(), 2);
            // In page view the point is moved into the text area of the wanted page; in normal
            // view it is used as it is.
            start += editor().textArea(c.page).topLeft();
        }
        const QRect band(pixelsToTwips(int(start.x())), pixelsToTwips(int(start.y())), 1500, 900);
        const TextFrameGeometry::Frame frame = TextFrameGeometry::FromBand(band, editor());
        // The band is measured on the zoomed screen and the frame in unzoomed twips: at 150 % a
        // band of 1500 by 900 gives a frame of 1000 by 600.
        EXPECT_EQ(frame.width, 1500 * 100 / c.zoom);
        EXPECT_EQ(frame.height, 900 * 100 / c.zoom);
        // Where the editor shows a frame of that place.
        const qreal origin = editor().document()->documentMargin();
        const QPointF shown = editor().documentToViewport(
                QPointF(origin + frame.left / 15.0, origin + frame.top / 15.0));
        // One pixel of play allows for the rounding on the way through whole twips.
        EXPECT_NEAR(shown.x(), int(start.x()), 1);
        EXPECT_NEAR(shown.y(), int(start.y()), 1);
    }
}

TEST_F(TextEvents, AFrameDrawnBelowTheLastLineOfTheLastPageLandsUnderItsBand)
{
    editor().setText(u"Eine Zeile"_s);
    editor().setViewMode(TextControl::PageView);
    for (const int zoom : {100, 150}) {
        SCOPED_TRACE(zoom);
        editor().setZoom(zoom);
        // The band starts 200 pixels down a text area that holds a single line, so there is no
        // text under it to measure from and the place has to come from the page itself.
        const QPointF start = editor().textArea(0).topLeft() + QPointF(40, 200);
        const QRect band(pixelsToTwips(int(start.x())), pixelsToTwips(int(start.y())), 1500, 900);
        const TextFrameGeometry::Frame frame = TextFrameGeometry::FromBand(band, editor());
        const qreal origin = editor().document()->documentMargin();
        const QPointF shown = editor().documentToViewport(
                QPointF(origin + frame.left / 15.0, origin + frame.top / 15.0));
        EXPECT_NEAR(shown.x(), int(start.x()), 1);
        EXPECT_NEAR(shown.y(), int(start.y()), 1);
    }
}

TEST_F(TextEvents, DrawingAFrameInsertsItOnlyWhenTheBandOutgrowsFifteenTwips)
{
    // The session flag makes the handlers treat the mouse as drawing a frame. Read only is the
    // mode the editor has during drawing, so the release has a mode to change back.
    host.session().DrawingFrame = true;
    editor().setEditMode(TextControl::ReadOnly);
    events().rtfText_MouseDown(Left, 0, 600, 600);
    events().rtfText_MouseMove(Left, 0, 300, 2000); // left of the start: stays 15 wide
    EXPECT_EQ(events().frameDrawing().band(), QRect(600, 600, 15, 1400));
    // Each move measures the band anew from the press at 600, 600, so the narrow band before
    // leaves no trace: 2100 - 600 = 1500 wide and 1500 - 600 = 900 high.
    events().rtfText_MouseMove(Left, 0, 2100, 1500);
    EXPECT_EQ(events().frameDrawing().band(), QRect(600, 600, 1500, 900));
    events().rtfText_MouseUp(Left, 0, 2100, 1500);
    // At the band's place in the text area, which starts at the document's margin.
    const int margin = pixelsToTwips(int(editor().document()->documentMargin()));
    EXPECT_EQ(host.frames, QList<QRect>{QRect(600 - margin, 600 - margin, 1500, 900)});
    EXPECT_FALSE(host.session().DrawingFrame);
    EXPECT_FALSE(events().frameDrawing().isBandShown());
    EXPECT_EQ(editor().editMode(), TextControl::Editable) << "the user's edit right again";

    // A click that stays within 15 twips inserts nothing and still ends the drawing.
    host.session().DrawingFrame = true;
    // Without the edit right the drawing has to end in ReadAndSelect, not in Editable as above.
    host.session().rEdit = false;
    events().rtfText_MouseDown(Left, 0, 600, 600);
    // Ten twips across are raised to the least width of 15, which is not more than 15. The height
    // of 900 does not help: a band that is too narrow inserts nothing.
    events().rtfText_MouseMove(Left, 0, 610, 1500);
    events().rtfText_MouseUp(Left, 0, 610, 1500);
    EXPECT_EQ(host.frames.size(), 1);
    EXPECT_FALSE(host.session().DrawingFrame);
    EXPECT_EQ(editor().editMode(), TextControl::ReadAndSelect);
}

TEST_F(TextEvents, ARightClickMovesTheCaretUnlessTextIsSelected)
{
    editor().setText(u"eins zwei drei"_s);
    editor().setSelStart(0);
    rightClickAt(6);
    EXPECT_EQ(editor().selStart(), 6);
    EXPECT_TRUE(menu(u"ktxRTFPopup"_s)->isVisible());
    closeMenus();
    select(0, 4);
    // Position 10 lies outside the selected "eins", and even so the click neither moves the caret
    // nor drops the selection.
    rightClickAt(10);
    EXPECT_EQ(editor().selStart(), 0);
    EXPECT_EQ(editor().selLength(), 4);
    closeMenus();
}

TEST_F(TextEvents, NoMenuOpensInALockedDocumentOrWithoutTheEditRight)
{
    editor().setText(u"eins"_s);
    const struct
    {
        const char *name;
        int lock;
        bool rEdit;
        bool opens;
    } cases[] = {{"editable", 0, true, true},
                 {"locked", 1, true, false},
                 {"without the edit right", -1, false, false}};
    // The menu opens only with lock mode 0 and the edit right; 1 stands for a locked document, and
    // -1 goes together with the missing right.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        host.session().DokLockMode = c.lock;
        host.session().rEdit = c.rEdit;
        rightClickAt(2);
        EXPECT_EQ(menu(u"ktxRTFPopup"_s)->isVisible(), c.opens);
        closeMenus();
    }
}

TEST_F(TextEvents, TheTextMenuIsPreparedForTheSelectionTheEditModeAndTables)
{
    editor().setText(u"Text"_s);
    const QKeySequence ctrlA(Qt::CTRL | Qt::Key_A);
    const struct
    {
        const char *name;
        int selection;
        int editMode;
    } cases[] = {{"no selection", 0, TextControl::Editable},
                 {"a selection", 2, TextControl::Editable},
                 {"read only", 2, TextControl::ReadOnly}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Gives every round the same start: the selection is made in an editable text and the mode
        // under test is set after it.
        editor().setEditMode(TextControl::Editable);
        select(0, c.selection);
        editor().setEditMode(c.editMode);
        // Only the release is sent, without a press, so the selection made above is what the menu
        // is prepared for.
        events().rtfText_MouseUp(Right, 0, 30, 30);
        const bool selected = c.selection > 0;
        for (const char16_t *key : {u"GoogleSuche", u"WikiSuche", u"WoertbSuche", u"Synonyms"})
            EXPECT_EQ(item(u"ktxRTFPopup", key)->Enabled(), selected);
        EXPECT_EQ(item(u"ktxRTFPopup", u"SelectAll")->Visible(), !selected);
        EXPECT_EQ(item(u"ktxRTFPopup", u"SelectNone")->Visible(), selected);
        // Ctrl+A wanders between the two commands: it selects everything while nothing is selected
        // and lifts the selection otherwise. The other command must give the shortcut up, because
        // Qt treats one key sequence on two active actions as ambiguous and triggers neither.
        EXPECT_EQ(mainTool(selected ? u"SelectNone" : u"SelectAll").Shortcuts(),
                  QList<QKeySequence>{ctrlA});
        EXPECT_TRUE(mainTool(selected ? u"SelectAll" : u"SelectNone").Shortcuts().isEmpty());
        EXPECT_TRUE(item(u"ktxRTFPopup", u"Chars")->Visible());
        // The entry stays visible in a read-only text and is merely disabled.
        EXPECT_EQ(mainTool(u"Chars").Enabled(), c.editMode != TextControl::ReadOnly);
        EXPECT_FALSE(item(u"ktxRTFPopup", u"TableZeileDel")->Visible());
        closeMenus();
    }
    // The last round left the text read only, and the table insert needs it editable again.
    editor().setEditMode(TextControl::Editable);
    editor().setSelStart(4);
    ASSERT_TRUE(editor().tableInsert(2, 2));
    events().rtfText_MouseUp(Right, 0, 30, 30);
    EXPECT_TRUE(item(u"ktxRTFPopup", u"TableZeileDel")->Visible());
    EXPECT_TRUE(item(u"ktxRTFPopup", u"TableSpalteDel")->Visible());
    closeMenus();
}

TEST_F(TextEvents, OnALinkTheLinkMenuOpensInstead)
{
    editor().setText(u"Link here"_s);
    editor().setSelStart(0);
    editor().setSelLength(4);
    ASSERT_TRUE(editor().fieldInsert(u"Link"_s));
    editor().setFieldKind(TextControl::FieldLink);
    editor().setFieldData(u"https://example.org"_s);
    // Puts the caret inside the link. Without a press before it, the release finds it still there
    // and chooses the menu for this place.
    editor().setSelStart(2);
    events().rtfText_MouseUp(Right, 0, 30, 30);
    EXPECT_TRUE(menu(u"Links"_s)->isVisible());
    EXPECT_FALSE(menu(u"ktxRTFPopup"_s)->isVisible());
    closeMenus();
}

TEST_F(TextEvents, AFieldClickHighlightsItsInputFieldUnlockedAndFocusesItLocked)
{
    host.addInputFields(3);
    // All three fields start in the highlight colour, so after the click the white ones show that
    // the handler resets the fields that were not clicked.
    for (TextControl *field : host.fields) {
        field->setEditMode(TextControl::ReadOnly);
        TextTools::setInputFieldSetting(*field, DocumentLock::UnlockedLook);
        field->setBackColor(0xC0FFFF);
    }
    host.session().DokLockMode = 0;
    // Field numbers count from 1 and host.fields from 0, so field 2 is at(1).
    events().rtfText_FieldClicked(2);
    // The focus checks come after the event loop has run, so a focus change that was posted counts
    // too.
    QCoreApplication::processEvents();
    EXPECT_EQ(host.fields.at(0)->backColor(), 0xFFFFFF);
    EXPECT_EQ(host.fields.at(1)->backColor(), 0xC0FFFF);
    EXPECT_EQ(host.fields.at(2)->backColor(), 0xFFFFFF);
    EXPECT_TRUE(host.fields.at(1)->hasFocus());
    EXPECT_TRUE(mainTool(u"FieldDel").Visible());
    EXPECT_FALSE(mainTool(u"InsertLine").Enabled());
    EXPECT_FALSE(mainTool(u"InsertTextframe").Enabled());

    // In the locked document the clicked field still gets the focus, but it stays white from the
    // click before.
    host.session().DokLockMode = 1;
    events().rtfText_FieldClicked(3);
    QCoreApplication::processEvents();
    EXPECT_TRUE(host.fields.at(2)->hasFocus());
    EXPECT_EQ(host.fields.at(2)->backColor(), 0xFFFFFF) << "locked fields are not highlighted";
}

TEST_F(TextEvents, TheFirstInputFieldMakesTheMemoAForm)
{
    TextControl *first = events().rtfText_InputFieldWanted(4);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Tag, u"Feld4"_s);
    EXPECT_EQ(host.session().nTextControls, 1);
    EXPECT_EQ(mainTool(u"DokLock").Checked(), 1);
    EXPECT_FALSE(host.gridLines);

    // Both values are set against what the first field brought about, so a second field that made
    // the memo a form again would be noticed.
    mainTool(u"DokLock").setChecked(0);
    host.gridLines = true;
    events().rtfText_InputFieldWanted(9);
    EXPECT_EQ(host.session().nTextControls, 2);
    EXPECT_EQ(mainTool(u"DokLock").Checked(), 0) << "later ones do not";
    EXPECT_TRUE(host.gridLines);

    events().rtfText_InputFieldState(9);
    // Field 9 sits at index 1 because the list follows the order of creation, not the field
    // number.
    EXPECT_EQ(host.txIns().at(1)->editMode(), TextControl::Editable);
}

TEST_F(TextEvents, TheFocusGoesBackIntoTheFormAndDrawingKeepsTheTextReadOnly)
{
    host.addInputFields(2);
    host.session().DokLockMode = 1;
    // The remembered field decides where the focus goes: number 2 is at(1).
    text.lock().setCurrentInputField(2);
    editor().setFocus();
    events().rtfText_GotFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(host.fields.at(1)->hasFocus());
    EXPECT_EQ(editor().editMode(), TextControl::ReadAndSelect);

    // Unlocked again, so the focus stays with the text, and only the running drawing decides the
    // mode.
    host.session().DokLockMode = 0;
    host.session().DrawingFrame = true;
    events().rtfText_GotFocus();
    EXPECT_EQ(editor().editMode(), TextControl::ReadOnly);

    // Without the edit right the editor keeps its mode.
    host.session().DokLockMode = -1;
    host.session().DrawingFrame = false;
    // Set by hand from the ReadOnly that drawing left behind; the handler must not touch it while
    // the lock mode is -1.
    editor().setEditMode(TextControl::ReadAndSelect);
    events().rtfText_GotFocus();
    EXPECT_EQ(editor().editMode(), TextControl::ReadAndSelect);
}

TEST_F(TextEvents, LockingTwiceOnlySendsTheRememberedFieldBackToTheFirst)
{
    host.addInputFields(1);
    text.lock().SetDockLockMode(1);
    // Taken after the first locking, so that just the refreshes of the second one would count.
    const int refreshes = int(host.iconRefreshes.size());
    // Only one input field exists, so a remembered 3 cannot be right. Together with the odd back
    // colour it shows how far the second call goes: the number returns to 1, while the colour and
    // the icons are left alone.
    text.lock().setCurrentInputField(3);
    editor().setBackColor(0x123456);
    text.lock().SetDockLockMode(1);
    EXPECT_EQ(text.lock().CurrentInputField(), 1);
    EXPECT_EQ(editor().backColor(), 0x123456);
    EXPECT_EQ(int(host.iconRefreshes.size()), refreshes);
}

TEST_F(TextEvents, ADoubleClickOnThePictureOpensItInTheViewer)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    // The buffer is still closed here; QImage opens it for writing itself.
    picture.save(&buffer, "PNG");
    const int id = editor().imageInsert(png, 0);
    // The picture takes up one character of the text, so selecting that character selects the
    // picture.
    select(0, 1);
    ASSERT_EQ(editor().objectSelected(TextControl::PictureObject), id);
    // An id other than that of the selected picture must not start the viewer.
    events().rtfText_ObjectDblClicked(id + 1);
    EXPECT_TRUE(host.mainCommands.isEmpty());
    events().rtfText_ObjectDblClicked(id);
    EXPECT_EQ(host.mainCommands, QStringList{u"PicOpen"_s});
    events().rtfText_ObjectClicked(id);
    EXPECT_TRUE(menu(u"ktxBildattrib"_s)->isVisible());
    closeMenus();
}
