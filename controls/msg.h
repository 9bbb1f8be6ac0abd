// The extended message box control: a host window carries one, sets its captions and
// spacings, and shows boxes through MsgBoxEx, which returns the platform's result codes.
#pragma once

#include "MsgBoxProperties.h"

#include <QPixmap>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

namespace qx {

class PropertyBag;
class frmMsgBoxIe;

class msg final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(msg)

public:
    // Summed into MsgBoxEx's exOptions.
    enum exMsgBoxStyle {
        exCenterScreen = 0,
        exShowCheck = 2,
        exNoModal = 4,
        exWaitTime = 8,
        exCenterOwner = 16,
        exManualPos = 32,
        exMsgBoxCenter = 64,
        exAutoClose = 128,
    };
    enum exSendMethode { exNone = 0, exSendAuto = 1, exSendManual = 2 };

    // Slots of the picture table. 1 to 7 are the result codes of the buttons.
    enum PictureSlot {
        imCmdSendSlot = 0,
        imOkSlot = 1,
        imCancelSlot = 2,
        imAbortSlot = 3,
        imRetrySlot = 4,
        imIgnoreSlot = 5,
        imYesSlot = 6,
        imNoSlot = 7,
        imCmdMoreSlot = 8,
        imCmdHelpSlot = 9,
        imgCriticalSlot = 10,
        imgQuestionSlot = 11,
        imgExclamationSlot = 12,
        imgInformationSlot = 13,
        imDeleteSlot = 14,
    };
    static constexpr int PictureSlotCount = 15;
    // std::nullopt is "no picture"; a null QPixmap is a picture object without an image.
    using Picture = std::optional<QPixmap>;

    // Text size in twips as the message label would show it (one line per line break).
    using TextMeasure = std::function<QSizeF(const QString &text)>;
    // Opens the help file at a help context; the program's help layer sets it.
    using HelpOpener = std::function<void(const QString &helpFile, int context)>;

    // A newly placed control: the initial values, an empty picture object as the delete icon.
    explicit msg(QWidget *parent = nullptr);
    ~msg() override;

    // Shows one box. buttons: the platform's style value (button set 0 to 5, icons 16/32/48/64,
    // default button 256/512/768, help 16384, foreground 65536, right-aligned 524288).
    // Title "App.title" stands for the application's display name. Details is markup of the
    // HTML view; the caller escapes outside text in it. A null Icon keeps the style's icon.
    // Returns 1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No; a modeless box returns
    // at once with the result that closing it would give.
    int MsgBoxEx(const QString &Prompt,
                 int buttons = 0,
                 const QString &Title = QStringLiteral("App.title"),
                 const QString &HelpFile = {},
                 int Context = 0,
                 int exOptions = 0,
                 const QString &Details = {},
                 bool DetailsCopySendButton = false,
                 const QPixmap &Icon = {},
                 bool UseCustomButtonText = false);

    // Back to the initial captions, spacings, sizes, placement, countdown and an empty set of
    // custom captions; AppPath, SendMethode, TempButtonsWidth, DisplayAgain and pictures stay.
    void Initialise();

    // Exchange with an INI file, sections "STRING", "SPACE", "SIZE", "COMMON". Sound is
    // accepted and does nothing. Load applies all selected sections or, when a number is
    // missing or no number, nothing, and raises ComError 13.
    void LoadProperties(const QString &FileIniName,
                        bool LoadString = true,
                        bool LoadSpace = true,
                        bool LoadSize = true,
                        bool LoadSound = true,
                        bool LoadCommon = true);
    void SaveProperties(const QString &FileIniName,
                        bool SaveString = true,
                        bool SaveSpace = true,
                        bool SaveSize = true,
                        bool SaveSound = true,
                        bool SaveCommon = true);

    // The host window's saved design. Reading raises ComError 13 for a value of the wrong kind.
    void ReadProperties(const PropertyBag &bag);
    void WriteProperties(PropertyBag &bag) const;

    // Properties. Every setter of a saved property emits PropertyChanged with its name.
    bool DisplayAgain() const { return m_DisplayAgain; }
    void setDisplayAgain(bool value) { m_DisplayAgain = value; }

    const MsgBoxProperties &properties() const { return m_p; }

