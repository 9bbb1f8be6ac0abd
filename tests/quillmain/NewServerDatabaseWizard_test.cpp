// The new server database wizard, reached from the main window's catalogue dialog of a
// workstation with its client configuration: its page headings are caption frames.
#include <controls/TWXFrame.h>
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <database/admin/ServerAdmin.h>
#include <platform/ado/Recordset.h>

#include <support/MsgBoxAnswers.h>
#include <support/NetworkInstallation.h>
#include <support/QtGtest.h>
#include <support/RunningProgram.h>
#include <support/TestEnvironment.h>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// Finds a button by its object name, index included, as in "cmdWiz(2)". A missing button is
// reported with its name and returned as null; ASSERT_ macros cannot be used here because the
// function returns a value.
QPushButton *button(QDialog &dialog, const QString &name)
{
    auto *b = dialog.findChild<QPushButton *>(name);
    EXPECT_TRUE(b) << name.toStdString();
    return b;
}

} // namespace

TEST(NewServerDatabaseWizard, PagesAreHeadedByCaptionFramesAndFinishingRegistersTheDatabase)
{
    QX_REQUIRE_PG(pg);
    test::NetworkInstallation server(pg);
    // The name that newLogin returns, not the literal, goes into AddUser, both grants and the
    // client configuration, so that all of them mean the same login.
    const QString login = server.newLogin(u"jörg"_s);
    server.admin().AddUser({login, u"Jörg"_s, 3, 3, false, true});
    // The wizard makes the new database's tables with the user's own login, their keys
    // pointing to the user table.
    server.conn().Execute(u"GRANT CREATE ON SCHEMA public TO \"%1\""_s.arg(login));
    // In PostgreSQL this grant covers only the tables that exist when it runs, so it has to follow
    // the installation's own table creation. The login is in double quotes because unquoted names
    // are folded to lower case.
    server.conn().Execute(u"GRANT REFERENCES ON ALL TABLES IN SCHEMA public TO \"%1\""_s.arg(login));
    test::RunningProgram program(
            test::RunningProgram::Start{/*autoSave*/ false, {}, u"-"_s, server.programFolder()});
    // Installed while the program runs; the next start logs in.
    server.writeClientConfig(login);
    program.restart();

    QStringList headings;
    QList<quint32> finalColours;
    test::MsgBoxAnswers answers;
    // Both handlers are queued before the click that opens the catalogue: the first serves the
    // catalogue, the second the wizard started from it.
    answers.answerWith([](QDialog &catalogue) {
        QTest::mouseClick(button(catalogue, u"cmdNewDB"_s), Qt::LeftButton);
        button(catalogue, u"cmdAction(1)"_s)->click();
    });
    answers.answerWith([&](QDialog &wizard) {
        auto *pages = wizard.findChild<QStackedWidget *>(u"tabTab"_s);
        ASSERT_TRUE(pages);
        // Looked up afresh on each call, since the current page changes with every step. If the
        // page has no frame, the failure is noted and any frame of the wizard stands in for it.
        const auto heading = [&] {
            auto *frame = pages->currentWidget()->findChild<TWXFrame *>();
            EXPECT_TRUE(frame);
            return frame ? frame : wizard.findChild<TWXFrame *>();
        };
        // The caption is read before the click, so each call records the page being left.
        const auto next = [&] {
            headings << heading()->Caption();
            QTest::mouseClick(button(wizard, u"cmdWiz(2)"_s), Qt::LeftButton);
        };
        next();
        next();
        auto *title = wizard.findChild<QLineEdit *>(u"txtDBName"_s);
        title->clear();
        QTest::keyClicks(title, u"Archiv"_s);
        // The cursor goes to the start without selecting anything, so the insertion lands in front
        // of "Archiv" and gives "Müller's Archiv".
        title->home(false);
        title->insert(u"Müller's "_s);
        next();
        // The summary is left with a different button, so its heading is recorded by hand before
        // the click replaces the page.
        headings << heading()->Caption();
        QTest::mouseClick(button(wizard, u"cmdWiz(3)"_s), Qt::LeftButton);
        TWXFrame *last = heading();
        headings << last->Caption();
        finalColours << last->CaptionFontColor();
        if (auto *error = wizard.findChild<QLabel *>(u"lblErr"_s)) {
            EXPECT_TRUE(error->text().isEmpty()) << error->text().toStdString();
        }
        // The heading is drawn on the page, a caption bar 20 pixels high.
        EXPECT_TRUE(last->isVisible());
        EXPECT_EQ(last->height(), last->CaptionPixels());
        QTest::mouseClick(button(wizard, u"cmdWiz(3)"_s), Qt::LeftButton);
    });

    program.click(program.mainBars(), u"OpenSQLDB"_s);

    // Three headings come from next(), one from the summary and one from the page after it.
    EXPECT_EQ(headings,
              (QStringList{u"Add Database"_s,
                           u"Step 1 of 3: Type of Memo Database"_s,
                           u"Step 2 of 3: Database Title and Password Protection"_s,
                           u"Step 3 of 3: Summary"_s,
                           u"Finished."_s}));
    // Comparing a list also catches a handler that stopped before the last page, as the list would
    // then be empty.
    EXPECT_EQ(finalColours, QList<quint32>{0});
    // The apostrophe in the title is doubled inside the SQL literal. Exactly one row must match,
    // so the title was stored unaltered and registered once.
    const auto rs = server.conn().Execute(
            u"SELECT Privat FROM DBList WHERE Bez='Müller''s Archiv'"_s);
    EXPECT_EQ(rs.RecordCount(), 1);
}
