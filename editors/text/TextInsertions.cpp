/*
 * Inserts things into a text memo at the user's command: time stamps, dates and times, pictures,
 * screen captures, horizontal lines and text frames. Run picks the insertion by the tool's key,
 * and each one first checks that its target editor is editable, leaving the text alone otherwise.
 * Most finish within the call. The text frame merely prepares the editor for drawing, and its
 * TextCommandEnd tells the caller whether the drawing began.
 */
#include "TextInsertions.h"
#include "TextMemoHost.h"

#include <core/FileHandlingDialogs.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/ProgramFolder.h>
#include <core/TimeStampLine.h>
#include <memosession/MemoSession.h>
#include <platform/com/ComObjects.h>
#include <platform/com/GlimpserTypes.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/OutsideFile.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/VBFormat.h>
#include <platform/textcontrol/TextControl.h>

#include <QApplication>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx::TextInsertions {

namespace {

using End = TextCommandEnd;
using platform::TextControl;

// What the user may not type into (a memo opened read-only, the text of a locked form) takes
// no insertion either: it would show text that is never saved.
bool takesInsertions(const TextControl &editor)
{
    return editor.editMode() == TextControl::Editable;
}

// The stamp replaces the selected text. Afterwards the focus goes to the memo, so the user can
// type on at once.
void timeStamp(TextMemoHost &host)
{
    TextControl &editor = host.rtfText();
    if (!takesInsertions(editor))
        return;
    editor.setSelText(TimeStampLine::Line(editor.text(),
                                          QDateTime::currentDateTime(),
                                          Global::ShortDateTimeFormat,
                                          host.session().UserFullName));
    editor.setFocus();
}

void dateOrTime(TextMemoHost &host, const QString &key)
{
    // Into whichever text editor has the focus: an input field of a locked form takes it too.
    auto *focused = qobject_cast<TextControl *>(QApplication::focusWidget());
    // With no text editor in focus the cast gives null and the memo's editor is used. The check
    // below is made on the chosen target, so an editable input field takes the date even when the
    // memo itself does not.
    TextControl &target = focused ? *focused : host.rtfText();
    if (!takesInsertions(target))
        return;
    target.setSelText(DateOrTimeText(key, QDateTime::currentDateTime()));
}

// Returns Direct when the text is not editable and nothing has begun. Otherwise the editor stays
// read-only with a cross pointer after the return, until TextFrameDrawing::finish restores the
// edit mode and the pointer and clears DrawingFrame.
End startTextFrame(TextMemoHost &host)
{
    TextControl &editor = host.rtfText();
    if (editor.editMode() != TextControl::Editable)
        return End::Direct;
    // Read-only while the frame is drawn; the editor's mouse events draw and insert it.
    editor.setEditMode(TextControl::ReadOnly);
    if (host.activeControlName() != u"rtfText")
        editor.setFocus();
    editor.setMousePointer(TextControl::PointerCross);
    host.session().DrawingFrame = true;
    return End::Common;
}

void insertPicture(TextMemoHost &host)
{
    if (!takesInsertions(host.rtfText()))
        return;
    const QString path = FileHandling::ShowFileDialog(/*isOpen*/ true,
                                                      u"<LastImpPfad>"_s,
                                                      {},
                                                      u"Insert Picture or Graphic"_s,
                                                      PictureFilter(),
                                                      1,
                                                      /*multiSelect*/ false);
    // An empty or one-character path counts as no choice, and the command ends without a message.
    if (path.size() < 2)
        return;
    // A FIFO, a device or a file no reader here knows (a Windows Metafile among them) is named
    // as such, and the memo stays as it was.
    const platform::OutsideRead picture
            = platform::ReadOutsidePicture(path, platform::TextControl::MaxPictureFileBytes);
    if (!picture.ok()) {
        Global::ShowMsg(picture.Error, /*vbExclamation*/ 48, u"Insert Picture or Graphic"_s);
        return;
    }
    // The last two arguments are the scale in percent across and down, so a picture from a file
    // keeps its own size.
    host.rtfText().imageInsert(picture.Bytes, -1, 100, 100);
}

// Takes the picture with a helper object, fits it to the text width and inserts it by way of a
// temporary bitmap file. What it throws goes to the Guard around the call in Run.
void screenCapture(TextMemoHost &host)
{
    using namespace platform::com;
    TextControl &editor = host.rtfText();
    if (!takesInsertions(editor))
        return;
    _clsScrCapt *capture = nullptr;
    // object owns the helper, and capture is just a typed pointer to it. It has to live to the end
    // of the function, because PicWidth is still read after the capture.
    const std::unique_ptr<QObject> object = CreateObjectAs(QString::fromLatin1(ScrCaptProgId),
                                                           Global::ProgramFolder(),
                                                           capture);
    QImage picture;
    const int status = capture->Capture2Picture(editor.window(), picture, /*bIsEnglisch*/ true);
    // A capture that did not finish inserts nothing. The user gets a message only when the helper
    // has an error number; with 0 the command ends silently.
    if (status != CaptDone) {
        if (capture->FehlerID() != 0)
            Global::ShowMsg(capture->FehlerText(),
                            /*vbExclamation*/ 48,
                            u"Error: "_s + QString::number(capture->FehlerID()));
        return;
    }
    const platform::PageSettings &page = editor.pageSettings();
    // The room for the picture is the page width less both side margins.
    const int scale = ScreenCaptureScale(page.PageWidth - page.MarginLeft - page.MarginRight,
                                         capture->PicWidth());
    const QString file = Global::TempFolder + u"imgClp"_s;
    // save reports failure just by its result, so it is turned into an error here; otherwise
    // imageInsert would be given a file that is absent or incomplete.
    if (!picture.save(file, "BMP"))
        throw Error(75, u"Path/File access error"_s, file);
    editor.imageInsert(file, -1, scale, scale);
}

// A switch for the current paragraph: a line already below it is removed, otherwise one is added
// and a new paragraph begun.
void horizontalLine(TextMemoHost &host)
{
    MemoSession &s = host.session();
    TextControl &editor = host.rtfText();
    if (!takesInsertions(editor))
        return;
    s.AllowUpdateToolbar = false;
    // Frame, paragraph break and second frame change form one undo step. The group, the bulk
    // update and the toolbar flag are closed in the reverse of the order in which they were
    // opened.
    editor.beginUndoGroup();
    editor.setBulkUpdate(true);
    if (editor.paragraphFrame() == FrameLineBelowShown) {
        editor.setParagraphFrame(FrameNone);
    } else {
        // The line goes below this paragraph; the next one begins without it.
        editor.setParagraphFrame(FrameLineBelow);
        editor.setSelText(u"\r\n"_s);
        editor.setParagraphFrame(FrameNone);
    }
    editor.setBulkUpdate(false);
    editor.endUndoGroup();
    s.AllowUpdateToolbar = true;
}

} // namespace

