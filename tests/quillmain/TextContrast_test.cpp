// The texts of the running window are readable in the default style: each stands out from its
// background by at least 4.5:1 (the relative luminance ratio), read from the palette roles the
// widgets paint with and from the pixels of the widgets that paint texts of their own.
#include <database/MemoSchema.h>
#include <features/details/LimitedTextEdit.h>
#include <features/details/frmKommentarMemo.h>
#include <features/details/sidDetails.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/reportlist/ReportList.h>
#include <platform/runtime/ReadableColours.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QAbstractItemView>
#include <QDialog>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeView>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

using platform::ContrastRatio;
constexpr double MinimumContrast = 4.5;

// Of the pixels in area: the ratio between the background (the most frequent colour) and the
// pixel that stands out most from it, the core of a glyph's stroke.
double renderedContrast(const QImage &image, const QRect &area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, ContrastRatio(QColor(background), QColor(it.key())));
    return best;
}

QString where(const QWidget &widget)
{
    return u"%1 (%2)"_s.arg(widget.objectName(),
                            QString::fromLatin1(widget.metaObject()->className()));
}

// Every visible label, button, tab bar and item view of the window: its text role against the
// background role it is painted on, selected items against the selection.
QStringList unreadableRoles(const QWidget &window)
{
    QStringList unreadable;
    const auto check = [&](const QWidget &w, QPalette::ColorRole text, QPalette::ColorRole back) {
        const double ratio = ContrastRatio(w.palette().color(QPalette::Active, text),
                                           w.palette().color(QPalette::Active, back));
        if (ratio < MinimumContrast)
            unreadable << u"%1: %2"_s.arg(where(w)).arg(ratio, 0, 'f', 2);
    };
    for (QWidget *w : window.findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
            check(*view, QPalette::Text, QPalette::Base);
            check(*view, QPalette::HighlightedText, QPalette::Highlight);
        } else if (qobject_cast<QLabel *>(w) || qobject_cast<QTabBar *>(w)) {
            check(*w, w->foregroundRole(), w->backgroundRole());
        } else if (qobject_cast<QPushButton *>(w)) {
            check(*w, QPalette::ButtonText, QPalette::Button);
        }
    }
    return unreadable;
}

sidDetails &details(test::RunningProgram &program)
{
    auto *panel = qobject_cast<sidDetails *>(program.memoWindow().fDetails);
    EXPECT_NE(panel, nullptr);
    return *panel;
}

test::RunningProgram::Start withDetailsPane()
{
    test::RunningProgram::Start start;
    start.settings = {{u"QXDetailsProps"_s, u"0|0|1|0|300|4500|4500"_s}};
    return start;
}

} // namespace

TEST(TextContrast, EveryLabelTabAndListOfTheWindowIsReadable)
{
    test::RunningProgram program(withDetailsPane());
    program.newTextMemo();
    QStringList unreadable = unreadableRoles(program.mainWindow());
    program.clickNode(MemoSchema::RootID);
    unreadable << unreadableRoles(program.mainWindow());
    EXPECT_TRUE(unreadable.isEmpty()) << unreadable.join(u'\n').toStdString();
}

TEST(TextContrast, TheFolderListsGroupingHintIsReadable)
{
    test::RunningProgram program;
    program.clickNode(MemoSchema::RootID);
    platform::ReportList &list = *program.memoWindow().rctAuswahl;
    QWidget *box = list.groupBox();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    const QImage shot = box->grab().toImage();
    EXPECT_GE(renderedContrast(shot, shot.rect()), MinimumContrast);
}

TEST(TextContrast, TheTextOfASelectedCommentIsReadable)
{
    test::RunningProgram program(withDetailsPane());
    sidDetails &panel = details(program);
    program.newTextMemo();
    QTest::mouseClick(panel.tabDetails,
                      Qt::LeftButton,
                      {},
                      panel.tabDetails->tabRect(sidDetails::CommentsTab).center());
    QCoreApplication::processEvents();
    program.answers().answerWith([](QDialog &dialog) {
        auto &editor = static_cast<frmKommentarMemo &>(dialog);
        editor.txt->setFocus();
        QTest::keyClicks(editor.txt, u"Call back on Monday"_s);
        QTest::mouseClick(editor.cmdAction[1], Qt::LeftButton);
    });
    program.click(*panel.Dock, u"AddComment"_s);
    platform::ReportList &comments = *panel.rctComments;
    ASSERT_EQ(comments.rowCount(), 1);
    QWidget *viewport = comments.view()->viewport();
    const QRect row(viewport->mapFrom(&comments, comments.rowRect(comments.row(0)).topLeft()),
                    comments.rowRect(comments.row(0)).size());
    QTest::mouseClick(viewport, Qt::LeftButton, {}, row.center());
    QCoreApplication::processEvents();
    ASSERT_TRUE(comments.row(0).record());

    // The comment's text is the row's preview, below its caption line.
    const QImage shot = viewport->grab().toImage();
    const int caption = comments.fontMetrics().height() + 4;
    const QRect preview = row.adjusted(0, caption, 0, 0).intersected(shot.rect());
    ASSERT_FALSE(preview.isEmpty());
    EXPECT_GE(renderedContrast(shot, preview), MinimumContrast);
}
