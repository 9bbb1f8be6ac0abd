// Pictures the memo window's three markup panels: access denied, password protection and the
// new-memo choice, each in a memo area of 600 x 420 pixels.
//   markup_panels_shot <folder>
// scripts/screenshot runs it on a virtual X server.
#include <core/Langtexte.h>
#include <platform/icons/Icons.h>
#include <platform/markup/MarkupLabel.h>

#include <QApplication>
#include <QDir>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    qx::platform::Icons::ensureTheme();
    const struct
    {
        const char16_t *key;
        const char16_t *file;
    } panels[] = {
            {u"per_Rechtevergabe_Zutritt_verweigert", u"markup-accessdenied.png"},
            {u"Passw_Schutz", u"markup-password.png"},
            {u"TabChoiceMenu", u"markup-choice.png"},
    };
    for (const auto &panel : panels) {
        qx::platform::MarkupLabel label;
        label.setImageSource([](int number) {
            return qx::platform::Icons::markupPicture(number).pixmap(QSize(16, 16));
        });
        label.setAutoFillBackground(true);
        label.setMarkup(qx::Langtexte::GetLangText(QString::fromUtf16(panel.key)));
        label.resize(600, 420);
        label.show();
        QApplication::processEvents();
        if (!label.grab().save(folder.filePath(QString::fromUtf16(panel.file))))
            return 1;
    }
    return 0;
}
