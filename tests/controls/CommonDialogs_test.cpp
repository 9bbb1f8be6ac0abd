/*
 * Drives four dialog wrappers with nobody at the screen. A DialogAnswer installs a callback that
 * receives the modal wait, sets up the Qt dialog as a user would and accepts or rejects it; the
 * test then reads the wrapper's properties back. The answerer is one shared slot, so a
 * DialogAnswer must be built before Show and outlive that call. Failures go through errorNumberOf,
 * which turns a thrown ComError into its number. Table tests build a fresh wrapper for each row,
 * so no state passes from one row to the next.
 */
#include <controls/BrowseFolderDLG.h>
#include <controls/FontViewDLG.h>
#include <controls/OpenSaveDLG.h>
#include <controls/PrintViewDLG.h>

#include <platform/runtime/ComError.h>
#include <platform/runtime/ModalWait.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>

#include <support/QtGtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using qx::platform::ModalWait::SetAnswerer;

namespace {

// Answers every modal wait of one test through answer, and nothing after it.
class DialogAnswer
{
public:
    using Answer = std::function<void(QDialog &, const QString &kind)>;
    // The installed lambda holds its own copy of answer, so a temporary may be passed in, but it
    // reaches the counters through this. The object must therefore stay at its address while it is
    // installed.
    explicit DialogAnswer(Answer answer)
    {
        SetAnswerer([this, answer](QDialog &dialog, const QString &kind) {
            // The records are written before answer runs, so they hold the current dialog even
            // while the answer itself is checking something.
            ++shown;
            lastKind = kind;
            lastName = dialog.objectName();
            answer(dialog, kind);
        });
    }
    // Installs an empty answerer, since the old one points into this object and would dangle. It
    // does not bring back an earlier one, so the lifetimes of two DialogAnswers must not overlap.
    ~DialogAnswer() { SetAnswerer({}); }
    // A copy would count nothing, as the lambda writes to the original, and its destructor would
    // remove the answerer too early.
    DialogAnswer(const DialogAnswer &) = delete;
    DialogAnswer &operator=(const DialogAnswer &) = delete;

    // Stays 0 when Show gives up before it opens a dialog, which the tables use to tell early
    // failures from cancels.
    int shown = 0;
    QString lastKind;
    QString lastName;
};

void reject(QDialog &dialog, const QString &)
{
    dialog.reject();
}

// Returns the Number of a ComError thrown by call, or 0 when call returns normally. Other
// exceptions pass through to the test framework. An assignment inside call does not happen when
// its right-hand side throws, so the caller's variable keeps its starting value.
int errorNumberOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const platform::ComError &e) {
        return e.Number;
    }
    return 0;
}

// A paint device of a chosen vertical resolution.
QImage deviceOf(int dpi)
{
    QImage image(4, 4, QImage::Format_RGB32);
    // QImage stores dots per metre as whole numbers: 96 / 0.0254 is 3779.5 and becomes 3780, which
    // reads back as 96.01 and so as 96 dpi.
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    return image;
}

} // namespace

TEST(OpenSaveDLG, OpenReturnsTheChosenFileWithoutPadding)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(u"data"_s));
    const QString file = root.filePath(u"data/a.txt"_s);
    // Creates an empty file, so that the path chosen later exists when the dialog is accepted. The
    // temporary QFile closes it at the end of the statement.
    QFile(file).open(QIODevice::WriteOnly);

    OpenSaveDLG dlg;
    dlg.setFileName(u"  earlier.txt "_s);
    dlg.setInitDir(root.filePath(u"data"_s));
    // Labels and patterns alternate, parted by NULs, with two NULs at the end. The _s literal
    // takes its length from the array and so keeps the NULs; a plain character pointer would end
    // at the first one.
    dlg.setFilter(u"Text files\0*.txt;*.text\0All files\0*.*\0\0"_s);
    QStringList filtersSeen;
    DialogAnswer answer([&](QDialog &dialog, const QString &) {
        auto &files = static_cast<QFileDialog &>(dialog);
        // Copied out during the wait, because the dialog need not exist any more once Show has
        // returned.
        filtersSeen = files.nameFilters();
        files.selectFile(file);
        dialog.accept();
    });
    EXPECT_TRUE(dlg.Show(true));
    EXPECT_EQ(answer.lastKind, u"filedialog"_s);
    EXPECT_EQ(answer.lastName, u"OpenSaveDLG"_s);
    EXPECT_EQ(dlg.ReturnPath(), file);
    EXPECT_FALSE(dlg.ReturnPath().contains(QChar(u'\0')));
    // The preset had blanks around it, so this shows two things: the name reads back trimmed, and
    // the choice goes to ReturnPath only.
    EXPECT_EQ(dlg.FileName(), u"earlier.txt"_s) << "Show leaves FileName alone";
    EXPECT_EQ(filtersSeen, (QStringList{u"Text files (*.txt *.text)"_s, u"All files (*.*)"_s}));
}

