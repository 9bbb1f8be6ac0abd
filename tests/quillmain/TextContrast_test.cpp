// The texts of the running window are readable in every design style: each stands out from its
// background by at least 4.5:1 (the relative luminance ratio), read from the palette roles the
// widgets paint with and from the pixels of the widgets that paint texts or pictures of their own.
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

// The most frequent colour of the pixels in area: the background they are painted on.
QRgb backgroundOf(const QImage &image, const QRect &area)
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
    return background;
}

// The ratio between the background and the pixel of area that stands out most from it, the
// core of a glyph's stroke or of a picture's line.
double strongestContrast(const QImage &image, const QRect &area, QRgb background)
{
    double best = 1.0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, ContrastRatio(QColor(background), QColor(image.pixel(x, y))));
    return best;
}

double renderedContrast(const QImage &image, const QRect &area)
{
    return strongestContrast(image, area, backgroundOf(image, area));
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

// The pictures of the navigation tabs, each against its own tab's background: the pixels of
// the picture's square in the middle of the tab against the tab's most frequent colour.
QStringList unreadableTabPictures(QTabBar &tabs)
{
    QStringList unreadable;
    const QImage shot = tabs.grab().toImage();
    const qreal scale = shot.devicePixelRatio();
    for (int i = 0; i < tabs.count(); ++i) {
        const QRect tab = tabs.tabRect(i);
        QRect picture(QPoint(), tabs.iconSize());
        picture.moveCenter(tab.center());
        const auto pixels = [scale](const QRect &r) {
            return QRect(r.topLeft() * scale, r.size() * scale);
        };
        const QRgb background = backgroundOf(shot, pixels(tab).intersected(shot.rect()));
        const double best = strongestContrast(shot,
                                              pixels(picture).intersected(shot.rect()),
                                              background);
        if (best < MinimumContrast)
            unreadable << u"%1 tab %2 (%3): %4"_s.arg(where(tabs))
                                  .arg(i)
                                  .arg(tabs.tabToolTip(i))
                                  .arg(best, 0, 'f', 2);
    }
    return unreadable;
}

test::RunningProgram::Start withDetailsPane(int designStyle = 0)
{
    test::RunningProgram::Start start;
    start.settings = {{u"QXDetailsProps"_s, u"0|0|1|0|300|4500|4500"_s},
                      {u"DesignStyle"_s, designStyle}};
    return start;
}

struct DesignStyle
{
    const char *name;
    int number;
};

void PrintTo(const DesignStyle &style, std::ostream *os)
{
    *os << style.name;
}

class TextContrastInStyle : public testing::TestWithParam<DesignStyle>
{};

} // namespace

TEST_P(TextContrastInStyle, EveryLabelTabTabPictureAndListOfTheWindowIsReadable)
{
    test::RunningProgram program(withDetailsPane(GetParam().number));
    program.newTextMemo();
    QStringList unreadable = unreadableRoles(program.mainWindow());
    unreadable << unreadableTabPictures(*program.memoWindow().tabNav);
    program.clickNode(MemoSchema::RootID);
    unreadable << unreadableRoles(program.mainWindow());
    EXPECT_TRUE(unreadable.isEmpty()) << unreadable.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(TextContrast,
                         TextContrastInStyle,
                         testing::Values(DesignStyle{"Standard", 0},
                                         DesignStyle{"Classic", 1},
                                         DesignStyle{"Office2003", 2},
                                         DesignStyle{"OceanFresh", 3},
                                         DesignStyle{"Safari", 4},
                                         DesignStyle{"Silvermine", 5},
                                         DesignStyle{"DarkBlue", 6},
                                         DesignStyle{"Scenic", 7}),
                         [](const testing::TestParamInfo<DesignStyle> &info) {
                             return std::string(info.param.name);
                         });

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