    QString strOk() const { return m_p.strOk; }
    QString strCancel() const { return m_p.strCancel; }
    QString strYes() const { return m_p.strYes; }
    QString strNo() const { return m_p.strNo; }
    QString strRetry() const { return m_p.strRetry; }
    QString strIgnore() const { return m_p.strIgnore; }
    QString strAbord() const { return m_p.strAbord; }
    QString strHelp() const { return m_p.strHelp; }
    QString strMoreOpen() const { return m_p.strMoreOpen; }
    QString strMoreClose() const { return m_p.strMoreClose; }
    QString strSend() const { return m_p.strSend; }
    QString strCopy() const { return m_p.strCopy; }
    QString strCheck() const { return m_p.strCheck; }
    QString strMailAdress() const { return m_p.strMailAdress; }
    QString strMailSubject() const { return m_p.strMailSubject; }
    QString strMailBody() const { return m_p.strMailBody; }
    QString strDelText() const { return m_p.strDelText; }
    QString AppPath() const { return m_p.AppPath; }
    void setStrOk(const QString &value);
    void setStrCancel(const QString &value);
    void setStrYes(const QString &value);
    void setStrNo(const QString &value);
    void setStrRetry(const QString &value);
    void setStrIgnore(const QString &value);
    void setStrAbord(const QString &value);
    void setStrHelp(const QString &value);
    void setStrMoreOpen(const QString &value);
    void setStrMoreClose(const QString &value);
    void setStrSend(const QString &value);
    void setStrCopy(const QString &value);
    void setStrCheck(const QString &value);
    void setStrMailAdress(const QString &value);
    void setStrMailSubject(const QString &value);
    void setStrMailBody(const QString &value);
    void setStrDelText(const QString &value);
    void setAppPath(const QString &value);

    int spHleft() const { return m_p.spHleft; }
    int spHicon_Label() const { return m_p.spHicon_Label; }
    int spHrightLabel() const { return m_p.spHrightLabel; }
    int spHbuttons() const { return m_p.spHbuttons; }
    int spHleftButtons() const { return m_p.spHleftButtons; }
    int spVup() const { return m_p.spVup; }
    int spVmiddle() const { return m_p.spVmiddle; }
    int spVdown() const { return m_p.spVdown; }
    int spHleftCheck() const { return m_p.spHleftCheck; }
    int spVdownCheck() const { return m_p.spVdownCheck; }
    int spHrightMore() const { return m_p.spHrightMore; }
    int spVdownMore() const { return m_p.spVdownMore; }
    void setSpHleft(int value);
    void setSpHicon_Label(int value);
    void setSpHrightLabel(int value);
    void setSpHbuttons(int value);
    void setSpHleftButtons(int value);
    void setSpVup(int value);
    void setSpVmiddle(int value);
    void setSpVdown(int value);
    void setSpHleftCheck(int value);
    void setSpVdownCheck(int value);
    void setSpHrightMore(int value);
    void setSpVdownMore(int value);

    int ButtonsWidth() const { return m_p.ButtonsWidth; }
    int ButtonsHeight() const { return m_p.ButtonsHeight; }
    int CheckWidth() const { return m_p.CheckWidth; }
    int CheckHeight() const { return m_p.CheckHeight; }
    int textMoreHeight() const { return m_p.textMoreHeight; }
    int cmdMoreWidth() const { return m_p.cmdMoreWidth; }
    int cmdMoreHeight() const { return m_p.cmdMoreHeight; }
    int cmdSendWidth() const { return m_p.cmdSendWidth; }
    int cmdSendHeight() const { return m_p.cmdSendHeight; }
    int formMaxWidth() const { return m_p.formMaxWidth; }
    int formMinWidth() const { return m_p.formMinWidth; }
    void setButtonsWidth(int value);
    void setButtonsHeight(int value);
    void setCheckWidth(int value);
    void setCheckHeight(int value);
    void setTextMoreHeight(int value);
    void setCmdMoreWidth(int value);
    void setCmdMoreHeight(int value);
    void setCmdSendWidth(int value);
    void setCmdSendHeight(int value);
    void setFormMaxWidth(int value);
    void setFormMinWidth(int value);

    int FormTop() const { return m_p.FormTop; }
    int FormLeft() const { return m_p.FormLeft; }
    int DelaySec() const { return m_p.DelaySec; }
    int SendMethode() const { return m_p.SendMethode; }
    bool GrayScale() const { return m_p.GrayScale; }
    void setFormTop(int value);
    void setFormLeft(int value);
    void setDelaySec(int value);
    void setSendMethode(int value);
    void setGrayScale(bool value);

