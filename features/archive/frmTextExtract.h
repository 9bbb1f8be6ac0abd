// The small notice that indexes one archived document: obtains the document's plain text,
// reduces it to lower-case words separated by single blanks and stores it as the entry's row of
// <T>_ArchRaw, where the search finds it.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QLabel;
QT_END_NAMESPACE

namespace qx::platform::ado {
class Connection;
}

namespace qx {

struct MemoSession;

class frmTextExtract final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(frmTextExtract)

public:
    // The session whose <T>_ArchRaw receives the text (its DB and MemoTable).
    explicit frmTextExtract(MemoSession &session, QWidget *parent = nullptr);

    // Extracts the text of QuellDateiMitPfad (sFileExt: its extension in lower case without the
    // point) and stores it for entry sArchID; failures are shown and store nothing.
    void Init(const QString &sArchID, const QString &QuellDateiMitPfad, const QString &sFileExt);

    // The cleaned text of the document; nullopt after the failure was shown.
    std::optional<QString> ExtractText(const QString &QuellDateiMitPfad, const QString &sFileExt);

    // Stores text as the entry's one row (insert or update) inside whatever transaction conn
    // has open. False when no row was written; raises on database errors.
    static bool StoreText(platform::ado::Connection &conn,
                          const QString &memoTable,
                          const QString &sArchID,
                          const QString &text);

    // Lower case; ".", ",", ";", CR, LF and tab become blanks; runs of blanks become one.
    // status sees each step's status line.
    static QString CleanText(const QString &raw,
                             const std::function<void(const QString &)> &status = {});

    // The extensions whose text can be indexed; "pdf" only when the PDF-to-text program exists.
    static bool IsIndexable(const QString &extension);

    // What an extraction obtained: the raw text, or the error text and title to show.
    struct RawText
    {
        QString text;
        QString errorText;
        QString errorTitle;
    };
    RawText ReadRawText(const QString &QuellDateiMitPfad, const QString &sFileExt);

private:
    void createControls();
    void setStatus(const QString &text);
    RawText officeText(const QString &path, const QString &extension);
    RawText workbookText(const QString &path);
    RawText plainText(const QString &path, const QString &emptyError);
    RawText pdfText(const QString &path);

    MemoSession &m_session;
    QLabel *lblInf = nullptr;
    QLabel *lblStat = nullptr;
};

} // namespace qx
