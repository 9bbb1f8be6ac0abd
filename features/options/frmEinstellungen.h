// The options dialog: the user-changeable settings on six pages, loaded from the settings and
// the program's globals, written back together by OK.
#pragma once

#include "OptionsServices.h"
#include "StartupList.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class QWidget;
QT_END_NAMESPACE

namespace qx {

class TWXLineHover;
namespace platform {
class ReportList;
}

class frmEinstellungen final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmEinstellungen)

public:
    explicit frmEinstellungen(OptionsServices services, QWidget *parent = nullptr);
    ~frmEinstellungen() override;

    // Opens the dialog modally over the parent, as the command "Options" does.
    static void Run(const OptionsServices &services, QWidget *parent);

    // The item data role of lstMenu's entries that holds the entry's markup.
    static constexpr int MarkupRole = Qt::UserRole + 1;

    // The frame.
    QListWidget *lstMenu = nullptr;
    QTabWidget *tabOption = nullptr;
    std::array<QPushButton *, 3> cmdAktion{};
    QLabel *lblRestartInf = nullptr;
    QTimer *Timer1 = nullptr;

    // "General"
    QCheckBox *chkUpdRemember = nullptr;
    QCheckBox *chkMinimizeOnEsc = nullptr;
    QCheckBox *chkMinAsIcon = nullptr;
    QCheckBox *chkDateizuordnung = nullptr;
    QCheckBox *chkClearTrash = nullptr;
    QCheckBox *chkUseMAPI = nullptr;
    QComboBox *cboQXLinkAssClk = nullptr;
    QLineEdit *txtImpTypen = nullptr;
    QCheckBox *chkTrePicAlign = nullptr;
    QCheckBox *chkTree1Line = nullptr;
    QCheckBox *chkAutoSave = nullptr;
    QCheckBox *chkMemoMailInfo = nullptr;
    QCheckBox *chkXLSMailGrid = nullptr;
    QCheckBox *chkAskAfterExport = nullptr;
    QCheckBox *chkUseTrash = nullptr;
    QLineEdit *txtMwSt = nullptr;
    QLabel *lblDMInfo = nullptr;
    QCheckBox *chkMRU = nullptr;
    QComboBox *cboMRU = nullptr;

    // "Startup"
    QCheckBox *chkMiniStart = nullptr;
    QCheckBox *chkSplash = nullptr;
    QCheckBox *chkAppStartOnMousePos = nullptr;
    platform::ReportList *rctAStart = nullptr;
    // 0 "Search and Add...", 1 "Add Current Database", 2 "Remove from Startup"
    std::array<QPushButton *, 3> cmdAStart{};
    std::array<QPushButton *, 2> cmdAUpDwn{}; // 0 up, 1 down

    // "Save": hovPfad(0) default location, (1) import, (2) export, (3) templates, (4) settings.
    std::array<TWXLineHover *, 5> hovPfad{};
    QCheckBox *chkRelPath = nullptr;
    QComboBox *cboDBFormat = nullptr;
    QPushButton *cmdHisCLR = nullptr;

    // "Archive"
    QComboBox *cboArchIndexing = nullptr;
    QCheckBox *chkOLMailAttArch = nullptr;

    // "Format"
    QComboBox *cboDesignStyle = nullptr;
    QComboBox *cboTreeFontName = nullptr;
    QComboBox *cboTreeFontSize = nullptr;
    QComboBox *cboStdFontName = nullptr;
    QComboBox *cboStdFontSize = nullptr;
    QComboBox *cboStdFontNameGrd = nullptr;
    QComboBox *cboStdFontSizeGrd = nullptr;
    QComboBox *cboStdFontNameCode = nullptr;
    QComboBox *cboStdFontSizeCode = nullptr;
    QComboBox *cboCodeSyntax = nullptr;
    QLineEdit *txtCodeSfx = nullptr;
    QLineEdit *txtBulletPos = nullptr;
    QSpinBox *spnBulletPos = nullptr;
    QLineEdit *txtBulletTextPos = nullptr;
    QSpinBox *spnBulletTextPos = nullptr;
    QComboBox *cboBulletSep = nullptr;
    TWXLineHover *hovResetBullets = nullptr;
    QComboBox *cboFormatDate = nullptr;
    QComboBox *cboFormatTime = nullptr;
    std::array<QLabel *, 9> lblInf{}; // 7 the date preview, 8 the time preview

    // "Memo Editor"
    std::array<QComboBox *, 5> cboVorgabeTitel{};
    std::array<QCheckBox *, 4> chkMerkCursor{};
    QCheckBox *chkTxTextStyles = nullptr;
    QListWidget *lstFonts = nullptr;
    QCheckBox *chkUseAllFonts = nullptr;

    QString LengthFormat;
    bool FontsChanged = false;

    // The length rule of a length field; true refuses leaving it.
    bool NormaliseLengthField(QLineEdit &field);
    // The stored units a length field holds.
    static QString unitsOf(const QLineEdit &field);
    // OK: checks every field, then writes every setting and updates the open memo windows.
    // False, with the field's problem said and nothing written, when a field holds a bad value.
    bool SaveSettings();

    // The start-up list in its order.
    QList<StartupEntry> startupEntries() const { return m_startup; }
    // The router's "AutostartUp" (-1) and "AutostartDwn" (+1): the focused entry changes
    // places with its neighbour and keeps the focus.
    void MoveStartupEntry(int direction);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildFrame();
    QWidget *buildGeneralPage();
    QWidget *buildStartupPage();
    QWidget *buildSavePage();
    QWidget *buildArchivePage();
    QWidget *buildFormatPage();
    QWidget *buildMemoEditorPage();

    void Form_Load();
    void fillChoiceLists();
    void showSettings();
    void showFolders();
    void showFormatPage();
    void showFormatPreviews();

    void noteRestart();
    void chkMerkCursor_Changed();
    void enableMousePosBox();
    void hovPfad_MouseDown(int index);
    void hovResetBullets_MouseDown();
    void cboCodeSyntax_Changed(int index);
    void cmdHisCLR_Click();
    void cmdAktion_Click(int index);
    void showLength(QLineEdit &field, int units);
    bool leaveTaxField();
    void spinLength(QLineEdit &field);

    // A field whose text cannot be stored, and why.
    struct FieldRefusal
    {
        QWidget *field = nullptr;
        QString why;
    };
    // The first field that cannot be stored; nothing when every field can be written.
    std::optional<FieldRefusal> firstBadField() const;
    // The refusal said in a message, its page shown and the field focused.
    void showRefusal(const FieldRefusal &refusal);
    // After a refused leaving of a field: the focus back, and the reason unless Cancel took it.
    void refuseLeaving(QWidget &field);
    void writeSettings();
    void updateMemoWindows();

    // The start-up list.
    void loadStartupList();
    void saveStartupList();
    void showStartupList(int focusRow);
    int focusedStartupRow() const;
    void AddStartupEntry(const QString &text, const QString &id);
    void addStartupFile(const QString &path);
    bool startupListFull();
    void cmdAStart_Click(int index);
    void cmdAUpDwn_Click(int index);
    void exchangeStartupEntries(int row, int other);
    void rctAStart_KeyUp(int keyCode, int shift);
    void rctAStart_MouseUp(int button, const QPoint &position);

    // The favourite fonts.
    void loadFavouriteFonts(const QStringList &fonts);
    int SaveFavouriteFonts();
    void lstFonts_KeyPress(QKeyEvent &event);
    bool fontListEvent(QObject *watched, QEvent *event);
    void chkUseAllFonts_Changed();

    // The file types and the starts at login.
    platform::shell::SystemIntegration &desktop();
    QString programPath() const;
    void loadDesktopState();
    void loadTapperState();
    void saveLoginStart();
    void RegisterFileTypes();
    void saveTapperStart();
    void chkDateizuordnung_Changed();

    OptionsServices m_services;
    bool m_inches = false;
    bool m_loading = true;
    bool m_fileAssociationAtLoad = false;
    bool m_tapperStartAtLoad = false;
    QList<StartupEntry> m_startup;
};

} // namespace qx