// Both texts use the user's format setting, with the program's format as the default. Any key
// other than InsertDate gives the time, so callers must pass one of the two keys.
QString DateOrTimeText(const QString &key, const QDateTime &now)
{
    const QString date = platform::vb::Format(
            now, Global::ReadSetting(u"FormatDate"_s, Global::DateFormat).toString());
    const QString time = platform::vb::Format(
            now, Global::ReadSetting(u"FormatTime"_s, Global::TimeFormat).toString());
    return key == u"InsertDate" ? date : time;
}

// Gives the percentage at which a picture fits the text width; a narrower picture stays at 100 and
// is never enlarged. For a text width of 9000 and a picture of 12000, one hundredth is 120 and the
// result is 75. Both steps round, so 12345 gives 123 and then 73.
int ScreenCaptureScale(int textWidth, int pictureWidth)
{
    if (pictureWidth <= textWidth)
        return 100;
    const double hundredth = std::nearbyint(pictureWidth / 100.0);
    return int(std::nearbyint(textWidth / hundredth));
}

QString PictureFilter()
{
    // Descriptions and patterns alternate, so a new format needs both entries, in this order.
    static const char16_t *const pairs[] = {
            u"Supported Formats (*.wmf;*.jpg;*.jpeg;*.png;*.dib;*.gif;*.gfa;*.tif;*.tiff)",
            u"*.wmf;*.jpg;*.jpeg;*.png;*.dib;*.gif;*.gfa;*.tif;*.tiff",
            u"Windows Metafile (*.wmf)",
            u"*.wmf",
            u"JPEG File Interchange Format (*.jpg;*.jpeg)",
            u"*.jpg;*.jpeg",
            u"Portable Network Graphics (*.png)",
            u"*.png",
            u"Windows Bitmap (*.bmp;*.dib)",
            u"*.bmp;*.dib",
            u"GIF (Graphics Interchange Format) (*.gif;*.gfa)",
            u"*.gif;*.gfa",
            u"TIF (Tagged Image Format) (*.tif;*.tiff)",
            u"*.tif;*.tiff",
    };
    QString filter;
    // Each part ends with a null character, the last one too. The separator is added as a QChar
    // because a null inside a literal would end it.
    for (const char16_t *part : pairs)
        filter += QString::fromUtf16(part) + QChar(0);
    return filter;
}

// Keys are compared exactly, including case. A key that matches none of them changes nothing and
// still returns Common.
TextCommandEnd Run(TextMemoHost &host, platform::CommandTool &Command)
{
    const QString &key = Command.key();
    if (key == u"TimeStamp")
        timeStamp(host);
    else if (key == u"InsertDate" || key == u"InsertTime")
        dateOrTime(host, key);
    else if (key == u"InsertTextframe")
        return startTextFrame(host);
    else if (key == u"InsertImage")
        insertPicture(host);
    else if (key == u"InsertLine")
        horizontalLine(host);
    else if (key == u"ScrCapt")
        platform::Guard(u"ScrCapt"_s, [&host] { screenCapture(host); });
    return End::Common;
}

} // namespace qx::TextInsertions
