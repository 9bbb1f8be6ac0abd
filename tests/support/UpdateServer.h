// An update server on the loopback address: signed version files, setups and the pages of
// the update search, under the paths the checker forms from its settings.
#pragma once

#include <support/LoopbackHttpServer.h>
#include <support/UpdateSigning.h>

#include <QCryptographicHash>

namespace qx::test {

class UpdateServer
{
public:
    UpdateServer()
    {
        for (const char *page : {"UpdateYes.htm", "UpdateNo.htm", "WartungMsg.htm"})
            http.serve(pagePath() + QLatin1String(page),
                       "<html><body><p>" + QByteArray(page) + "</p></body></html>");
    }

    // The value of the checker's setting "UpdateServer".
    QString baseAddress() const { return http.address() + QStringLiteral("/quillbox"); }
    static QString dataPath() { return QStringLiteral("/quillbox4/data/"); }
    static QString pagePath() { return QStringLiteral("/quillbox4/pages/"); }

    static QByteArray versionText(int build, const QByteArray &setup)
    {
        return "|QX4|" + QByteArray::number(build) + "|sha256="
               + QCryptographicHash::hash(setup, QCryptographicHash::Sha256).toHex() + "|\r\n";
    }
    // ver.txt with the publisher's signature beside it (or none).
    void offerVersionFile(const QByteArray &text, bool signedByPublisher = true)
    {
        http.serve(dataPath() + QStringLiteral("ver.txt"), text);
        if (signedByPublisher)
            http.serve(dataPath() + QStringLiteral("ver.txt.sig"), key.sign(text));
        else
            http.remove(dataPath() + QStringLiteral("ver.txt.sig"));
    }
    void offerSetup(ServedFile setup)
    {
        http.serve(dataPath() + QStringLiteral("QXUpdate.exe"), setup);
    }
    void offerProbe(const QByteArray &content = "1")
    {
        http.serve(dataPath() + QStringLiteral("_FlagIsConnect"), content);
    }
    // The server without any data file.
    void withdraw()
    {
        for (const char *file : {"ver.txt", "ver.txt.sig", "QXUpdate.exe", "_FlagIsConnect"})
            http.remove(dataPath() + QLatin1String(file));
    }
    void offer(int build, const QByteArray &setup)
    {
        offerVersionFile(versionText(build, setup));
        offerSetup(ServedFile{setup});
        offerProbe();
    }

    LoopbackHttpServer http;
    UpdateSigningKey key;
};

} // namespace qx::test
