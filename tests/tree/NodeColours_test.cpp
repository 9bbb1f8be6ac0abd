// Node colours through the tree's command handler: a named colour, no colour and the colour
// dialog, with what the node shows and what the element's row holds.
#include "MemoTreeFixture.h"

#include <tree/NodeColours.h>

#include <support/ProgramSettings.h>

#include <QColorDialog>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::test;

namespace {

constexpr int Blue = 0xFCE5D1; // "TreC2", the element's colour before each case

class NodeColouring : public MemoTreeFixture
{
protected:
    void SetUp() override
    {
        MemoTreeFixture::SetUp();
        if (IsSkipped())
            return;
        // EditTree gets just a tool's key, so each swatch's colour is stored as the parameter of
        // the tool with that key.
        for (const NodeColours::Swatch &s : NodeColours::Swatches())
            bars.addTool(QString::fromUtf16(s.key), platform::ToolKind::Button)
                    ->setParameter(s.colour);
        bars.addTool(u"TreC1"_s, platform::ToolKind::Button)->setParameter(NodeColours::NoColour);
        // No parameter here: the colour comes from the dialog.
        bars.addTool(u"TreCMore"_s, platform::ToolKind::Button);
        memo_ = addMemo(MemoSchema::RootID, 1, u"Farbig"_s);
        memo->Init();
        open(memo_);
    }
    // Hides the fixture's stored(parent) and returns the variant itself, so that a NULL can be
    // told from a number.
    QVariant stored() { return value(u"SELECT Clr FROM %1 WHERE ID=?"_s, {memo_}); }
    // Sets the row and the node alike; a command that changes just one of them then shows up in
    // the checks.
    void setStored(int colour)
    {
        platform::ado::Command cmd(conn(), u"UPDATE %1 SET Clr=? WHERE ID=?"_s.arg(table()));
        cmd.Parameters(cmd.Append(platform::ado::adInteger)).Value = colour;
        cmd.Parameters(cmd.Append(platform::ado::adVarChar)).Value = memo_;
        cmd.Execute();
        node(memo_).setBackColor(colour);
    }

    QString memo_;
    // The colour dialog keeps its custom colours in the settings.
    ProgramSettings programSettings;
};

} // namespace

TEST_P(NodeColouring, TheChosenColourShowsAndIsStoredWhiteAsNull)
{
    const QVariant null;
    // Colours are blue, green, red from the high byte down: 0x12, 0x34, 0x56 in QColor becomes
    // 0x563412, and pure red is 255. White and no colour are both stored as NULL.
    const struct
    {
        const char *name;
        QString key;
        QColor picked; // the dialog's answer for "TreCMore"; invalid cancels it
        QVariant clr;
        int shown;
    } cases[] = {
            {"Bright Red", u"TreC18"_s, {}, 255, 255},
            {"Lemon", u"TreC13"_s, {}, 0xA9FBF9, 0xA9FBF9},
            {"No Color", u"TreC1"_s, {}, null, NodeColours::NoColour},
            {"a colour of the dialog", u"TreCMore"_s, QColor(0x12, 0x34, 0x56), 0x563412, 0x563412},
            {"white in the dialog", u"TreCMore"_s, QColor(Qt::white), null, NodeColours::NoColour},
            {"the dialog cancelled", u"TreCMore"_s, {}, Blue, Blue},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from Blue again makes a cancelled dialog visible as unchanged and keeps one
        // case from helping the next.
        setStored(Blue);
        MsgBoxAnswers answers;
        // The answer has to be in place before EditTree opens the dialog.
        if (c.key == u"TreCMore"_s)
            answers.answerWith([&](QDialog &dialog) {
                auto *colours = qobject_cast<QColorDialog *>(&dialog);
                ASSERT_TRUE(colours) << "the colour dialog";
                if (!c.picked.isValid()) {
                    dialog.reject();
                    return;
                }
                colours->setCurrentColor(c.picked);
                dialog.accept();
            });
        memo->EditTree(c.key);
        EXPECT_EQ(stored(), c.clr);
        EXPECT_EQ(node(memo_).backColor(), c.shown);
    }
}

TEST_P(NodeColouring, AKeyWithoutAColourChangesNothing)
{
    setStored(Blue);
    bars.addTool(u"TreC99"_s, platform::ToolKind::Button); // no colour stored with it
    // TreC99 has a tool without a colour, TreCMissing has no tool at all; neither may touch the
    // row or the node.
    memo->EditTree(u"TreC99"_s);
    memo->EditTree(u"TreCMissing"_s);
    EXPECT_EQ(stored().toInt(), Blue);
    EXPECT_EQ(node(memo_).backColor(), Blue);
}

QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(NodeColouring);
