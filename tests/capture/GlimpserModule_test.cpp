// Creating the capture class by its ProgID: from the module in the program folder, and as a
// class that cannot be created when the module or the class is missing.
#include <platform/com/ComObjects.h>
#include <platform/com/GlimpserTypes.h>
#include <platform/runtime/ComError.h>

#include <support/TestEnvironment.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform;

namespace {

QString buildProgramFolder()
{
    return qx::test::binDir();
}

TEST(CreationByProgId, TheCaptureClassComesFromItsModule)
{
    com::_clsScrCapt *capture = nullptr;
    const auto object = com::CreateObjectAs(QString::fromLatin1(com::ScrCaptProgId),
                                            buildProgramFolder(),
                                            capture);
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(capture->FehlerID(), com::CaptCancelled);
}

TEST(CreationByProgId, AMissingModuleOrClassCannotBeCreated)
{
    QTemporaryDir empty;
    const std::pair<QString, QString> cases[] = {
            {u"Glimpser.clsScrCapt"_s, empty.path()},
            {u"Glimpser.clsNothing"_s, buildProgramFolder()},
            {u"Nowhere.clsScrCapt"_s, buildProgramFolder()},
            {u"NoDot"_s, buildProgramFolder()},
    };
    for (const auto &[progId, folder] : cases) {
        SCOPED_TRACE(progId.toStdString());
        try {
            com::CreateObject(progId, folder);
            ADD_FAILURE() << "created";
        } catch (const ComError &error) {
            EXPECT_EQ(error.Number, com::ErrCannotCreate);
        }
    }
}

} // namespace