TEST(OpenSaveDLG, FilterPairsAreSplitOnlyAtNuls)
{
    // Without a NUL the text "Text|*.txt" is a label with no pattern and comes back as it is. An
    // empty filter gives an empty list, not a list with one empty entry.
    const struct
    {
        const char *name;
        QString filter;
        QStringList filters;
    } cases[] = {
            {"one pair", u"Memos\0*.qxr\0\0"_s, {u"Memos (*.qxr)"_s}},
            {"a bar is no separator", u"Text|*.txt\0\0"_s, {u"Text|*.txt"_s}},
            {"empty list", QString(), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OpenSaveDLG::NameFilters(c.filter), c.filters);
    }
}

TEST(OpenSaveDLG, CancelAndOverlongNames)
{
    // A cancel is error 18 only with CancelError on; otherwise Show just returns false. The name
    // limit lies between 250 and 251 characters: the longer one raises error 5 and no dialog
    // opens.
    const struct
    {
        const char *name;
        bool cancelError;
        QString fileName;
        int error;
        int dialogsShown;
    } cases[] = {
            {"cancel", false, {}, 0, 1},
            {"cancel with CancelError", true, {}, 18, 1},
            {"250 characters open the dialog", false, QString(250, u'x'), 0, 1},
            {"251 characters do not", false, QString(251, u'x'), 5, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OpenSaveDLG dlg;
        // An old path is set so that a cancel can be seen to clear it; starting from an empty path
        // would prove nothing.
        dlg.setReturnPath(u"/old/path"_s);
        dlg.setCancelError(c.cancelError);
        dlg.setFileName(c.fileName);
        DialogAnswer answer(reject);
        // Stays false when Show throws, so the check below holds for the error rows as well as for
        // a plain cancel.
        bool shown = false;
        EXPECT_EQ(errorNumberOf([&] { shown = dlg.Show(false); }), c.error);
        EXPECT_FALSE(shown);
        EXPECT_EQ(answer.shown, c.dialogsShown);
        if (c.dialogsShown) {
            EXPECT_EQ(dlg.ReturnPath(), QString());
        }
    }
}

TEST(OpenSaveDLG, ShortFileNameReadsEmptyForAFileNotThereYet)
{
    QTemporaryDir root;
    OpenSaveDLG dlg;
    dlg.setShortFileName(true);
    DialogAnswer answer([&](QDialog &dialog, const QString &) {
        auto &files = static_cast<QFileDialog &>(dialog);
        // The directory has to be set first, as "new.txt" is relative and is meant to lie in the
        // temporary folder.
        files.setDirectory(root.path());
        files.selectFile(u"new.txt"_s);
        dialog.accept();
    });
    EXPECT_TRUE(dlg.Show(false));
    EXPECT_EQ(dlg.ReturnPath(), QString());
    // The same choice reads differently once the flag is off, with no second Show. The full path
    // is therefore kept, and ShortFileName takes effect when ReturnPath is read.
    dlg.setShortFileName(false);
    EXPECT_EQ(dlg.ReturnPath(), root.filePath(u"new.txt"_s));
}

TEST(BrowseFolderDLG, ChosenFolderGetsOneTrailingSlash)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(u"Daten"_s));
    // A folder gets a slash appended, while "/" already ends in one and must not become "//".
    const struct
    {
        const char *name;
        QString folder;
        QString path;
    } cases[] = {
            {"a folder", root.filePath(u"Daten"_s), root.filePath(u"Daten/"_s)},
            {"the root", u"/"_s, u"/"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        BrowseFolderDLG dlg;
        dlg.setPrompt(u" Choose <b>the</b> folder "_s);
        DialogAnswer answer([&](QDialog &dialog, const QString &) {
            auto &files = static_cast<QFileDialog &>(dialog);
            // The prompt loses its outer blanks, but its markup characters stay as plain text. It
            // is checked here because the label belongs to the living dialog.
            EXPECT_EQ(files.labelText(QFileDialog::LookIn), u"Choose <b>the</b> folder"_s);
            files.setDirectory(c.folder);
            files.selectFile(c.folder);
            dialog.accept();
        });
        EXPECT_TRUE(dlg.Show());
        EXPECT_EQ(answer.lastKind, u"folderdialog"_s);
        EXPECT_EQ(dlg.ReturnPath(), c.path);
        EXPECT_FALSE(dlg.CancelError());
    }
}

