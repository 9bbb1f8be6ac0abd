// The password dialog: asks for a database password at login, sets and removes the password of
// a memo file, sets, removes and checks the password of a single element.
#pragma once

#include <core/Hook.h>

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QLabel;
class QLineEdit;
class QPushButton;
QT_END_NAMESPACE

namespace qx::platform::ado {
class Connection;
}

namespace qx {

// What the dialog works on: the current memo window's database and current element.
struct PasswordTarget
{
    platform::ado::Connection *DB = nullptr;
    QString MemoTable = QStringLiteral("Memos");
    QString DBPfad;
    int aktDBID = 0;
    bool IsSQLDB = false;
    QString nodeKey;        // the current element's id
    QString nodeText;       // its title
    int nodeTagPicture = 0; // 8: the element is locked
    // Gives the current node its tag picture and opens it again (frmMemo.MyNodeClick).
    std::function<void(int tagPicture)> showNodeWithPicture;
};

class frmPasswort final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(frmPasswort)

public:
    // "LoginSQL" is read as Login on a server.
    enum class Mode { Login, PasswortSet, PasswortDel, MemoPassSet, MemoPassCheck };

    // Set by the memo window layer; nothing when no memo window is current.
    static inline Hook<std::optional<PasswordTarget>()> CurrentTargetHook{
            "frmPasswort::CurrentTargetHook"};
    // Opens a help topic; set by whoever owns the help system.
    static inline Hook<void(int topic)> HelpHook{"frmPasswort::HelpHook"};

    // Shows the dialog modally over the main window for WhatDo ("Login", "PasswortSet",
    // "PasswortDel", "MemoPassSet", "MemoPassCheck"); true only when a login entry matched.
    static bool Init(const QString &WhatDo, const QString &sDBTitel, const QString &sPWD);

    explicit frmPasswort(PasswordTarget target, QWidget *parent = nullptr);
    ~frmPasswort() override;

    bool run(const QString &WhatDo, const QString &sDBTitel, const QString &sPWD);
    // After run: the compaction the user agreed to (the encrypt flag), due once the dialog is gone.
    std::optional<bool> compactionAfterClose() const { return m_compactAfterClose; }
    Mode mode() const { return m_mode; }

    // The memo password of the current element against the entry: its tag number, or -1.
    int CheckMemoPW();

    // At least four characters, letters a to z (either case) and digits only.
    static bool IsAllowedCharacters(const QString &password);

    std::array<QLineEdit *, 2> txtPass{};
    std::array<QPushButton *, 3> cmdAktion{}; // 0 Cancel, 1 Help, 2 OK
    std::array<QLabel *, 3> lblInf{};         // 0 "Password:", 1 "Confirm:", 2 information line

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createControls();
    void cmdAktion_Click(int index);
    void ConfirmLogin();
    void SaveDBPassword();
    void DeleteDBPassword();
    void SaveMemoPassword();
    void ConfirmMemoPassword();
    bool checkNewPassword();
    void focusPassword();
    void writeDBPassword(const QString &storedValue);
    bool checkDBPassword(const QString &pwd);
    bool mayChangeServerPassword();
    QString encryptionMarker();
    void setEncryptionMarker(const QString &setting);
    void writeMemoPassword(const QVariant &storedValue);
    QString memoTable() const;
    void showHelp();

    PasswordTarget m_target;
    Mode m_mode = Mode::PasswortDel;
    bool m_server = false;
    QString m_expected;
    bool m_loginResult = false;
    int m_failedAttempts = 0;
    std::optional<bool> m_compactAfterClose; // encrypt flag of a compaction the user asked for
};

} // namespace qx
