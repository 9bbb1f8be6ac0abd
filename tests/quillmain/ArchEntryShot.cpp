// Pictures the archive entry window of a document with three history rows and a comment
// (archive-entry.png), filled as the archive's information command fills it. scripts/screenshot
// runs it on a virtual X server.
#include <controls/TWXLineHover.h>
#include <features/archive/frmArchHistory.h>
#include <memosession/MemoSession.h>
#include <platform/reportlist/ReportList.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

// Builds the archive entry window on an empty MemoSession, fills its labels and report rows with
// fixed sample texts, and saves a picture of it. The first argument names the target folder;
// without one, the current folder is used. The picture is taken from a timer inside the event
// loop, which then ends the program.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    MemoSession session;
    frmArchHistory window(nullptr, session, {});
    window.setWindowTitle(u"Details to 'Angebot Müller.pdf'"_s);
    window.lblDB->setText(u"Database: Akten"_s);
    window.lblMemo->setText(u"Memo:         Angebot Müller"_s);
    window.lblCreateDate->setText(u"05.12.2026"_s);
    window.lblCreateBy->setText(u"Greta Gerber"_s);
    window.lblStatus->setText(u"Checked-In"_s);
    window.lblFileTyp->setText(u"PDF document"_s);
    // The size is given in bytes: 1,048,576 is 1024 times 1024.
    window.lblFileSize->setText(frmArchHistory::SizeText(1'048'576));
    window.setComment(u"2024-05-01 final, signed by O'Neill"_s);
    const struct
    {
        QString date;
        QString user;
        QString action;
    } rows[] = {
            {u"09.12.2026 16:40:12"_s, u"Otto Other"_s, u"Checked-In"_s},
            {u"08.12.2026 09:15:03"_s, u"Otto Other"_s, u"Checked-Out"_s},
            {u"05.12.2026 11:02:47"_s, u"Greta Gerber"_s, u"Archived"_s},
    };
    for (const auto &row : rows) {
        platform::ReportRecord &record = window.rctRep->addRecord();
        record.addItem(row.date);
        record.addItem(row.user);
        record.addItem(row.action);
    }
    // As the program's filling does.
    window.fitColumns({u"Checked-In"_s, u"Checked-Out"_s, u"Archived"_s});
    window.rctRep->populate();
    window.show();
    // The delay gives the event loop time to lay out and paint the window before it is grabbed.
    // Capturing by reference holds because main stays in exec until the timer has fired.
    QTimer::singleShot(600, [&] {
        window.grab().save(out + u"/archive-entry.png"_s);
        app.quit();
    });
    return app.exec();
}
