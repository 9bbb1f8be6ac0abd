// Shows what a user meets with damaged input and saves a picture of the screen:
//   msgbox    a long message of several paragraphs with a long path, on the main window
//   msgbox-tall  a message taller than the screen, which scrolls inside the box
//   readonly  the example database opened read-only, a text memo of it open
//   clipboard the clipboard monitor's question when it is switched on
//   details   an error report with its details open: gradient, a table and a link
// scripts/screenshot runs it on a virtual X server.
#include <mainwindow/frmMDI.h>

#include <controls/cRegSettings.h>
#include <controls/frmMsgBoxIe.h>
#include <controls/msg.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/ProgramFolder.h>
#include <database/MemoFileOpener.h>
#include <memowindow/frmMemo.h>
#include <platform/treeview/TreeView.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

void showTallMessage(qx::frmMDI &window)
{
    QStringList lines;
    for (int i = 1; i <= 120; ++i)
        lines << u"%1. Element „Müller's Notizen %1“ could not be copied."_s.arg(i);
    window.msg().MsgBoxEx(lines.join(u"\r"_s), 48, u"Copy"_s, {}, 0, qx::msg::exCenterOwner);
}

void showLongMessage(qx::frmMDI &window)
{
    const QString path
            = u"/home/jürgen/Dokumente/Quillbox/Archiv/Projekte_2024_mit_einem_sehr_"
              u"langen_Ordnernamen_der_nicht_umbricht/Unterordner/Notizen von Jürgen.qxr"_s;
    window.msg().MsgBoxEx(
            u"The Memo-Database could not be opened:\r\r'"_s + path
                    + u"'.\r\rThe file is not a database or it is damaged (file is not a "
                      u"database). If it was copied from another computer, copy it again; "
                      u"otherwise restore it from your last backup.\r\rWould you like to see "
                      u"the folder of the file now?\rThe file itself is left as it is."_s,
            4 + 48,
            u"Error while opening..."_s,
            {},
            0,
            qx::msg::exCenterOwner);
}

void showDetails(qx::frmMDI &window)
{
    QTimer::singleShot(400, &window, [] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<qx::frmMsgBoxIe *>(widget); box && box->isVisible())
                box->cmdDetail()->click();
    });
    QString rows;
    for (int i = 1; i <= 4; ++i)
        rows += u"<TR><TD BGCOLOR=#FFF4C0>Step %1</TD><TD>frmMemo.SaveMemo line %2</TD></TR>"_s
                        .arg(i)
                        .arg(i * 10);
    window.msg().MsgBoxEx(u"The memo could not be saved."_s,
                          16,
                          u"Error"_s,
                          {},
                          0,
                          qx::msg::exCenterOwner,
                          u"<B>Error -2147217885</B>: Row &lt;handle&gt; deleted<BR>Help: "
                          u"<A HREF=\"https://example.org/help\">example.org/help</A><BR>"
                          u"<TABLE BORDER=1>"_s
                                  + rows + u"</TABLE>Line one<BR>Line two<BR>Line three"_s);
}

void showClipboardQuestion()
{
    qx::Global::ShowMsg(u"Through this copied texts will automatically be tied to the clipboard "
                        u"as a new Memo.\r\nThis feature is only active until you disable it by "
                        u"clicking on the icon again.\r\nWould you like to continue now to "
                        u"monitor the clipboard?"_s,
                        4 + 32,
                        u"Monitor the clipboard?"_s,
                        {},
                        0,
                        qx::msg::exShowCheck);
}

// A copy of the example database, opened as a write-protected file is, with its first text
// memo shown.
void openReadOnly(qx::frmMDI &window, const QString &folder)
{
    const QString path = folder + u"/Beispiel (schreibgeschützt).qxr"_s;
    QFile::copy(qx::Global::ProgramFolder() + u"/res/ExampleDatabase.qxr"_s, path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // Root may write every file: the shot shows what a user without the right sees.
    qx::MemoFileOpener::ReadOnlyProbe = [](const QString &) {
        return u"the file is write-protected"_s;
    };
    window.OeffneMemo(path);
    qx::frmMemo *memo = qx::Global::CurrentMemoWindow;
    if (!memo)
        return;
    const std::function<qx::platform::TreeNode(const qx::platform::TreeNode &)> firstTextMemo =
            [&](const qx::platform::TreeNode &folder) {
                folder.setExpanded(true);
                for (qx::platform::TreeNode node = folder.firstChild(); node; node = node.next()) {
                    if (node.picture() == 10)
                        return node;
                    if (node.picture() == 2) {
                        if (const qx::platform::TreeNode inner = firstTextMemo(node))
                            return inner;
                    }
                }
                return qx::platform::TreeNode();
            };
    if (const qx::platform::TreeNode memoNode = firstTextMemo(memo->treMemo->firstNode())) {
        memo->treMemo->setSelectedNode(memoNode);
        Q_EMIT memo->treMemo->NodeClick(memoNode);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"message.png"_s;
    const QByteArray mode = argc > 2 ? QByteArray(argv[2]) : QByteArray("msgbox");
    qx::MainWindowSettings settings{[](const QString &key, const QVariant &def) {
                                        return key == u"WinState" ? QVariant(0) : def;
                                    },
                                    [](const QString &, const QString &, bool) {
                                        return true;
                                    }};
    // The shot program lies in build/tests, the program's files in build/bin.
    qx::Global::SetProgramFolder(QCoreApplication::applicationDirPath() + u"/../bin"_s);
    qx::cRegSettings programSettings;
    qx::Global::ConfigureProgramSettings(programSettings);
    qx::Global::Settings = &programSettings;
    QTemporaryDir folder;
    qx::frmMDI window(settings);
    window.Form_Load();
    window.show();
    QTimer::singleShot(1500, &window, [&] {
        window.screen()->grabWindow(0).save(out);
        // Every box still open ends first; the window closes once their loops have returned.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible())
                dialog->done(QDialog::Rejected);
        QTimer::singleShot(0, &window, [&] {
            window.hide();
            bool cancel = false;
            window.Form_QueryUnload(cancel);
            app.quit();
        });
    });
    if (mode == "msgbox")
        QTimer::singleShot(300, &window, [&] { showLongMessage(window); });
    if (mode == "msgbox-tall")
        QTimer::singleShot(300, &window, [&] { showTallMessage(window); });
    if (mode == "details")
        QTimer::singleShot(300, &window, [&] { showDetails(window); });
    if (mode == "clipboard")
        QTimer::singleShot(300, &window, [&] { showClipboardQuestion(); });
    if (mode == "readonly")
        QTimer::singleShot(300, &window, [&] { openReadOnly(window, folder.path()); });
    return app.exec();
}
