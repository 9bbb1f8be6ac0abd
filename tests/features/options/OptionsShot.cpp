// Not a test: pictures of the options dialog's six pages for scripts/screenshot, written as
// options-<page>.png into the folder given as the argument.
#include <core/Global.h>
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
    // What a start of the program would have loaded.
    qx::Global::StdFontNames = {u"DejaVu Sans"_s, u"DejaVu Sans"_s, u"DejaVu Sans Mono"_s};
    qx::Global::StdFontSizes = {10, 9, 10};
    qx::Global::CodeSyntax = u"cpp"_s;
    qx::Global::CodeSfx = u"cpp"_s;
    qx::Global::DateFormat = u"dd.mm.yyyy"_s;
    qx::Global::TimeFormat = u"hh:nn"_s;
    qx::Global::DefTitles = {u"From Clipboard"_s,
                             u"New Folder"_s,
                             u"New Text Memo"_s,
                             u"New Calculation"_s,
                             u"New Code Memo"_s};
    qx::Global::SettingPath = environment.configHome() + u"/Quillbox/"_s;
    qx::Global::VorlPath = environment.dataHome() + u"/Quillbox/Templates/"_s;
    qx::Global::ArchIndexing = 1;
    // Two databases opened at start: a memo file and a server database.
    qx::Global::WriteSetting(u"AStartE1"_s, u"/home/anna/Memos/Projects.qxr"_s);
    qx::Global::WriteSetting(u"AStartE2"_s, u"12|Team Office"_s);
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
