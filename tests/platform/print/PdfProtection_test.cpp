// A protected PDF, read back with qpdf: who can open it and what it permits.
#include <platform/print/PdfProtection.h>
#include <platform/runtime/ComError.h>

// Has to stand before the first qpdf header, which reads it to choose how shared pointers are
// declared. 4 leaves the old PointerHolder type out altogether.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>

#include <support/QtGtest.h>

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform::print;

namespace {

QByteArray onePagePdf()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the painter first and then the writer, and that completes the PDF
        // in the buffer. Returning bytes from inside it would give an unfinished document.
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        painter.drawText(QPointF(100, 100), u"Geheim"_s);
    }
    return bytes;
}

// The document opened with password; nothing when qpdf refuses it.
std::unique_ptr<QPDF> opened(const QByteArray &pdf, const char *password = nullptr)
{
    auto document = std::make_unique<QPDF>();
    document->setSuppressWarnings(true);
    try {
        // qpdf reads from the caller's memory without copying it, so pdf has to outlive the
        // returned document. The tests keep it in a named variable for that reason.
        document->processMemoryFile("test", pdf.constData(), size_t(pdf.size()), password);
    } catch (const std::exception &) {
        // A wrong password and a damaged file both end here as null. Tests that expect null
        // therefore also open the same bytes with the right password.
        return nullptr;
    }
    return document;
}

} // namespace

TEST(PdfProtection, AnOpenPasswordKeepsTheDocumentShutWithoutIt)
{
    const QByteArray pdf = onePagePdf();
    PdfSecurity security;
    // The umlaut checks that the password is encoded as qpdf expects it, here as the UTF-8 bytes
    // of the literal passed to opened().
    security.UserPassword = u"Öffne-mich"_s;
    const QByteArray protectedPdf = ProtectPdf(pdf, security);

    EXPECT_EQ(opened(protectedPdf), nullptr);
    EXPECT_EQ(opened(protectedPdf, "falsch"), nullptr);
    const std::unique_ptr<QPDF> document = opened(protectedPdf, "Öffne-mich");
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->isEncrypted());
    // Without an authorization password nothing is restricted.
    EXPECT_TRUE(document->allowPrintHighRes());
    EXPECT_TRUE(document->allowModifyAll());
    EXPECT_FALSE(protectedPdf.contains("Öffne-mich"));
}

TEST(PdfProtection, TheAuthorizationPasswordGuardsThePermissionsChosen)
{
    const struct
    {
        const char *name;
        int permissions;
        // (Readers for the visually impaired may always read an AES-256 document.)
        bool printHigh, printLow, copy, assemble, annotate, form;
    } cases[] = {
            {"nothing", 0, false, false, false, false, false, false},
            {"low resolution printing", PdfPrintLowResolution, false, true, false, false, false,
             false},
            {"everything but extracting pages",
             PdfPrintHighResolution | PdfCommentAndFill | PdfAssemble | PdfModifyOther
                     | PdfScreenReaders | PdfCopyContent,
             true, true, true, true, true, true},
            {"filling in forms", PdfFillForms, false, false, false, false, false, true},
    };
    const QByteArray pdf = onePagePdf();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PdfSecurity security;
        security.OwnerPassword = u"Chef"_s;
        security.Permissions = c.permissions;
        const QByteArray protectedPdf = ProtectPdf(pdf, security);
        // Anybody opens it, within the permissions.
        const std::unique_ptr<QPDF> document = opened(protectedPdf);
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->allowPrintHighRes(), c.printHigh);
        EXPECT_EQ(document->allowPrintLowRes(), c.printLow);
        EXPECT_EQ(document->allowExtractAll(), c.copy);
        EXPECT_EQ(document->allowModifyAssembly(), c.assemble);
        EXPECT_EQ(document->allowModifyAnnotation(), c.annotate);
        EXPECT_EQ(document->allowModifyForm(), c.form);
        // The owner may do everything.
        const std::unique_ptr<QPDF> owned = opened(protectedPdf, "Chef");
        ASSERT_NE(owned, nullptr);
        // Opening alone does not tell which of the two passwords matched.
        EXPECT_TRUE(owned->ownerPasswordMatched());
    }
}

TEST(PdfProtection, AnUnprotectedDocumentStaysAsItIsAndABrokenOneIsAnError)
{
    const QByteArray pdf = onePagePdf();
    // Without a password the very same bytes come back, not a rewritten PDF.
    EXPECT_EQ(ProtectPdf(pdf, PdfSecurity{}), pdf);
    PdfSecurity security;
    // A password is needed to get at the error, since an unprotected call hands its input back
    // unchanged.
    security.UserPassword = u"x"_s;
    try {
        ProtectPdf("%PDF-1.4 broken", security);
        ADD_FAILURE() << "a broken document was protected";
    } catch (const qx::platform::ComError &e) {
        EXPECT_EQ(e.Number, PdfProtectionFailed);
    }
}

TEST(PdfProtection, ForgettingThePasswordsKeepsThePermissions)
{
    PdfSecurity security{u"offen"_s, u"chef"_s, PdfCopyContent};
    security.forgetPasswords();
    EXPECT_TRUE(security.UserPassword.isEmpty());
    EXPECT_TRUE(security.OwnerPassword.isEmpty());
    // The permissions are still set at this point, so they do not count as protection without a
    // password.
    EXPECT_FALSE(security.isProtected());
    EXPECT_EQ(security.Permissions, PdfCopyContent);
}
