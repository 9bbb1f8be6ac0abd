/*
 * Decides whether an update's version file is accepted, by checking its detached signature with
 * libsodium. A caller gets the key from PublisherKey and passes it to VerifyVersionFile, which
 * reads the version file and the signature beside it under size limits and hands the bytes to
 * VerifyDetached. The key is the one set for tests if there is one, else that of an acceptable key
 * file in the program folder, else the built-in one. Failures share one title and differ in the
 * detail.
 */
#include "UpdateSignature.h"

#include <platform/runtime/OutsideFile.h>

#include <QFile>

#include <cctype>

#include <sys/stat.h>

#include <sodium.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::UpdateSignature {

namespace {

const QString UntrustedTitle = u"The update's version file is not trusted."_s;

Result<QByteArray> readAtMost(const QString &path, qsizetype limit)
{
    // The reason names the file and what was wrong (missing, no regular file, too large).
    platform::OutsideRead read = platform::ReadOutsideFile(path, limit);
    if (!read.ok())
        return Failure{UntrustedTitle, read.Error};
    return std::move(read.Bytes);
}

// A function-local static, returned by reference, so that SetTestPublisherKey and PublisherKey
// work on the same object; empty means that no test key is set.
QByteArray &testKey()
{
    static QByteArray key;
    return key;
}

// The owner of a folder or regular file (no link) that no one else may write; -1 otherwise.
qint64 soleWriter(const QString &path, bool folder)
{
    struct stat info;
    // lstat looks at a link itself, not at its target, so a symbolic link is neither kind below
    // and gives -1.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    const bool kind = folder ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode);
    // Mode 0644 of user 1000 gives 1000, mode 0664 gives -1. The wider qint64 keeps -1 apart from
    // the unsigned user ids.
    return kind && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0 ? qint64(info.st_uid) : -1;
}

QByteArray keyFileIn(const QString &programFolder)
{
    // An empty folder would turn the path into a file in the root directory.
    if (programFolder.isEmpty())
        return {};
    const QString path = programFolder + u'/' + QLatin1String(PublisherKeyFile);
    // Only the folder's owner (or root) can have put the file there and can change it.
    const qint64 folderOwner = soleWriter(programFolder, true);
    const qint64 fileOwner = soleWriter(path, false);
    // In a folder of user 1000 a file of user 1000 or of root counts, one of user 1001 does not.
    if (folderOwner < 0 || fileOwner < 0 || (fileOwner != folderOwner && fileOwner != 0))
        return {};
    constexpr qsizetype KeyFileLimit = 1024;
    const Result<QByteArray> text = readAtMost(path, KeyFileLimit);
    // An unreadable or malformed key file yields an empty key, which PublisherKey answers with the
    // built-in one.
    return text ? KeyFromHex(QString::fromLatin1(*text)) : QByteArray();
}

} // namespace

QByteArray BuiltInPublisherKey()
{
    return QByteArray::fromHex("69a441ef58763388351df5b09c620d075e9efa2217cd1faf8deda12ac996c52e");
}

QByteArray PublisherKey(const QString &programFolder)
{
    if (!testKey().isEmpty())
        return testKey();
    // The file is looked up on each call, so a changed key file counts from the next check on.
    const QByteArray own = keyFileIn(programFolder);
    return own.isEmpty() ? BuiltInPublisherKey() : own;
}

void SetTestPublisherKey(const QByteArray &key)
{
    testKey() = key;
}

QByteArray KeyFromHex(const QString &text)
{
    // Characters outside Latin-1 become question marks here, which the digit test below refuses.
    const QByteArray hex = text.trimmed().toLatin1();
    if (hex.size() != 2 * PublicKeySize)
        return {};
    // fromHex skips characters that are no hex digits and would return a shorter key, so they are
    // refused first. The cast matters because isxdigit is undefined for negative values.
    for (const char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return {};
    return QByteArray::fromHex(hex);
}

Result<void> VerifyDetached(const QByteArray &message,
                            const QByteArray &signature,
                            const QByteArray &publicKey)
{
    // Gives 0 the first time and 1 when the library is already initialised, so only a negative
    // result is a failure.
    if (sodium_init() < 0)
        return Failure{UntrustedTitle, u"The signature check cannot be started."_s};
    // Both lengths must be checked before the call below: it takes bare pointers and reads 32
    // bytes of key and 64 of signature whatever the arrays hold.
    if (publicKey.size() != PublicKeySize)
        return Failure{UntrustedTitle, u"The publisher's key is not set or malformed."_s};
    if (signature.size() != SignatureSize)
        return Failure{UntrustedTitle, u"The signature is malformed."_s};
    const int verdict = crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(
                                                            signature.constData()),
                                                    reinterpret_cast<const unsigned char *>(
                                                            message.constData()),
                                                    static_cast<unsigned long long>(message.size()),
                                                    reinterpret_cast<const unsigned char *>(
                                                            publicKey.constData()));
    if (verdict != 0)
        return Failure{UntrustedTitle, u"The signature does not match the publisher's key."_s};
    return {};
}

Result<void> VerifyVersionFile(const QString &versionFilePath, const QByteArray &publicKey)
{
    // A version file is a line of fields; anything larger is no version file.
    constexpr qsizetype VersionFileLimit = 64 * 1024;
    const Result<QByteArray> text = readAtMost(versionFilePath, VersionFileLimit);
    if (!text)
        return text.failure();
    const QString signaturePath = versionFilePath + QLatin1String(SignatureSuffix);
    if (!QFile::exists(signaturePath))
        return Failure{UntrustedTitle,
                       u"%1 has no signature %2."_s.arg(versionFilePath, signaturePath)};
    // The limit is the exact signature length; a shorter file gets through here and fails the
    // length check in VerifyDetached.
    const Result<QByteArray> signature = readAtMost(signaturePath, SignatureSize);
    if (!signature)
        return signature.failure();
    const Result<void> verdict = VerifyDetached(*text, *signature, publicKey);
    // VerifyDetached knows no file names, so the path is put in front of its reason here.
    if (!verdict)
        return Failure{verdict.failure().title,
                       u"%1: %2"_s.arg(versionFilePath, verdict.failure().detail)};
    return {};
}

} // namespace qx::UpdateSignature
