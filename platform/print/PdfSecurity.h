// What protects an exported PDF: the password to open it, the password that guards its
// permissions, and the permissions. Kept in memory for one export only, never stored or logged.
#pragma once

#include <QString>

namespace qx::platform::print {

// Permission flags as the PDF options dialog sums them.
enum PdfPermission : int {
    PdfCommentAndFill = 1,      // commenting, filling in form fields and signing
    PdfFillForms = 2,           // filling in form fields and signing
    PdfScreenReaders = 4,       // text access for screen readers
    PdfAssemble = 8,            // inserting, deleting and rotating pages
    PdfCopyContent = 16,        // copying text, images and other content
    PdfModifyOther = 32,        // (only as part of "any except extracting pages")
    PdfPrintHighResolution = 64,
    PdfPrintLowResolution = 128,
};

struct PdfSecurity
{
    QString UserPassword;  // to open the document; empty: it opens freely
    QString OwnerPassword; // guards the permissions; empty: everything is permitted
    int Permissions = 0;

    bool isProtected() const { return !UserPassword.isEmpty() || !OwnerPassword.isEmpty(); }
    // Overwrites the passwords' characters and empties them.
    void forgetPasswords();
};

} // namespace qx::platform::print
