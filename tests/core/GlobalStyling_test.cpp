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
    broken.write("{\"qxReportLayout\":1,\"columns\":");
    broken.close();
    for (const QString &name : {u"lyMissing"_s, u"lyBroken"_s}) {
        SCOPED_TRACE(name.toStdString());
        ReportList list;
        columns(list);
        list.setSortOrder({{0, true}});
        qx::GlobalStyling::LoadSaveReportLayout(list, name, /*load*/ true, u"Empty"_s);
        EXPECT_EQ(list.sortOrder(), (ReportOrder{{0, true}}));
        EXPECT_EQ(list.emptyText(), u"Empty"_s);
    }
}
