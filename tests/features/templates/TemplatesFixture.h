// A template folder of the test's own and a memo window that the templates panel and its
// dialogs see only through their host: the open element, the rights, the editors' content.
#pragma once

#include <core/FakeMainWindow.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <features/templates/TemplatesPanelHost.h>
#include <memosession/MemoContent.h>
#include <platform/runtime/Trap.h>
#include <platform/textcontrol/TextControl.h>
#include <support/MsgBoxAnswers.h>
#include <support/ProgramSettings.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qx::test {

// Works without logic of its own: a test sets the public fields to choose the answers, lets the
// panel or a dialog run, and then reads from the lists what was inserted or opened, in the order
// of the calls.
struct FakeTemplatesHost final : TemplatesPanelHost
{
    int type = MemoContent::TextMemo;
    bool edit = true;
    bool locked = false;
    bool selection = false;
    QByteArray content = "whole memo";
    QByteArray selected = "selected part";
    QList<QByteArray> insertedDocuments;
    QStringList insertedTexts;
    // The memo type and the template's path of each call.
    QList<std::pair<int, QString>> newMemos;
    QString paneTitle;

    int currentType() override { return type; }
    bool mayEdit() override { return edit; }
    bool documentLocked() override { return locked; }
    bool hasTextSelection() override { return selection; }
    // Follows the argument and not the field selection: selectionOnly gives the selected part even
    // while hasTextSelection() says no. A test that needs the two to agree sets both.
    QByteArray templateContent(bool selectionOnly) override
    {
        return selectionOnly ? selected : content;
    }
    // Records the document and reports success every time, so a refused insertion cannot be played
    // through with this fake.
    bool insertTextDocument(const QByteArray &document) override
    {
        insertedDocuments << document;
        return true;
    }
    void insertPlainText(const QString &text) override { insertedTexts << text; }
    bool newMemoFromTemplate(int t, const QString &path) override
    {
        newMemos.append({t, path});
        return true;
    }
    void setSidePaneTitle(const QString &title) override { paneTitle = title; }
    QIcon typePicture(int) override { return {}; }
    // Without an owner the dialogs open as windows of their own.
    QWidget *dialogOwner() override { return nullptr; }
};

// The host given to a panel, kept reachable by the test.
class ForwardingHost final : public TemplatesPanelHost
{
public:
    // Keeps a reference, so the fake has to outlive this host. What the test changes in the fake
    // shows at the next call, and what the panel does is recorded there.
    explicit ForwardingHost(FakeTemplatesHost &to)
        : m_to(to)
    {}
    int currentType() override { return m_to.currentType(); }
    bool mayEdit() override { return m_to.mayEdit(); }
    bool documentLocked() override { return m_to.documentLocked(); }
    bool hasTextSelection() override { return m_to.hasTextSelection(); }
    QByteArray templateContent(bool s) override { return m_to.templateContent(s); }
    bool insertTextDocument(const QByteArray &d) override { return m_to.insertTextDocument(d); }
    void insertPlainText(const QString &t) override { m_to.insertPlainText(t); }
    bool newMemoFromTemplate(int t, const QString &p) override
    {
        return m_to.newMemoFromTemplate(t, p);
    }
    void setSidePaneTitle(const QString &t) override { m_to.setSidePaneTitle(t); }
    QIcon typePicture(int t) override { return m_to.typePicture(t); }
    // Answers by itself and does not forward. The fake returns null too, so an owner given to the
    // fake would also have to be passed on here.
    QWidget *dialogOwner() override { return nullptr; }

private:
    FakeTemplatesHost &m_to;
};

class TemplatesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body.
        ASSERT_TRUE(folder.isValid());
        Global::InstallErrorReporter();
        m_oldPath = Global::VorlPath;
        // The path is global to the process, so the old value is kept for TearDown. The closing
        // slash is needed because path() simply appends the relative name.
        Global::VorlPath = folder.path() + u'/';
    }
    void TearDown() override
    {
        Global::VorlPath = m_oldPath;
        platform::SetErrorReporter({});
    }

    QString path(const QString &relative) const { return Global::VorlPath + relative; }
    // Creates the missing folders first, because QFile does not. The default byte serves tests
    // that need the file but not its content. The file is closed when it goes out of scope, so the
    // bytes can be read after the call.
    void write(const QString &relative, const QByteArray &bytes = "x")
    {
        const QString p = path(relative);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(p).path()));
        QFile file(p);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A missing file and an empty one both give an empty array; exists() tells them apart.
    QByteArray read(const QString &relative) const
    {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A text template holding the text, as the text editor saves it.
    static QByteArray textTemplate(const QString &text)
    {
        platform::TextControl editor;
        editor.setText(text);
        return editor.saveToMemory(platform::TextControl::FormatStorageUnicode);
    }
    bool exists(const QString &relative) const { return QFileInfo::exists(path(relative)); }

    // Members are built in this order and destroyed in reverse, so the settings are there before
    // the window and outlive it.
    ProgramSettings settings;
    FakeMainWindow mainWindow; // shows the message boxes
    MsgBoxAnswers answers;
    QTemporaryDir folder;
    FakeTemplatesHost host;

private:
    QString m_oldPath;
};

} // namespace qx::test
