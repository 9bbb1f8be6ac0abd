#include "MemoDocument.h"

#include <core/Global.h>
#include <core/GlobalTempFolder.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/OutsideFile.h>
#include <platform/runtime/PropertyBag.h>
#include <platform/zip/ZipContainer.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace qx::MemoDocument {

namespace {

// A folder of its own under the program's private temp folder, gone after the call.
QString workFolderTemplate()
{
    const QString base = Global::EnsureTempFolder() ? Global::TempFolder : QDir::tempPath() + u'/';
    return base + u"qxo-XXXXXX"_s;
}

bool writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

QByteArray headerBytes(const DocumentHeader &header)
{
    platform::PropertyBag bag;
    bag.WriteProperty(u"v"_s, QVariant::fromValue(qint16(HeaderVersion)));
    bag.WriteProperty(u"ID"_s, header.Id);
    bag.WriteProperty(u"Typ"_s, QVariant::fromValue(qint16(header.Type)));
    bag.WriteProperty(u"CreatName"_s, header.CreatorName);
    bag.WriteProperty(u"CreatDate"_s, header.Created.toString(Qt::ISODate));
    return bag.Contents();
}

// Within the limits of a stored memo of the type, judged by the sizes the container records: a
// text memo's body is deflated already and a code memo's text is bounded, so their content
// cannot pack far tighter than deflate packs a body, and one that does is refused before it is
// inflated. A calculation memo stores its cells as they are, which can pack as tight as
// deflate goes: only the size bound holds for it.
platform::zip::SizeCheck documentLimitsOf(int type)
{
    if (type == CalcMemo)
        return {};
    return [](qint64 size, qint64 packedSize) {
        return platform::DocumentCompression::Plausible(packedSize, size);
    };
}

// The whole-number value of a bag entry; null when it holds none.
std::optional<int> wholeNumber(const platform::PropertyBag &bag, const QString &key)
{
    if (!bag.contains(key))
        return std::nullopt;
    bool ok = false;
    const int value = bag.ReadProperty(key).toString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

bool IsImportableType(int type)
{
    return type == TextMemo || type == CalcMemo || type == CodeMemo;
}

QByteArray ArchiveCommentOf(int type, const QDate &written, const QString &creatorName)
{
    return "100" + QByteArray::number(type) + "0" + written.toString(u"yyMMdd"_s).toLatin1()
           + "00000" + creatorName.toUtf8();
}

bool Write(const QString &path,
           const DocumentHeader &header,
           const QByteArray &content,
           QString *error)
{
    const QTemporaryDir work(workFolderTemplate());
    if (!work.isValid()) {
        if (error)
            *error = u"The temporary folder cannot be created."_s;
        return false;
    }
    const QString headerPath = work.filePath(HeaderMember);
    const QString contentPath = work.filePath(ContentMember);
    if (!writeFile(headerPath, headerBytes(header), error)
        || !writeFile(contentPath, content, error))
        return false;
    return platform::zip::ZipFiles(path,
                                   {headerPath, contentPath},
                                   ArchiveCommentOf(header.Type, header.Created, header.CreatorName),
                                   error);
}

ReadResult Read(const QString &path, const PasswordAsk &askPassword)
{
    namespace zip = platform::zip;
    ReadResult result;
    // A FIFO or a device is named; a missing file is simply no document.
    if (QFileInfo::exists(path)) {
        if (QString why = platform::NotARegularFile(path); !why.isEmpty()) {
            result.Outcome = ReadOutcome::NoRegularFile;
            result.Reason = std::move(why);
            return result;
        }
    }
    QString password;
    int asked = 0;
    for (;;) {
        const int check = zip::CRCCheck(path, HeaderMember, password, MaxHeaderBytes);
        if (check == zip::CrcNoContainer || check == zip::CrcNoMember) {
            result.Outcome = ReadOutcome::NotADocument;
            return result;
        }
        if (check == zip::CrcSizeDiffers) {
            result.Outcome = ReadOutcome::Damaged;
            return result;
        }
        if (check == zip::CrcIntact)
            break;
        if (asked >= MaxPasswordAsks) {
            result.Outcome = ReadOutcome::PasswordRefused;
            return result;
        }
        const std::optional<QString> answer = askPassword ? askPassword() : std::nullopt;
        if (!answer || answer->isEmpty()) {
            result.Outcome = ReadOutcome::Cancelled;
            return result;
        }
        password = *answer;
        ++asked;
    }
    // Exactly the two members, nothing else a crafted zip may carry.
    if (zip::MemberNames(path).size() != 2) {
        result.Outcome = ReadOutcome::Damaged;
        return result;
    }
    const std::optional<QByteArray> headerBytes = zip::ReadMember(path,
                                                                  HeaderMember,
                                                                  password,
                                                                  MaxHeaderBytes);
    if (!headerBytes) {
        result.Outcome = ReadOutcome::Damaged;
        return result;
    }
    platform::PropertyBag bag;
    try {
        bag.setContents(*headerBytes);
    } catch (const platform::ComError &) {
        // An unreadable bag has no version: the header cannot be read.
    }
    const std::optional<int> version = wholeNumber(bag, u"v"_s);
    if (!version || *version < HeaderVersion) {
        result.Outcome = ReadOutcome::HeaderUnreadable;
        return result;
    }
    if (*version > HeaderVersion) {
        result.Outcome = ReadOutcome::NewerVersion;
        return result;
    }
    result.Header.Id = bag.ReadProperty(u"ID"_s).toString();
    result.Header.Type = wholeNumber(bag, u"Typ"_s).value_or(-1);
    result.Header.CreatorName = bag.ReadProperty(u"CreatName"_s).toString();
    result.Header.Created = QDate::fromString(bag.ReadProperty(u"CreatDate"_s).toString(),
                                              Qt::ISODate);
    if (!IsImportableType(result.Header.Type)) {
        result.Outcome = ReadOutcome::UnsupportedType;
        return result;
    }
    std::optional<QByteArray> content = zip::ReadMember(path,
                                                        ContentMember,
                                                        password,
                                                        MaxContentBytes,
                                                        documentLimitsOf(result.Header.Type));
    if (!content) {
        result.Outcome = ReadOutcome::Damaged;
        return result;
    }
    result.Content = std::move(*content);
    result.Outcome = ReadOutcome::Read;
    return result;
}

QString TitleOf(const QString &path)
{
    QString title = QFileInfo(path).fileName();
    title.remove(u".qxo"_s, Qt::CaseSensitive);
    return title;
}

bool IsBracedGuid(const QString &id)
{
    static const QRegularExpression guid(
            u"^\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}$"_s);
    return guid.match(id).hasMatch();
}

} // namespace qx::MemoDocument