    // Custom captions of the first to fourth button and their width, used by a box shown with
    // UseCustomButtonText; never saved, no change notice. An empty text keeps the standard one.
    void setTempButtonsText1(const QString &value) { m_TempButtonsText[0] = value; }
    void setTempButtonsText2(const QString &value) { m_TempButtonsText[1] = value; }
    void setTempButtonsText3(const QString &value) { m_TempButtonsText[2] = value; }
    void setTempButtonsText4(const QString &value) { m_TempButtonsText[3] = value; }
    void setTempButtonsWidth(int value) { m_TempButtonsWidth = value; }

    // Pictures; only the four icons and the delete icon appear in a box.
    Picture picture(PictureSlot slot) const { return m_pictures[slot]; }
    void setPicture(PictureSlot slot, const Picture &picture);
    // The saved property's name of a picture slot ("imOk", "imgCritical", ...).
    static QString PictureName(PictureSlot slot);
    Picture imCmdSend() const { return m_pictures[imCmdSendSlot]; }
    Picture imOk() const { return m_pictures[imOkSlot]; }
    Picture imCancel() const { return m_pictures[imCancelSlot]; }
    Picture imAbort() const { return m_pictures[imAbortSlot]; }
    Picture imRetry() const { return m_pictures[imRetrySlot]; }
    Picture imIgnore() const { return m_pictures[imIgnoreSlot]; }
    Picture imYes() const { return m_pictures[imYesSlot]; }
    Picture imNo() const { return m_pictures[imNoSlot]; }
    Picture imCmdMore() const { return m_pictures[imCmdMoreSlot]; }
    Picture imCmdHelp() const { return m_pictures[imCmdHelpSlot]; }
    Picture imgCritical() const { return m_pictures[imgCriticalSlot]; }
    Picture imgQuestion() const { return m_pictures[imgQuestionSlot]; }
    Picture imgExclamation() const { return m_pictures[imgExclamationSlot]; }
    Picture imgInformation() const { return m_pictures[imgInformationSlot]; }
    Picture imDelete() const { return m_pictures[imDeleteSlot]; }
    void setImCmdSend(const Picture &p) { setPicture(imCmdSendSlot, p); }
    void setImOk(const Picture &p) { setPicture(imOkSlot, p); }
    void setImCancel(const Picture &p) { setPicture(imCancelSlot, p); }
    void setImAbort(const Picture &p) { setPicture(imAbortSlot, p); }
    void setImRetry(const Picture &p) { setPicture(imRetrySlot, p); }
    void setImIgnore(const Picture &p) { setPicture(imIgnoreSlot, p); }
    void setImYes(const Picture &p) { setPicture(imYesSlot, p); }
    void setImNo(const Picture &p) { setPicture(imNoSlot, p); }
    void setImCmdMore(const Picture &p) { setPicture(imCmdMoreSlot, p); }
    void setImCmdHelp(const Picture &p) { setPicture(imCmdHelpSlot, p); }
    void setImgCritical(const Picture &p) { setPicture(imgCriticalSlot, p); }
    void setImgQuestion(const Picture &p) { setPicture(imgQuestionSlot, p); }
    void setImgExclamation(const Picture &p) { setPicture(imgExclamationSlot, p); }
    void setImgInformation(const Picture &p) { setPicture(imgInformationSlot, p); }
    void setImDelete(const Picture &p) { setPicture(imDeleteSlot, p); }

    // The program's help layer sets how the help button opens a topic; none set: nothing opens.
    static void SetHelpOpener(HelpOpener opener);
    // Test seam: the size of texts in the message label; empty restores the label's font.
    static void SetTextMeasure(TextMeasure measure);

    // The open modeless box, if any (tests and hosts that must end it).
    static frmMsgBoxIe *OpenModelessBox();

Q_SIGNALS:
    // After a modal box ended in manual send mode when its copy/send button was pressed.
    void SendClick(const QString &Title, const QString &Message, const QString &Detail);
    // At the end of every call; for a modeless box right after it is shown.
    void Closed(const QString &Title);
    // A saved property was assigned (the design environment's change notice).
    void PropertyChanged(const QString &name);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    template<typename T>
    void assign(T MsgBoxProperties::*field, const T &value, const QString &name);

    MsgBoxProperties m_p;
    std::array<Picture, PictureSlotCount> m_pictures;
    std::array<QString, 4> m_TempButtonsText;
    int m_TempButtonsWidth = 0;
    bool m_DisplayAgain = false;
};

} // namespace qx
