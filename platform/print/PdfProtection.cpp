/*
 * Encrypts a PDF held in memory and returns the result as new bytes. ProtectPdf takes the
 * passwords and flags from a PdfSecurity, holds the passwords as UTF-8 in SecretBytes and has qpdf
 * write the document into a buffer; a qpdf exception leaves as a ComError. It does not clear the
 * caller's passwords: that takes a separate call of forgetPasswords.
 */
#include "PdfProtection.h"

#include <platform/runtime/ComError.h>

// qpdf's headers ask whether the old PointerHolder may still be used: it is not.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::print {

namespace {

// A password's bytes for qpdf, overwritten when they go out of scope.
class SecretBytes final
{
public:
    explicit SecretBytes(const QString &text)
        : m_bytes(text.toUtf8())
    {}
    ~SecretBytes() { m_bytes.fill('\0'); }
    SecretBytes(const SecretBytes &) = delete;
    SecretBytes &operator=(const SecretBytes &) = delete;

    // The pointer is valid only while this object lives.
    const char *data() const { return m_bytes.constData(); }

private:
    QByteArray m_bytes;
};

qpdf_r3_print_e printPermission(int permissions)
{
    // The better quality is tested first and wins when both flags are set: 64 + 128 gives full
    // printing.
    if (permissions & PdfPrintHighResolution)
        return qpdf_r3p_full;
    if (permissions & PdfPrintLowResolution)
        return qpdf_r3p_low;
    return qpdf_r3p_none;
}

} // namespace

void PdfSecurity::forgetPasswords()
{
    for (QString *password : {&UserPassword, &OwnerPassword}) {
        // Filling comes first, since clear alone would drop the characters without overwriting
        // them.
        password->fill(QChar(0));
        password->clear();
    }
}

QByteArray ProtectPdf(const QByteArray &pdf, const PdfSecurity &security)
{
    if (!security.isProtected())
        return pdf;
    // Without an owner password the open password is the owner's too: nothing is restricted.
    const bool guarded = !security.OwnerPassword.isEmpty();
    const SecretBytes user(security.UserPassword);
    const SecretBytes owner(guarded ? security.OwnerPassword : security.UserPassword);
    // One matching flag is enough. With Permissions = 2 the test for PdfCommentAndFill fails but
    // the one for PdfCommentAndFill | PdfFillForms passes: forms can be filled in, comments not
    // added.
    const auto allowed = [&](int flags) { return !guarded || (security.Permissions & flags) != 0; };
    try {
        QPDF document;
        document.setSuppressWarnings(true);
        // qpdf reads from this memory without copying it, so pdf has to outlive the document.
        // "export" is only the name used in messages.
        document.processMemoryFile("export", pdf.constData(), size_t(pdf.size()));
        QPDFWriter writer(document);
        // The memory target has to be chosen before write, and the buffer can be fetched only
        // after it.
        writer.setOutputMemory();
        writer.setR6EncryptionParameters(user.data(),
                                         owner.data(),
                                         allowed(PdfScreenReaders),
                                         allowed(PdfCopyContent),
                                         allowed(PdfAssemble),
                                         allowed(PdfCommentAndFill),
                                         allowed(PdfCommentAndFill | PdfFillForms),
                                         allowed(PdfModifyOther),
                                         guarded ? printPermission(security.Permissions)
                                                 : qpdf_r3p_full,
                                         /*encrypt_metadata_aes*/ true);
        writer.write();
        const std::shared_ptr<Buffer> written = writer.getBufferSharedPointer();
        // The bytes are copied, because the buffer goes away with this scope.
        return QByteArray(reinterpret_cast<const char *>(written->getBuffer()),
                          qsizetype(written->getSize()));
    } catch (const std::exception &e) {
        // qpdf's text names the document, never a password.
        throw ComError(PdfProtectionFailed,
                       u"The PDF document could not be protected: %1"_s.arg(
                               QString::fromLocal8Bit(e.what())),
                       u"PdfProtection"_s);
    }
}

} // namespace qx::platform::print
