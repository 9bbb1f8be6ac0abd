// The real program on a fresh memo file holding memos of every kind with text to find, and the
// helpers that search with the memo window's search box and read the search panel as a user
// sees it.
#pragma once

#include <features/search/sidSch.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/MemoWindowPanes.h>
#include <memowindow/frmMemo.h>
#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>
#include <platform/commandbars/CommandBar.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/reportlist/ReportList.h>
#include <platform/runtime/VBFormat.h>
#include <tree/MemoTree.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>
#include <support/SearchableMemos.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include <memory>

namespace qx::test {

class SearchProgram : public testing::Test
{
protected:
    // Below the root: the folder "Briefe" with two letters, a note and a memo of every other
    // kind; "Angebot" is in five of them, in three days of creation.
    void SetUp() override { start({}); }
    void TearDown() override { program.reset(); }

    void start(RunningProgram::Start how)
    {
        program = std::make_unique<RunningProgram>(std::move(how));
        platform::ado::Connection &db = program->database();
        using SearchableMemos::add;
        const QString root = QStringLiteral("{00000001-0000-0000-0000-000000000000}");
        ids[QStringLiteral("Briefe")] = add(db, root, 1, {QStringLiteral("Briefe"), 2, {}, day(3, 1)});
        ids[QStringLiteral("Angebot")] = add(db,
                              ids[QStringLiteral("Briefe")],
                              1,
                              {QStringLiteral("Angebot Müller & Söhne"),
                               10,
                               QStringLiteral("Unser Angebot für Müller & Söhne: 100 Stück."),
                               day(1, 5)});
        ids[QStringLiteral("Brief")] = add(db,
                            ids[QStringLiteral("Briefe")],
                            2,
                            {QStringLiteral("Brief an O'Neil"),
                             10,
                             QStringLiteral("Sehr geehrter Herr O'Neil, anbei das Angebot."),
                             day(3, 12)});
        ids[QStringLiteral("Notiz")] = add(db,
                            root,
                            2,
                            {QStringLiteral("Notiz zur Straße"), 10, QStringLiteral("Einkauf für die Straße: Äpfel"), day(4, 1)});
        ids[QStringLiteral("Kosten")] = add(db, root, 3, {QStringLiteral("Kostenplan"), 15, QStringLiteral("Angebot Summe 12"), day(2, 27)});
        ids[QStringLiteral("Skript")] = add(db, root, 4, {QStringLiteral("Import-Skript"), 21, QStringLiteral("angebot = lade()"), day(3, 12)});
        ids[QStringLiteral("Handbuch")] = add(db, root, 5, {QStringLiteral("Handbuch.pdf"), 18, QStringLiteral("Angebot im Handbuch"), day(3, 12)});
        memo = &program->memoWindow();
        memo->memoTree().EditTree(QStringLiteral("Refresh"));
    }

    static QDateTime day(int month, int dayOfMonth)
    {
        return QDateTime(QDate(2021, month, dayOfMonth), QTime(10, 0));
    }
    // A group caption of the hit list grouped by a date.
    static QString dayCaption(int month, int dayOfMonth)
    {
        return platform::vb::Format(day(month, dayOfMonth).date().startOfDay(),
                                    QStringLiteral("Short Date"));
    }

    QComboBox *searchBox() const
    {
        platform::CommandBars *dock = memo->DockFormat;
        return qobject_cast<QComboBox *>(
                dock->widgetOf(dock->bar(QStringLiteral("tbSuche"))->entry(QStringLiteral("cboSuch"))));
    }
    sidSch *panel() const { return qobject_cast<sidSch *>(memo->SidePanels()[0].data()); }
    platform::ReportList &hits() const { return *panel()->rctRep; }

    // Key by key, letters outside ASCII too.
    static void typeInto(QWidget *widget, const QString &text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), {});
    }
    // Types the query into the search box, presses Enter and waits until the hits are there.
    void search(const QString &text)
    {
        QComboBox *box = searchBox();
        box->setFocus();
        box->lineEdit()->clear();
        typeInto(box->lineEdit(), text);
        const int before = m_finished;
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        ASSERT_TRUE(panel());
        if (!m_watched) {
            QObject::connect(panel(), &sidSch::searchFinished, [this] { ++m_finished; });
            m_watched = true;
            // The first search made the panel: it may have finished before anyone listened.
            if (!panel()->isSearching())
                return;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_finished > before; }, 10000));
    }
    // Waits for a search that a command of the panel started.
    void waitForSearch(int before)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_finished > before; }, 10000));
    }
    int finishedSearches() const { return m_finished; }

    // The rows as a user reads them: a group's caption in brackets, a hit's title.
    QStringList shownRows() const
    {
        QStringList rows;
        for (int i = 0; i < hits().rowCount(); ++i) {
            const platform::ReportRow row = hits().row(i);
            rows << (row.isGroupRow() ? QLatin1Char('[') + row.groupCaption() + QLatin1Char(']')
                                      : row.record()->item(1).value().toString());
        }
        return rows;
    }
    QString focusedTitle() const
    {
        const platform::ReportRow row = hits().focusedRow();
        return row && row.record() ? row.record()->item(1).value().toString() : QString();
    }
    // Focuses the row of the hit, as a click on it does.
    void chooseHit(const QString &title)
    {
        for (int i = 0; i < hits().rowCount(); ++i) {
            const platform::ReportRow row = hits().row(i);
            if (row.record() && row.record()->item(1).value().toString() == title) {
                QTest::mouseClick(hits().view()->viewport(),
                                  Qt::LeftButton,
                                  {},
                                  hits().rowRect(row).center()
                                          - hits().view()->viewport()->mapTo(&hits(), QPoint()));
                return;
            }
        }
        ADD_FAILURE() << "no hit " << title.toStdString();
    }
    // Chooses an entry of a combo box of the panel's bar in its drop-down list, as a user does.
    void chooseInBox(const QString &key, const QString &entry)
    {
        auto *box = panel()->findChild<QComboBox *>(key);
        ASSERT_TRUE(box);
        const int target = box->findText(entry);
        ASSERT_GE(target, 0);
        box->showPopup();
        QAbstractItemView *list = box->view();
        const QRect item = list->visualRect(box->model()->index(target, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        ASSERT_EQ(box->currentIndex(), target);
    }
    QString paneTitle() const
    {
        return memo->Panes->FindPane(MemoWindowPanes::SidePaneId)->Title();
    }

    std::unique_ptr<RunningProgram> program;
    QHash<QString, QString> ids;
    frmMemo *memo = nullptr;

private:
    int m_finished = 0;
    bool m_watched = false;
};

} // namespace qx::test
