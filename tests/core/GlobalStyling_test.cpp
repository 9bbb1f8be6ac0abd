// Saved report list layouts in the settings folder and the standard look of the lists.
#include <core/Global.h>
#include <core/GlobalStyling.h>
#include <platform/reportlist/ReportList.h>

#include <support/QtGtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using qx::platform::ReportList;
using qx::platform::ReportOrder;

namespace {

// Points SettingPath at a temporary folder for each test, with a slash at the end, so layouts are
// written there and not among the real settings. The old path returns in TearDown, before m_dir
// deletes the folder in its destructor.
class GlobalStyling : public testing::Test
{
protected:
    void SetUp() override
    {
        m_old = qx::Global::SettingPath;
        qx::Global::SettingPath = m_dir.path() + u'/';
    }
    void TearDown() override { qx::Global::SettingPath = m_old; }

    static void columns(ReportList &list)
    {
        list.addColumn(0, u"Title"_s, 100, true);
        list.addColumn(1, u"Date"_s, 80, true);
    }

    QTemporaryDir m_dir;
    QString m_old;
};

} // namespace

TEST_F(GlobalStyling, ALayoutSavedUnderItsNameComesBackInAnotherList)
{
    ReportList saved;
    columns(saved);
    // This load finds no file, yet it has to come first: a list that was never loaded through this
    // routine isn't saved, so the later save would write nothing.
    qx::GlobalStyling::LoadSaveReportLayout(saved, u"lyTest"_s, /*load*/ true, u"Empty"_s);
    saved.setSortOrder({{1, false}});
    qx::GlobalStyling::LoadSaveReportLayout(saved, u"lyTest"_s, /*load*/ false);
    EXPECT_TRUE(QFile::exists(m_dir.filePath(u"System/lyTest"_s)));

    ReportList loaded;
    columns(loaded);
    qx::GlobalStyling::LoadSaveReportLayout(loaded, u"lyTest"_s, /*load*/ true, u"Nothing here."_s);
    EXPECT_EQ(loaded.sortOrder(), (ReportOrder{{1, false}}));
    EXPECT_EQ(loaded.emptyText(), u"Nothing here."_s);
    EXPECT_EQ(loaded.groupBoxText(), u"In order for a column to group, drag the column header here."_s);
}

TEST_F(GlobalStyling, AMissingOrBrokenLayoutFileLeavesTheListAsItWas)
{
    QDir().mkpath(m_dir.filePath(u"System"_s));
    QFile broken(m_dir.filePath(u"System/lyBroken"_s));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // JSON cut off after a key, so the file exists and can be read but not parsed.
    broken.write("{\"qxReportLayout\":1,\"columns\":");
    broken.close();
    for (const QString &name : {u"lyMissing"_s, u"lyBroken"_s}) {
        SCOPED_TRACE(name.toStdString());
        ReportList list;
        columns(list);
        // An order set by the test itself shows that a failed load leaves it alone. The empty text
        // still arrives, as it comes from the call and not from the file.
        list.setSortOrder({{0, true}});
        qx::GlobalStyling::LoadSaveReportLayout(list, name, /*load*/ true, u"Empty"_s);
        EXPECT_EQ(list.sortOrder(), (ReportOrder{{0, true}}));
        EXPECT_EQ(list.emptyText(), u"Empty"_s);
    }
}

TEST_F(GlobalStyling, AListNeverLoadedThroughTheLayoutRoutineSavesNoFile)
{
    ReportList list;
    columns(list);
    // Without a load beforehand the save writes no file and doesn't even create the System folder,
    // so a list in its initial state can't replace a stored layout.
    qx::GlobalStyling::LoadSaveReportLayout(list, u"lyRpStdList"_s, /*load*/ false);
    EXPECT_FALSE(QFile::exists(m_dir.filePath(u"System/lyRpStdList"_s)));
    EXPECT_FALSE(QDir(m_dir.filePath(u"System"_s)).exists());
}

TEST_F(GlobalStyling, AFirstStartWithoutTheFileWritesItAtTheFirstChange)
{
    ReportList list;
    columns(list);
    qx::GlobalStyling::LoadSaveReportLayout(list, u"lyRpStdList"_s, /*load*/ true, u"Empty"_s);
    EXPECT_FALSE(QFile::exists(m_dir.filePath(u"System/lyRpStdList"_s)));
    // The load without a file leaves the marker at -1 and writes nothing. The file, and the Upd
    // folder beside it, appear with the save after the sort order has changed.
    EXPECT_EQ(list.layoutMarker(), -1);
    list.setSortOrder({{1, true}});
    qx::GlobalStyling::LoadSaveReportLayout(list, u"lyRpStdList"_s, /*load*/ false);
    EXPECT_TRUE(QFile::exists(m_dir.filePath(u"System/lyRpStdList"_s)));
    EXPECT_TRUE(QDir(m_dir.filePath(u"System/Upd"_s)).exists());
}

TEST_F(GlobalStyling, TheStandardLookFollowsTheStyleAndTheVisualStyles)
{
    const auto oldStyle = qx::GlobalStyling::DesignStyle;
    const bool oldThemes = qx::Global::ThemesActive;
    const auto oldScheme = qx::GlobalStyling::Scheme;
    // A value found nowhere else in the settings of this test, so seeing it in the second colour
    // shows that styles 4, 6 and 7 take Scheme[15].
    qx::GlobalStyling::Scheme[15] = 0x00123456;
    using Entry = std::optional<quint32>;
    // An empty entry means that the colour isn't set, which differs from 0: dark blue sets its
    // fourth colour to 0, that is black.
    const struct
    {
        const char *name;
        int style;
        bool themes;
        int look;
        Entry a, b, c, d;
    } cases[] = {
            {"standard with visual styles", 0, true, 2, {}, {}, {}, {}},
            {"office 2003 with visual styles", 2, true, 3, {}, {}, {}, {}},
            {"classic without visual styles", 1, false, 0, 0x00EEEEEE, {}, {}, {}},
            {"ocean fresh", 3, false, 4, {}, {}, {}, {}},
            {"safari takes S16", 4, true, 4, {}, 0x00123456, {}, {}},
            {"dark blue", 6, true, 4, {}, 0x00123456, 0x00A6E8FF, 0},
            {"scenic", 7, false, 4, {}, 0x00123456, 0x00AB846C, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        qx::GlobalStyling::DesignStyle = quint8(c.style);
        qx::Global::ThemesActive = c.themes;
        ReportList list;
        qx::GlobalStyling::LoadSaveReportLayout(list, {}, /*load*/ true, u"Empty"_s);
        EXPECT_EQ(list.look().value, c.look);
        EXPECT_EQ(list.look().colours[0], c.a);
        EXPECT_EQ(list.look().colours[1], c.b);
        EXPECT_EQ(list.look().colours[2], c.c);
        EXPECT_EQ(list.look().colours[3], c.d);
        EXPECT_EQ(list.look().options, (std::array<bool, 3>{false, true, false}));
    }
    // The checks above are EXPECTs, which let the test go on after a failure, so the globals are
    // put back in that case too.
    qx::GlobalStyling::DesignStyle = oldStyle;
    qx::Global::ThemesActive = oldThemes;
    qx::GlobalStyling::Scheme = oldScheme;
}
