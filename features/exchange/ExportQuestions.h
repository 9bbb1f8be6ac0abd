// What every export of a text document asks or decides on the way: the PDF protection
// question, the passwords that live for one export only, and the format a chosen file name
// forces.
#pragma once

#include <QString>

namespace qx::platform {
class TextControl;
}

namespace qx::ExportQuestions {

// "Would you like to create a secure PDF?" (or another title): Yes opens the PDF options for
// editor, No writes the PDF unprotected. False when the export stops here (Cancel, or the
// options cancelled).
bool AskForProtection(platform::TextControl &editor);
bool AskForProtection(platform::TextControl &editor, const QString &title);

// A name ending in ".docx" or ".dotx", whatever the case, is a Word 2007 document whichever
// export was chosen.
int FormatForPath(int format, const QString &path);

// The passwords of one export live in the editor only until the export is over.
class PasswordsOfOneExport final
{
public:
    explicit PasswordsOfOneExport(platform::TextControl &editor)
        : m_editor(editor)
    {}
    ~PasswordsOfOneExport();
    PasswordsOfOneExport(const PasswordsOfOneExport &) = delete;
    PasswordsOfOneExport &operator=(const PasswordsOfOneExport &) = delete;

private:
    platform::TextControl &m_editor;
};

} // namespace qx::ExportQuestions
