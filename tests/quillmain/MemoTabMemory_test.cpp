// The memory of large memos opened in pinned tabs of the real memo window and closed again.
#include "MemoTabClicks.h"

#include <memowindow/frmMemo.h>
#include <platform/textcontrol/SampleDocument.h>
#include <platform/textcontrol/TextControl.h>

#include <support/QtGtest.h>
#include <support/ResidentMemory.h>
#include <support/RunningProgram.h>

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

TEST(MemoTabMemory, LargeMemosOpenedInPinnedTabsAndClosedGiveTheirMemoryBack)
{
    constexpr int Memos = 20;
    test::RunningProgram program;
    const QString folder = program.newFolder();
    platform::TextControl source;
    test::fillLargeDocument(source, 850 * 1024, /*tableAndPictures*/ true);
    const QByteArray large = source.saveToMemory(platform::TextControl::FormatStorageAnsi);
    QStringList ids;
    for (int i = 0; i < Memos; ++i) {
        ids << program.newTextMemo();
        // A large memo as a paste would leave it, and a letter typed: the memo is saved.
        program.memoWindow().rtfText->loadFromMemory(large,
                                                     platform::TextControl::FormatStorageAnsi);
        program.typeText(u"x"_s);
    }
    program.clickNode(folder); // saves the last one
    for (const QString &id : ids)
        ASSERT_GT(program.storedText(id).size(), 800 * 1024) << "a large memo was stored";
    frmMemo &memo = program.memoWindow();
    // Once opened and left, so that fonts and caches that stay for the session are there.
    program.clickNode(ids.first());
    program.clickNode(folder);
    // No trim of the allocator here: the program hands back by itself what it kept of a
    // closed memo.
    const qint64 before = test::residentBytes();
    ASSERT_GT(before, 0);
    for (const QString &id : ids) {
        program.clickNode(id);
        // Laid out to its end, as the layout's idle steps or a scroll to the end leave it.
        QTextDocument &document = *memo.rtfText->document();
        document.documentLayout()->blockBoundingRect(document.lastBlock());
        test::clickPinButton(memo);
    }
    ASSERT_EQ(memo.tabMemos->count(), Memos + 1) << "every memo in a pinned tab";
    // The tab shown last stays and shows the folder.
    while (memo.tabMemos->count() > 2)
        test::clickTabCloseButton(memo, 0);
    program.clickNode(folder);
    const qint64 grown = test::residentBytes() - before;
    RecordProperty("grown_kib", int(grown / 1024));
    EXPECT_LT(grown, 3 << 20) << grown / 1024 << " KiB stayed";
}
