// The saved settings of one message box control: captions, spacings, sizes, placement,
// countdown and report e-mail. Initial values double as the defaults of the property bag.
#pragma once

#include <QString>

namespace qx {

// Lengths are twips. Values are stored as assigned: no property checks its range.
struct MsgBoxProperties
{
    // Captions; an "&" marks the access key and stays part of the text.
    QString strOk = QStringLiteral("OK");
    QString strCancel = QStringLiteral("Abbrechen");
    QString strYes = QStringLiteral("&Ja");
    QString strNo = QStringLiteral("&Nein");
    QString strRetry = QStringLiteral("Wieder&holen");
    QString strIgnore = QStringLiteral("&Ignorieren");
    QString strAbord = QStringLiteral("&Abbrechen");
    QString strHelp = QStringLiteral("Hilfe");
    QString strMoreOpen = QStringLiteral("&Details >>");
    QString strMoreClose = QStringLiteral("<< &Details");
    QString strSend = QStringLiteral("Meldung per E-Mail versenden...");
    QString strCopy = QStringLiteral("Meldung in die Zwischenablage kopieren");
    QString strCheck = QStringLiteral("Diese Meldung nicht mehr anzeigen");
    QString strMailAdress;
    QString strMailSubject;
    QString strMailBody;
    QString strDelText = QStringLiteral("Löschbestätigung erforderlich!");
    QString AppPath;

    int spHleft = 165;
    int spHicon_Label = 240;
    int spHrightLabel = 165;
    int spHbuttons = 105;
    int spHleftButtons = 165;
    int spVup = 165;
    int spVmiddle = 255;
    int spVdown = 165;
    int spHleftCheck = 90;
    int spVdownCheck = 90;
    int spHrightMore = 150;
    int spVdownMore = 90;

    int ButtonsWidth = 1200;
    int ButtonsHeight = 360;
    int CheckWidth = 3130;
    int CheckHeight = 300;
    int textMoreHeight = 2070;
    int cmdMoreWidth = 1200;
    int cmdMoreHeight = 360;
    int cmdSendWidth = 3500;
    int cmdSendHeight = 360;
    int formMaxWidth = 9990;
    int formMinWidth = 4000;

    int FormTop = 0;
    int FormLeft = 0;
    int DelaySec = 3;
    // An exSendMethode value; any other number is kept and behaves like exNone.
    int SendMethode = 0;
    // False for a new control; the property bag's default is true.
    bool GrayScale = false;
};

} // namespace qx