TEST(BrowseFolderDLG, CancelGivesNoPathAndNoError)
{
    BrowseFolderDLG dlg;
    DialogAnswer answer(reject);
    EXPECT_EQ(errorNumberOf([&] { EXPECT_FALSE(dlg.Show()); }), 0);
    // This read has to come before the next check, since reading the empty path is what changes
    // CancelError.
    EXPECT_EQ(dlg.ReturnPath(), QString());
    EXPECT_TRUE(dlg.CancelError()) << "reading an empty path switches it on";
}

namespace {

// Confirms a print dialog as the dialog would leave its printer.
DialogAnswer::Answer confirmPrint(std::function<void(QPrinter &)> choose)
{
    // The returned answer keeps its own copy of choose and can outlive the argument.
    return [choose](QDialog &dialog, const QString &) {
        auto &print = static_cast<QPrintDialog &>(dialog);
        choose(*print.printer());
        // Only stores the result code. Calling accept would run the print dialog's own handling,
        // which may write its widgets' state over the range just set on the printer.
        print.setResult(QDialog::Accepted);
    };
}

} // namespace

TEST(PrintViewDLG, ConfirmedChoicesAreReadBack)
{
    // Only a page range changes FromPage and ToPage, here from 2 and 5 to 3 and 4. The other two
    // choices keep the preset pages and read back as PrintALL, and choosing the selection also
    // turns DisableSelection on.
    const struct
    {
        const char *name;
        std::function<void(QPrinter &)> choose;
        bool printAll;
        int from, to;
        bool disableSelection;
    } cases[] = {
            {"all pages", [](QPrinter &p) { p.setPrintRange(QPrinter::AllPages); }, true, 2, 5, false},
            {"pages 3 to 4",
             [](QPrinter &p) {
                 p.setPrintRange(QPrinter::PageRange);
                 p.setFromTo(3, 4);
             },
             false,
             3,
             4,
             false},
            {"the selection",
             [](QPrinter &p) { p.setPrintRange(QPrinter::Selection); },
             true,
             2,
             5,
             true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PrintViewDLG dlg;
        dlg.setPageNums(true);
        dlg.setFromPage(2);
        dlg.setToPage(5);
        dlg.setMaxPage(10);
        dlg.setCopies(2);
        // Preset to the opposite of the expected value, so that a pass proves Show has written it.
        dlg.setPrintALL(!c.printAll);
        DialogAnswer answer(confirmPrint(c.choose));
        ASSERT_TRUE(dlg.Show());
        EXPECT_EQ(answer.lastName, u"PrintViewDLG"_s);
        EXPECT_EQ(dlg.PrintALL(), c.printAll);
        EXPECT_EQ(dlg.FromPage(), c.from);
        EXPECT_EQ(dlg.ToPage(), c.to);
        EXPECT_EQ(dlg.DisableSelection(), c.disableSelection);
        EXPECT_FALSE(dlg.PrintCancel());
        EXPECT_EQ(dlg.Copies(), 2);
        EXPECT_EQ(dlg.MaxPage(), 10);
        EXPECT_NE(dlg.PrinthDC(), nullptr);
    }
}

TEST(PrintViewDLG, PresetsReachTheDialog)
{
    PrintViewDLG dlg;
    dlg.setDisablePntToFile(true);
    dlg.setHidePntToFile(true);
    dlg.setDisableSelection(true);
    dlg.setNoPageNums(true);
    dlg.setMaxPage(7);
    QPrintDialog::PrintDialogOptions options;
    DialogAnswer answer([&](QDialog &dialog, const QString &) {
        auto &print = static_cast<QPrintDialog &>(dialog);
        options = print.options();
        EXPECT_EQ(print.maxPage(), 7);
        EXPECT_EQ(print.minPage(), 0);
        // Rejecting is enough, because this test looks only at what the dialog was given.
        dialog.reject();
    });
    EXPECT_FALSE(dlg.Show());
    EXPECT_FALSE(options.testFlag(QAbstractPrintDialog::PrintToFile));
    EXPECT_FALSE(options.testFlag(QAbstractPrintDialog::PrintSelection));
    EXPECT_FALSE(options.testFlag(QAbstractPrintDialog::PrintPageRange));
}

TEST(PrintViewDLG, CancelOrOverflowChangesNothingButPrintCancel)
{
    // 40000 does not fit a signed 16-bit number, whose top is 32767, and raises error 6. Page 12
    // fits but exceeds the MaxPage of 10, so Show returns false and sets PrintCancel without
    // opening a dialog.
    const struct
    {
        const char *name;
        int fromPage;
        int error;
        int dialogsShown;
    } cases[] = {
            {"cancel", 1, 0, 1},
            {"a page beyond 16 bits", 40000, 6, 0},
            {"a page beyond MaxPage fails like a cancel", 12, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PrintViewDLG dlg;
        dlg.setMaxPage(10);
        // Even 40000 is set outside errorNumberOf: the setter takes it, and the range is checked
        // only in Show.
        dlg.setFromPage(c.fromPage);
        dlg.setToPage(c.fromPage);
        dlg.setPrintALL(false);
        DialogAnswer answer(reject);
        bool shown = false;
        EXPECT_EQ(errorNumberOf([&] { shown = dlg.Show(); }), c.error);
        EXPECT_FALSE(shown);
        EXPECT_EQ(answer.shown, c.dialogsShown);
        if (!c.error) {
            EXPECT_TRUE(dlg.PrintCancel());
        }
        EXPECT_EQ(dlg.FromPage(), c.fromPage);
        EXPECT_FALSE(dlg.PrintALL());
    }
}

TEST(FontViewDLG, StartingHeightFollowsTheDeviceResolution)
{
    const QImage at96 = deviceOf(96), at120 = deviceOf(120);
    // The height is the negated size * dpi / 72, rounded: 10 * 96 / 72 = 13.33 gives -13, and 10 *
    // 120 / 72 = 16.67 gives -17. Without a device it is 0, whatever the size.
    const struct
    {
        const char *name;
        const QPaintDevice *device;
        int size;
        int height;
    } cases[] = {
            {"10 pt at 96 dpi", &at96, 10, -13},
            {"10 pt at 120 dpi", &at120, 10, -17},
            {"no device: the default height", nullptr, 10, 0},
            {"size 0", &at96, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FontViewDLG dlg;
        dlg.sethDC(c.device);
        dlg.setFontSize(c.size);
        EXPECT_EQ(dlg.FontHeight(), c.height);
    }
}

TEST(FontViewDLG, ChosenSizeRoundsFromTenthsToEven)
{
    // Halves go to the even neighbour: 10.5 becomes 10, while 11.5 and 12.5 both become 12. Other
    // values go to the nearest, so 9.8 becomes 10.
    const struct
    {
        int tenths;
        int fontSize;
    } cases[] = {{105, 10}, {115, 12}, {98, 10}, {140, 14}, {125, 12}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tenths);
        EXPECT_EQ(FontViewDLG::PointsFromTenths(c.tenths), c.fontSize);
    }
}

TEST(FontViewDLG, ConfirmedFontIsReadBack)
{
    const QImage at96 = deviceOf(96);
    FontViewDLG dlg;
    dlg.sethDC(&at96);
    dlg.setFontName(u"DejaVu Sans"_s);
    dlg.setFontSize(10);
    dlg.setColor(0x0000FF);
    QFont startedWith;
    DialogAnswer answer([&](QDialog &dialog, const QString &) {
        auto &fonts = static_cast<QFontDialog &>(dialog);
        // Read before the font is replaced, to show that the preset name and size reached the
        // dialog.
        startedWith = fonts.currentFont();
        QFont font(u"Liberation Serif"_s);
        font.setPointSize(12);
        font.setBold(true);
        font.setUnderline(true);
        fonts.setCurrentFont(font);
        dialog.accept();
    });
    ASSERT_TRUE(dlg.Show());
    EXPECT_EQ(answer.lastKind, u"fontdialog"_s);
    EXPECT_EQ(answer.lastName, u"FontViewDLG"_s);
    EXPECT_EQ(startedWith.family(), u"DejaVu Sans"_s);
    EXPECT_EQ(startedWith.pointSize(), 10);
    EXPECT_EQ(dlg.FontName(), u"Liberation Serif"_s);
    EXPECT_EQ(dlg.FontSize(), 12);
    EXPECT_TRUE(dlg.Bold());
    EXPECT_FALSE(dlg.Italic());
    EXPECT_TRUE(dlg.Underline());
    EXPECT_FALSE(dlg.StrikeOut());
    // Qt's font dialog offers no colour, so the preset must come back unchanged.
    EXPECT_EQ(dlg.Color(), 0x0000FF);
}

TEST(FontViewDLG, CancelKeepsEveryProperty)
{
    for (bool cancelError : {false, true}) {
        SCOPED_TRACE(cancelError);
        FontViewDLG dlg;
        dlg.setCancelError(cancelError);
        dlg.setFontName(u"DejaVu Sans"_s);
        dlg.setFontSize(11);
        dlg.setItalic(true);
        DialogAnswer answer(reject);
        // With CancelError on, Show throws before the inner check gets a value, and the 18 alone
        // proves the cancel. The properties must survive both ways.
        EXPECT_EQ(errorNumberOf([&] { EXPECT_FALSE(dlg.Show()); }), cancelError ? 18 : 0);
        EXPECT_EQ(dlg.FontName(), u"DejaVu Sans"_s);
        EXPECT_EQ(dlg.FontSize(), 11);
        EXPECT_TRUE(dlg.Italic());
    }
}
