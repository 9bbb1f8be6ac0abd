// Not a test: pictures the colour palette with both tables, the splash screen and the about box
// for scripts/screenshot. Usage: appearance_shot <folder>
#include <features/options/frmAbout.h>
#include <features/options/frmColorPalette.h>
#include <platform/runtime/ModalWait.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Delivers the events still queued before grabbing, so that a hover or click made just before
// shows in the picture. The image format follows from the file ending.
void save(QWidget &widget, const QString &file)
{
    QApplication::processEvents();
    widget.grab().save(file);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Without an argument the pictures go to the current directory. The mkpath call below also
    // creates missing parent folders.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"."_s;
    QDir().mkpath(folder);

    QWidget owner;
    qx::frmColorPalette *palette = qx::frmColorPalette::ShowPalette(&owner,
                                                                    QRect(100, 100, 20, 20),
                                                                    0x00FFFFFF,
                                                                    {});
    // The third cell of the second row under the mouse.
    QTest::mouseMove(palette, palette->layout().cells[13].center());
    save(*palette, folder + u"/palette-standard.png"_s);
    // Aiming at the rectangle from the palette's own layout keeps the click on the button when the
    // geometry changes.
    const QPoint pastel = palette->layout().cells[qx::ColorPalette::PastelButton].center();
    QTest::mousePress(palette, Qt::LeftButton, {}, pastel);
    QTest::mouseRelease(palette, Qt::LeftButton, {}, pastel);
    save(*palette, folder + u"/palette-pastel.png"_s);
    palette->close();

    qx::frmAbout splash;
    splash.Init(qx::frmAbout::Splash);
    save(splash, folder + u"/splash.png"_s);

    // Has to be set before Init below: the answerer receives the open dialog, pictures it and
    // rejects it, which ends the modal wait.
    qx::platform::ModalWait::SetAnswerer([&folder](QDialog &dialog, const QString &) {
        save(dialog, folder + u"/about.png"_s);
        dialog.reject();
    });
    qx::frmAbout about;
    about.Init(qx::frmAbout::AboutBox);
    // The answerer holds a reference to folder, a local of main, so it is removed before main
    // returns.
    qx::platform::ModalWait::SetAnswerer({});
    return 0;
}
