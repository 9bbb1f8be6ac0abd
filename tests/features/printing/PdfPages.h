// The number of pages of a printed PDF file, as libqpdf counts them.
#pragma once

#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <support/TestFiles.h>

#include <QString>

namespace qx::test {

inline int pdfPageCount(const QString &path)
{
    const QByteArray bytes = readFile(path);
    QPDF pdf;
    pdf.processMemoryFile("printed", bytes.constData(), size_t(bytes.size()));
    return int(QPDFPageDocumentHelper(pdf).getAllPages().size());
}

} // namespace qx::test
