// Encrypts a PDF in this process with libqpdf (AES-256): the passwords never reach a command
// line or a file.
#pragma once

#include "PdfSecurity.h"

#include <QByteArray>

namespace qx::platform::print {

// Error number of a PDF that could not be protected.
inline constexpr int PdfProtectionFailed = 30520;

// The document encrypted with the security's passwords and permissions; an unprotected
// security gives the document back unchanged. Without an owner password the document permits
// everything to whoever opens it. Throws ComError when qpdf cannot read or write it.
QByteArray ProtectPdf(const QByteArray &pdf, const PdfSecurity &security);

} // namespace qx::platform::print
