// Not a test: pictures of the options dialog's six pages for scripts/screenshot, written as
// options-<page>.png into the folder given as the argument.
#include <features/options/frmEinstellungen.h>

#include <support/ProgramSettings.h>
#include <support/TestEnvironment.h>

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"."_s;
    qx::test::TestEnvironment environment;
    qx::test::ProgramSettings settings;
    qx::frmEinstellungen dialog({});
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return 1;
    const char *const names[] = {"general", "startup", "save", "archive", "format", "editor"};
    for (int page = 0; page < dialog.lstMenu->count(); ++page) {
        dialog.lstMenu->setCurrentRow(page);
        QTest::qWait(50);
        const QString file = QDir(folder).filePath(
                u"options-%1.png"_s.arg(QString::fromLatin1(names[page])));
        if (!dialog.grab().save(file))
            return 1;
    }
    return 0;
}
