// Builds the two text templates that the first run copies into the template group "Samples":
// a letter to start from, and a data entry form whose input fields make the new memo a form.
// Written by the text control itself, so that they are in the format that templates are read in.
//   MakeExampleTemplates <output folder>
#include "GeneratorStart.h"

#include <platform/textcontrol/TextControl.h>

#include <QApplication>
#include <QDir>
#include <QSaveFile>

#include <cstdio>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

using qx::platform::TextControl;

// An input field's size in pixels: a one-line field and a field for a few lines.
constexpr QSize LineField(240, 21);
constexpr QSize NoteField(467, 100);

void paragraph(TextControl &t, const QString &text, bool bold = false)
{
    t.setSelStart(t.textLength());
    t.setFontBold(bold);
    t.setSelText(text + u'\n');
}

void inputField(TextControl &t, const QString &label, QSize size)
{
    t.setSelStart(t.textLength());
    t.setFontBold(false);
    t.setSelText(label + u' ');
    auto *field = new TextControl;
    field->resize(size);
    t.objectInsertAsWindow(field);
    t.setSelStart(t.textLength());
    t.setSelText(u"\n"_s);
}

void writeLetter(TextControl &t)
{
    paragraph(t, u"Your Name · Street 1 · 12345 Town"_s);
    paragraph(t, {});
    paragraph(t, u"Recipient"_s);
    paragraph(t, u"Street"_s);
    paragraph(t, u"Town"_s);
    paragraph(t, {});
    paragraph(t, u"Subject"_s, true);
    paragraph(t, {});
    paragraph(t, u"Dear Sir or Madam,"_s);
    paragraph(t, {});
    paragraph(t,
              u"This is a template: a new memo made from it starts with this text. Save any memo "
              u"as a template to reuse it, and sort templates into groups."_s);
    paragraph(t, {});
    paragraph(t, u"Yours sincerely"_s);
}

void writeForm(TextControl &t)
{
    paragraph(t, u"Data Entry Form"_s, true);
    paragraph(t,
              u"A memo made from this template opens as a form: type into the fields, and unlock "
              u"the document to change the form itself."_s);
    paragraph(t, {});
    inputField(t, u"Name:"_s, LineField);
    inputField(t, u"Company:"_s, LineField);
    inputField(t, u"Phone:"_s, LineField);
    inputField(t, u"E-mail:"_s, LineField);
    paragraph(t, u"Notes:"_s);
    inputField(t, {}, NoteField);
}

bool writeTemplate(const QString &path, const std::function<void(TextControl &)> &write)
{
    TextControl editor;
    write(editor);
    // Written beside the target and moved in place: a failed run leaves no half-made file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(editor.saveToMemory(TextControl::FormatStorageUnicode));
    return file.commit();
}

} // namespace

int main(int argc, char **argv)
{
    UseOffscreenUnlessNamed();
    QApplication app(argc, argv);
    const QStringList args = GeneratorArguments(2, "MakeExampleTemplates <output folder>");
    if (args.isEmpty())
        return 2;
    const QDir folder(args.at(1));
    if (!folder.mkpath(u"."_s))
        return 1;
    const struct
    {
        QString name;
        std::function<void(TextControl &)> write;
    } templates[] = {{u"Example Template.qxv"_s, writeLetter},
                     {u"Example for a Data Entry Form.qxv"_s, writeForm}};
    for (const auto &t : templates) {
        if (!writeTemplate(folder.filePath(t.name), t.write)) {
            std::fprintf(stderr, "cannot write the template %s\n", qPrintable(t.name));
            return 1;
        }
    }
    return 0;
}
