#include "PictureCommands.h"

#include <core/FileHandlingDialogs.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalTempFolder.h>
#include <core/MSubclass.h>
#include <editors/calc/CalcCellCommands.h>
#include <memosession/MemoContent.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextDialogs.h>

#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <QScopeGuard>

using namespace Qt::Literals::StringLiterals;

namespace qx::PictureCommands {

namespace {

using platform::TextControl;

constexpr int ExclamationOk = 48;
const QString SaveTitle = u"Save as Image..."_s;
const QString FileAccessTitle = u"Error during file access."_s;

struct ImageKind
{
    QString extension;
    QByteArray format;
    QString name;
};

// In the order of the save filter.
const ImageKind Kinds[] = {
        {u".gif"_s, "gif", u"Graphics Interchange"_s},
        {u".jpg"_s, "jpeg", u"JPEG File Interchange"_s},
        {u".jp2"_s, "jp2", u"JPEG 2000"_s},
        {u".png"_s, "png", u"Portable Network Graphics"_s},
        {u".tif"_s, "tiff", u"Tagged Image Format"_s},
        {u".tga"_s, "tga", u"Truevision Targa"_s},
        {u".wmf"_s, "wmf", u"Windows Metafile"_s},
        {u".bmp"_s, "bmp", u"Windows Bitmap"_s},
        {u".pcx"_s, "pcx", u"Zsoft Paintbrush"_s},
};
const ImageKind &Bitmap = Kinds[7];

// Where "PicSave" writes for a chosen path and how: by the path's last four characters in any
// case; any other ending is a Windows bitmap and gets ".bmp" unless it already ends so.
struct SaveTarget
{
    QString path;
    QByteArray format; // the image writer's format name
    QString kindName;  // as the save filter names the kind
};

SaveTarget SaveTargetFor(const QString &chosenPath)
{
    const QString ending = chosenPath.right(4).toLower();
    for (const ImageKind &kind : Kinds) {
        if (kind.extension == ending)
            return {chosenPath, kind.format, kind.name};
    }
    return {chosenPath + Bitmap.extension, Bitmap.format, Bitmap.name};
}

QString SaveFilter()
{
    QStringList parts;
    for (const ImageKind &kind : Kinds)
        parts << u"%1 (*%2)"_s.arg(kind.name, kind.extension) << u"*"_s + kind.extension;
    return parts.join(u'|');
}

// The selected picture of the memo's text, null when there is none or the memo may not give
// its content away.
QImage selectedPicture(frmMemo &memo)
{
    if (memo.aktNode.Picture != MemoContent::TextMemo || !memo.rExp)
        return {};
    const TextControl &editor = *memo.rtfText;
    const int picture = editor.objectSelected(TextControl::PictureObject);
    return picture ? QImage::fromData(editor.objectPicture(picture)) : QImage();
}

// Writes the whole file or nothing: a file that was there stays as it was on failure, which
// is reported with the path.
bool writePicture(const QImage &picture, const QString &path, const QByteArray &format)
{
    bool written = false;
    {
        MSubclass::Hourglass(true);
        const auto pointerBack = qScopeGuard([] { MSubclass::Hourglass(false); });
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            QImageWriter writer(&file, format);
            written = writer.write(picture) && file.commit();
        }
    }
    if (!written)
        Global::ShowMsg(u"The picture could not be saved:\r\r"_s + path,
                        ExclamationOk,
                        FileAccessTitle);
    return written;
}

void openInViewer(frmMemo &memo, const QImage &picture)
{
    if (!Global::EnsureTempFolder())
        return;
    const QString path = Global::TempFolder + CalcCellCommands::PictureFileName(memo.aktNode.Text);
    if (writePicture(picture, path, Bitmap.format))
        FileHandling::ShellRunFile(path);
}

void saveAs(frmMemo &memo, const QImage &picture)
{
    const QString chosen = FileHandling::ShowFileDialog(false,
                                                        u"<LastExpPfad>"_s,
                                                        CalcCellCommands::PictureNameStem(
                                                                memo.aktNode.Text),
                                                        SaveTitle,
                                                        SaveFilter(),
                                                        2,
                                                        false);
    if (chosen.size() <= 4)
        return;
    const SaveTarget target = SaveTargetFor(chosen);
    if (!QImageWriter::supportedImageFormats().contains(target.format)) {
        Global::ShowMsg(target.kindName + u" pictures cannot be written on this system."_s,
                        ExclamationOk,
                        SaveTitle);
        return;
    }
    writePicture(picture, target.path, target.format);
}

} // namespace

void Run(frmMemo *memo, platform::CommandTool &Command)
{
    if (!memo)
        return;
    const QString key = Command.key();
    if (key == u"PicAttrib") {
        TextControl &editor = *memo->rtfText;
        if (editor.objectSelected(TextControl::AnyObject) == 0)
            return;
        platform::TextDialogs::ObjectAttributes(editor);
        memo->UpdateToolbar();
        return;
    }
    const QImage picture = selectedPicture(*memo);
    if (picture.isNull())
        return;
    if (key == u"PicOpen")
        openInViewer(*memo, picture);
    else if (key == u"PicSave")
        saveAs(*memo, picture);
}

} // namespace qx::PictureCommands
