// The main window's pictures of the memo trees: the tags files with the tag menu, and the
// colour menu of the tree's nodes.
#include "frmMDI.h"

#include <core/FileHandling.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/TagsFile.h>
#include <memowindow/TreePictures.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/PropertyBag.h>
#include <platform/runtime/Trap.h>
#include <platform/treeview/TreeView.h>
#include <tree/NodeColours.h>
#include <tree/TreeTags.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

constexpr int MsgExclamation = 48;
constexpr int TypeMismatch = 13;

// Handles no errors itself: a failed read leaves through the caller's Attempt, so the caller's
// pointer is not assigned and keeps its former value.
std::shared_ptr<platform::PropertyBag> readTagsFile(const QString &path)
{
    return std::make_shared<platform::PropertyBag>(TagsFile::Read(path));
}

// Takes its details from platform::Err(), so it has to be called directly after the failed
// Attempt, before other guarded code can replace them. A type mismatch is reported as an
// unreadable file; other errors put their line number into the title instead. Both texts name the
// settings folder.
void reportTagsFailure()
{
    const QString settings = u"Path of Settings: "_s + Global::SettingPath;
    if (platform::Err().Number == TypeMismatch)
        Global::ErrorReport(u"Tags Initialization"_s, u"Tags.dat can not be read.\r\n\r\n"_s + settings);
    else
        Global::ErrorReport(u"Tags Initialization: "_s + QString::number(platform::Err().Line),
                            settings);
}

} // namespace

// Runs for each new tree, but the costly parts happen once: the tags files and the tag menu while
// TreePicsProps is empty, the registration while its flag is off. Setting the picture source is
// the one step done for every tree, even after a reported failure.
void frmMDI::LoadTreePics(platform::TreeView &Tree)
{
    // Read once per run: later windows only get the pictures.
    if (!TreePicsProps && FileHandling::FileExists(TagsFile::ProgramPath(), false)) {
        // A failed read leaves TreePicsProps empty, so the next tree tries again. The user file
        // and the menu are reached only with the program's file in hand, because the menu is built
        // from it.
        if (!platform::Attempt([&] { TreePicsProps = readTagsFile(TagsFile::ProgramPath()); })) {
            reportTagsFailure();
        } else {
            // A damaged user file is reported and left alone: the default menu stands in.
            const QString userFile = TagsFile::UserPath();
            if (FileHandling::FileExists(userFile, false)
                && !platform::Attempt([&] { Global::TagsBag = readTagsFile(userFile); }))
                reportTagsFailure();
            // Stays false if building the menu raises an error: that error is ignored, and the
            // message below appears only when BuildTagMenu itself reports damage.
            bool corrupt = false;
            platform::IgnoreErrors([&] {
                corrupt = TreeTags::BuildTagMenu(*Dock, *TreePicsProps, Global::TagsBag.get());
            });
            if (corrupt)
                Global::ShowMsg(u"The Tag Directory is corrupt."_s,
                                MsgExclamation,
                                u"Error on Tag character."_s);
        }
    }
    const bool pictures = platform::Attempt([&] {
        if (!m_treePicturesRegistered) {
            // Reached when the program's file is absent or unreadable. Raising an error here sends
            // both cases through the same report as a failed registration.
            if (!TreePicsProps)
                throw platform::ComError(91, u"Object variable or With block variable not set"_s);
            TreeTags::RegisterTreePictures(*TreePicsProps);
            // Set only after the registration has succeeded, so that a failure is tried again with
            // the next tree.
            m_treePicturesRegistered = true;
        }
    });
    if (!pictures)
        reportTagsFailure();
    // The tree asks its source afresh for every picture.
    Tree.setPictureSource(&TreePictures::picture);
}

// Fills the "NodeColor" pop-up in a fixed order: the swatches as NodeColours lists them, then
// "TreCMore", then "TreC1" in a group of its own. The swatch tools are created here, whereas the
// pop-up and the last two are looked up and must already exist in Dock. An error at any step ends
// the filling, and the items added so far remain.
void frmMDI::InitDNodColors()
{
    platform::GuardWithLine([](int line) { return u"InitDNodColors"_s + QString::number(line); },
                            [&] {
                                platform::CommandTool *popup = Dock->tool(u"NodeColor"_s);
                                for (const NodeColours::Swatch &s : NodeColours::Swatches()) {
                                    const QString key = QString::fromUtf16(s.key);
                                    platform::CommandTool *tool
                                            = Dock->addTool(key, platform::ToolKind::Button);
                                    tool->setCaption(QString::fromUtf16(s.caption));
                                    // The swatch's key names both the tool and its picture.
                                    tool->setPicture(key, NodeColours::SwatchPicture(s.colour));
                                    tool->setCategory(u"Tree"_s);
                                    // The colour travels as the tool's parameter, so a handler can
                                    // read it from the tool without knowing the swatch table.
                                    // "TreC1" carries NoColour in the same way.
                                    tool->setParameter(s.colour);
                                    tool->setCheckable(true);
                                    popup->addItem(tool);
                                }
                                popup->addItem(Dock->tool(u"TreCMore"_s));
                                platform::CommandTool *none = Dock->tool(u"TreC1"_s);
                                none->setParameter(NodeColours::NoColour);
                                none->setCheckable(true);
                                popup->addItem(none, /*beginGroup*/ true);
                            });
}

} // namespace qx
