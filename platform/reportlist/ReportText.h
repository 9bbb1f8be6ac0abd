// A caption of a report list cell: runs of plain and bold text, built from code or read from
// the small markup the lists use. It is drawn with text layout formats, never as HTML.
#pragma once

#include <QList>
#include <QString>
#include <QTextLayout>

namespace qx::platform {

class ReportText final
{
public:
    struct Run
    {
        QString text;
        bool bold = false;
        bool operator==(const Run &) const = default;
    };

    ReportText() = default;
    static ReportText plain(const QString &text);
    // Reads "<TextBlock>" ... "</TextBlock>" (dropped), "<Bold>" ... "</Bold>" (a bold run) and
    // the entities "&amp;", "&quot;", "&lt;" and "&gt;". Anything else, an unknown tag or a
    // lone "&" included, stays text as written.
    static ReportText fromMarkup(const QString &markup);

    ReportText &append(const QString &text, bool bold = false);
    const QList<Run> &runs() const { return m_runs; }
    QString toPlainText() const;
    bool isEmpty() const;
    bool hasBold() const;
    // Bold ranges over toPlainText(), for QTextLayout::setFormats.
    QList<QTextLayout::FormatRange> formats() const;

    bool operator==(const ReportText &) const = default;

private:
    QList<Run> m_runs;
};

} // namespace qx::platform
