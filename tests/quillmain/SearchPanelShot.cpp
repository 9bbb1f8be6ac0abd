// Runs the real program on a fresh memo database with letters, notes and other memos of several
// days, searches "Angebot" from the memo window's search box and saves a picture of the screen
// with the hits grouped by day, the first hit open and the places of the word in it listed
// under the hits (searchpanel.png); with "assistant", the search assistant opened on a query
// (searchassistant.png). scripts/screenshot runs it on a virtual X server with a private home.
#include <database/MemoSchema.h>
#include <features/search/frmSuchAssist.h>
#include <features/search/sidSch.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/commandbars/CommandBar.h>
#include <platform/commandbars/CommandBars.h>
#include <tree/MemoTree.h>

#include <support/RunningProgram.h>
#include <support/SearchableMemos.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

using qx::test::SearchableMemos::Element;

QDateTime day(int month, int dayOfMonth, int hour = 10)
{
    return QDateTime(QDate(2024, month, dayOfMonth), QTime(hour, 0));
}

void fill(qx::platform::ado::Connection &db)
{
    using qx::test::SearchableMemos::add;
    const QString root = qx::MemoSchema::RootID;
    const QString letters = add(db, root, 1, {u"Briefe"_s, 2, {}, day(3, 1)});
    const QString projects = add(db, root, 2, {u"Projekte"_s, 2, {}, day(3, 1)});
    add(db, letters, 1, {u"Angebot Müller & Söhne"_s, 10,
                         u"Sehr geehrte Frau Müller,\n\nunser Angebot für Müller & Söhne: 100 Stück "
                         u"zum Preis von 12,50 Euro.\nDas Angebot gilt bis Ende Juni; ein "
                         u"Sonderangebot für Stammkunden folgt.\n\nMit freundlichen Grüßen"_s,
                         day(4, 22)});
    add(db, letters, 2, {u"Brief an O'Neil"_s, 10,
                         u"Sehr geehrter Herr O'Neil,\nanbei das Angebot, wie besprochen."_s,
                         day(5, 14)});
    add(db, letters, 3, {u"Nachfrage zum Angebot"_s, 10, u"Gilt das Angebot noch?"_s, day(5, 14, 15)});
    add(db, projects, 1, {u"Kostenplan 2024"_s, 15, u"Angebot Summe 1.250"_s, day(5, 6, 11)});
    add(db, projects, 2, {u"Import-Skript"_s, 21, u"angebot = lade_angebote()"_s, day(5, 6, 16)});
    add(db, projects, 3, {u"Besprechung Mai"_s, 10, u"Das Angebot an Zoë geht am Freitag raus."_s,
                          day(5, 20)});
    for (const QString &keyword : {u"Rechnung"_s, u"Angebot"_s, u"Lieferung"_s, u"Zoë's Liste"_s}) {
        qx::platform::ado::Command kw(db, u"INSERT INTO Memos_KWList (ID, Bez) VALUES (?, ?)"_s);
        kw.Parameters(kw.Append(qx::platform::ado::adGUID)).Value = qx::MemoSchema::NewGuid();
        kw.Parameters(kw.Append(qx::platform::ado::adVarWChar)).Value = keyword;
        kw.Execute();
    }
    add(db, root, 3, {u"Notizen zur Straße"_s, 10, u"Einkauf: Äpfel, Birnen"_s, day(5, 2)});
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"searchpanel.png"_s;
    const bool assistant = argc > 2 && QByteArray(argv[2]) == "assistant";
    qx::test::RunningProgram program;
    fill(program.database());
    qx::frmMemo &memo = program.memoWindow();
    memo.memoTree().EditTree(u"Refresh"_s);
    qx::platform::CommandBars *dock = memo.DockFormat;
    auto *box = qobject_cast<QComboBox *>(dock->widgetOf(dock->bar(u"tbSuche"_s)->entry(u"cboSuch"_s)));
    box->setFocus();
    QTest::keyClicks(box->lineEdit(), u"Angebot"_s);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    auto *panel = qobject_cast<qx::sidSch *>(memo.SidePanels()[0].data());
    if (!panel || !QTest::qWaitFor([panel] { return !panel->isSearching(); }, 10000))
        return 1;
    QTest::qWait(500); // let the window settle before the picture
    if (assistant) {
        // The program's modal waits go to the test answers: this one is pictured and cancelled.
        program.answers().answerWith([&](QDialog &dialog) {
            dialog.show();
            QTest::qWait(500);
            QApplication::primaryScreen()->grabWindow(0).save(out);
            dialog.reject();
        });
        box->lineEdit()->setText(u"{D:Offer} +Angebot ~\"Müller & Söhne\" >[01.05.24] {K:Rechnung}"_s);
        dock->Execute(dock->tool(u"SuchAssist"_s));
        return 0;
    }
    QApplication::primaryScreen()->grabWindow(0).save(out);
    return 0;
}
