/*
 * Checks how a msg control's properties start out, report changes and survive two kinds of
 * storage: a PropertyBag with its byte form, and an ini file. The full round trips fill one
 * control through changeEverything, store it, load it into a second control and compare the two
 * with savedValues, a snapshot without pictures, which firstPixel compares by colour. The stores
 * treat gaps differently: a bag falls back on its own defaults, while an ini load empties missing
 * captions and throws on a missing number. The ini tests share a fixture that gives each one a
 * temporary folder.
 */
#include <controls/IniValue.h>
#include <controls/PropertyBag.h>
#include <controls/msg.h>

#include <platform/ini/PrivateProfile.h>
#include <platform/runtime/ComError.h>

#include <support/QtGtest.h>

#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using qx::msg;
using qx::MsgBoxProperties;
using qx::PropertyBag;

namespace {

QPixmap solid(QColor colour)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(colour);
    return QPixmap::fromImage(image);
}

// An absent picture and a null one both give 0, which is transparent black. A pixel from solid
// carries alpha 255, so even the black picture of slot 0 reads as 0xff000000 and can't be mistaken
// for a missing one.
QRgb firstPixel(const msg::Picture &p)
{
    return p && !p->isNull() ? p->toImage().pixel(0, 0) : 0;
}

// Every saved value changed from its initial value, umlauts and apostrophes included.
void changeEverything(msg &m)
{
    m.setStrOk(u"O&K'"_s);
    m.setStrCancel(u"Cancel ä"_s);
    m.setStrYes(u"&Yes"_s);
    m.setStrNo(u"&No"_s);
    m.setStrRetry(u"&Retry"_s);
    m.setStrIgnore(u"&Ignore"_s);
    m.setStrAbord(u"&Abort"_s);
    m.setStrHelp(u"Help"_s);
    m.setStrMoreOpen(u"More >>"_s);
    m.setStrMoreClose(u"<< Less"_s);
    m.setStrSend(u"Send report..."_s);
    m.setStrCopy(u"Copy report"_s);
    m.setStrCheck(u"Don't show again"_s);
    m.setStrMailAdress(u"qx@example.org"_s);
    m.setStrMailSubject(u"Fehler: Grüße"_s);
    m.setStrMailBody(u"body"_s);
    m.setStrDelText(u"Delete?"_s);
    m.setAppPath(u"/opt/ü"_s);
    m.setSpHleft(1);
    m.setSpHicon_Label(2);
    m.setSpHrightLabel(3);
    m.setSpHbuttons(4);
    m.setSpHleftButtons(5);
    m.setSpVup(6);
    m.setSpVmiddle(7);
    m.setSpVdown(8);
    m.setSpHleftCheck(9);
    m.setSpVdownCheck(10);
    m.setSpHrightMore(11);
    m.setSpVdownMore(-12);
    m.setButtonsWidth(13);
    m.setButtonsHeight(14);
    m.setCheckWidth(15);
    m.setCheckHeight(16);
    m.setTextMoreHeight(17);
    m.setCmdMoreWidth(18);
    m.setCmdMoreHeight(19);
    m.setCmdSendWidth(20);
    m.setCmdSendHeight(21);
    m.setFormMaxWidth(22);
    m.setFormMinWidth(23);
    m.setFormTop(-24);
    m.setFormLeft(25);
    m.setDelaySec(26);
    m.setSendMethode(7);
    // A new control already has false here, but the bag's default is true, so the value still gets
    // an entry when the control is written to a bag.
    m.setGrayScale(false);
    // The slot number goes into the red channel, so a picture that ends up in the wrong slot shows
    // by its colour: slot 3 gets red 30.
    for (int slot = 0; slot < msg::PictureSlotCount; ++slot)
        m.setPicture(msg::PictureSlot(slot), solid(QColor(10 * slot, 0, 0)));
}

// The 46 plain saved values side by side; pictures are compared separately.
auto savedValues(const msg &m)
{
    const MsgBoxProperties &p = m.properties();
    // The order matters because the ini test picks texts by index: 15 is strMailBody, 16
    // strDelText and 17 AppPath. A text added before these shifts the numbers there. The tuple's
    // third element is GrayScale, reached as std::get<2>.
    return std::make_tuple(QStringList{p.strOk,
                                       p.strCancel,
                                       p.strYes,
                                       p.strNo,
                                       p.strRetry,
                                       p.strIgnore,
                                       p.strAbord,
                                       p.strHelp,
                                       p.strMoreOpen,
                                       p.strMoreClose,
                                       p.strSend,
                                       p.strCopy,
                                       p.strCheck,
                                       p.strMailAdress,
                                       p.strMailSubject,
                                       p.strMailBody,
                                       p.strDelText,
                                       p.AppPath},
                           QList<int>{p.spHleft,       p.spHicon_Label,  p.spHrightLabel,
                                      p.spHbuttons,    p.spHleftButtons, p.spVup,
                                      p.spVmiddle,     p.spVdown,        p.spHleftCheck,
                                      p.spVdownCheck,  p.spHrightMore,   p.spVdownMore,
                                      p.ButtonsWidth,  p.ButtonsHeight,  p.CheckWidth,
                                      p.CheckHeight,   p.textMoreHeight, p.cmdMoreWidth,
                                      p.cmdMoreHeight, p.cmdSendWidth,   p.cmdSendHeight,
                                      p.formMaxWidth,  p.formMinWidth,   p.FormTop,
                                      p.FormLeft,      p.DelaySec,       p.SendMethode},
                           p.GrayScale);
}

TEST(msgProperties, NewControlHoldsTheInitialValues)
{
    msg m;
    EXPECT_EQ(m.strOk(), u"OK"_s);
    EXPECT_EQ(m.strCancel(), u"Abbrechen"_s);
    EXPECT_EQ(m.strYes(), u"&Ja"_s);
    EXPECT_EQ(m.strRetry(), u"Wieder&holen"_s);
    EXPECT_EQ(m.strMoreClose(), u"<< &Details"_s);
    EXPECT_EQ(m.strDelText(), u"Löschbestätigung erforderlich!"_s);
    EXPECT_EQ(m.strMailAdress(), QString());
    EXPECT_EQ(m.spHicon_Label(), 240);
    EXPECT_EQ(m.CheckWidth(), 3130);
    EXPECT_EQ(m.formMaxWidth(), 9990);
    EXPECT_EQ(m.DelaySec(), 3);
    EXPECT_EQ(m.SendMethode(), msg::exNone);
    EXPECT_FALSE(m.GrayScale());
    EXPECT_FALSE(m.DisplayAgain());
    // Two kinds of empty are kept apart: imDelete holds a picture that is null, whereas imOk holds
    // no picture at all.
    ASSERT_TRUE(m.imDelete().has_value());
    EXPECT_TRUE(m.imDelete()->isNull());
    EXPECT_FALSE(m.imOk().has_value());
}

TEST(msgProperties, ControlFromEmptyDesignDiffersOnlyWhereTheBagDefaultsDo)
{
    msg placed;
    msg loaded;
    // Loading from an empty bag is not the same as leaving the control untouched, as every entry
    // is absent and the bag defaults apply: GrayScale turns true and imDelete loses its null
    // picture.
    loaded.ReadProperties(PropertyBag());
    EXPECT_EQ(savedValues(loaded), [&] {
        auto values = savedValues(placed);
        std::get<2>(values) = true; // GrayScale's bag default
        return values;
    }());
    EXPECT_FALSE(loaded.imDelete().has_value());

    PropertyBag bag;
    // Values equal to their bag default are left out, so a control that was just loaded from
    // nothing writes nothing. The bag is therefore still empty for the second write, where the
    // untouched control adds just the two entries in which it differs.
    loaded.WriteProperties(bag);
    EXPECT_TRUE(bag.isEmpty());
    placed.WriteProperties(bag);
    EXPECT_EQ(bag.names(), (QStringList{u"GrayScale"_s, u"imDelete"_s}));
}

TEST(msgProperties, SavedDesignRoundTripsEveryValueThroughItsBytes)
{
    msg original;
    changeEverything(original);
    PropertyBag bag;
    original.WriteProperties(bag);
    const std::optional<PropertyBag> reread = PropertyBag::fromBytes(bag.toBytes());
    ASSERT_TRUE(reread);
    // 61 entries are the 46 plain values plus 15 pictures. A newly saved property has to raise
    // this number, and needs a value other than its default in changeEverything to be written at
    // all.
    EXPECT_EQ(reread->names().size(), 61);

    msg copy;
    copy.ReadProperties(*reread);
    EXPECT_EQ(savedValues(copy), savedValues(original));
    for (int slot = 0; slot < msg::PictureSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(firstPixel(copy.picture(msg::PictureSlot(slot))), qRgb(10 * slot, 0, 0));
    }
    EXPECT_FALSE(PropertyBag::fromBytes("not a bag"));
}

TEST(msgProperties, PictureSlotsAreIndependent)
{
    msg m;
    m.setImCancel(solid(Qt::red));
    m.setImAbort(solid(Qt::green));
    EXPECT_EQ(firstPixel(m.imCancel()), QColor(Qt::red).rgb());
    EXPECT_EQ(firstPixel(m.imAbort()), QColor(Qt::green).rgb());
    m.setImAbort(std::nullopt);
    EXPECT_TRUE(m.imCancel().has_value());
    EXPECT_FALSE(m.imAbort().has_value());
}

TEST(msgProperties, ValueOfTheWrongKindFailsTheDesignLoad)
{
    PropertyBag bag;
    bag.WriteProperty(u"imOk"_s, u"a text"_s);
    msg m;
    EXPECT_THROW(m.ReadProperties(bag), qx::platform::ComError);
    PropertyBag numbers;
    // 165 is the value spVup starts with, given here as the default. The entry holds a text that
    // can't be read as a number, and the load has to throw instead of falling back on that
    // default.
    numbers.WriteProperty(u"spVup"_s, u"wide"_s, 165);
    EXPECT_THROW(m.ReadProperties(numbers), qx::platform::ComError);
}

TEST(msgProperties, SavedPropertiesGiveChangeNoticesButCustomButtonsDoNot)
{
    msg m;
    QSignalSpy spy(&m, &msg::PropertyChanged);
    m.setStrYes(u"&Yes"_s);
    m.setSpVup(-5);
    m.setImDelete(std::nullopt);
    m.setTempButtonsText1(u"Later"_s);
    m.setTempButtonsWidth(2000);
    m.setDisplayAgain(true);
    m.Initialise();
    // Only the first three setters count. The custom button texts and sizes, DisplayAgain and
    // Initialise stay silent, so a listener isn't told that Initialise put strYes and spVup back.
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy[0][0].toString(), u"strYes"_s);
    EXPECT_EQ(spy[1][0].toString(), u"spVup"_s);
    EXPECT_EQ(spy[2][0].toString(), u"imDelete"_s);
    EXPECT_EQ(m.strYes(), u"&Ja"_s); // Initialise restored it
    EXPECT_EQ(m.spVup(), 165);
}

TEST(msgProperties, InitialiseKeepsPathSendModeAndPictures)
{
    msg m;
    changeEverything(m);
    // Resets texts and measures to their initial values but leaves AppPath, SendMethode and the
    // pictures as set. The red 10 read below is the colour changeEverything gave slot 1.
    m.Initialise();
    EXPECT_EQ(m.AppPath(), u"/opt/ü"_s);
    EXPECT_EQ(m.SendMethode(), 7);
    EXPECT_EQ(m.strMailSubject(), QString());
    EXPECT_EQ(m.FormTop(), 0);
    EXPECT_EQ(firstPixel(m.imOk()), qRgb(10, 0, 0));
}

// Each test gets its own fixture object and so its own folder. The ini file doesn't exist until a
// test saves to it, which the missing-file tests rely on.
class msgIni : public ::testing::Test
{
protected:
    QString file() const { return m_dir.filePath(u"msg.ini"_s); }
    QTemporaryDir m_dir;
};

TEST_F(msgIni, SaveWritesFourSectionsThatLoadRestores)
{
    msg original;
    changeEverything(original);
    original.SaveProperties(file());
    // The counts add up to 42: the 46 plain values less the mail body, the delete title, the path
    // and GrayScale, which have no key. STRING thus has 15 of the 18 texts, and the 27 numbers are
    // split 12, 9 and 6.
    const struct
    {
        QString section;
        int keys;
    } sections[] = {{u"STRING"_s, 15}, {u"SPACE"_s, 12}, {u"SIZE"_s, 9}, {u"COMMON"_s, 6}};
    EXPECT_EQ(qx::platform::ini::SectionNames(file()),
              (QStringList{u"STRING"_s, u"SPACE"_s, u"SIZE"_s, u"COMMON"_s}));
    for (const auto &s : sections)
        EXPECT_EQ(qx::platform::ini::KeyNames(file(), s.section).size(), s.keys)
                << s.section.toStdString();
    EXPECT_EQ(qx::TWQXkit2::ReadIniValue(file(), u"SPACE"_s, u"spVdownMore"_s), u"-12"_s);

    msg copy;
    QSignalSpy spy(&copy, &msg::PropertyChanged);
    copy.LoadProperties(file());
    auto expected = savedValues(original);
    auto got = savedValues(copy);
    // Body, delete title, path and GrayScale have no key in the file.
    for (const int i : {15, 16, 17})
        std::get<0>(got)[i] = std::get<0>(expected)[i];
    std::get<2>(got) = std::get<2>(expected);
    EXPECT_EQ(got, expected);
    // Of the 42 values loaded, SendMethode alone gives a change notice; the others change
    // silently.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toString(), u"SendMethode"_s);
}

TEST_F(msgIni, SoundAloneDoesNothing)
{
    msg m;
    m.setStrOk(u"Fine"_s);
    m.SaveProperties(file(), false, false, false, true, false);
    EXPECT_FALSE(QFile::exists(file()));
    // There is no file at this point, and reading the captions would have emptied strOk, as the
    // next test shows. That "Fine" survives proves the texts weren't touched.
    m.LoadProperties(file(), false, false, false, true, false);
    EXPECT_EQ(m.strOk(), u"Fine"_s);
}

TEST_F(msgIni, MissingFileEmptiesTheCaptions)
{
    msg m;
    // The first flag selects the texts. Without a file each caption that has a key becomes empty,
    // even strOk with its initial "OK", while strDelText has no key and keeps its value.
    m.LoadProperties(file(), true, false, false, false, false);
    EXPECT_EQ(m.strOk(), QString());
    EXPECT_EQ(m.strMailSubject(), QString());
    EXPECT_EQ(m.strDelText(), u"Löschbestätigung erforderlich!"_s);
}

TEST_F(msgIni, MissingOrBadNumberFailsAndChangesNothing)
{
    msg source;
    changeEverything(source);
    source.SaveProperties(file());
    // A null value means that the key is to be removed; otherwise the value is written over the
    // saved one.
    const struct
    {
        QString key;
        QString value;
    } cases[] = {{u"spVup"_s, {}}, {u"spVdown"_s, u"wide"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        if (c.value.isNull())
            ASSERT_TRUE(qx::platform::ini::RemoveKey(file(), u"SPACE"_s, c.key));
        else
            ASSERT_TRUE(qx::platform::ini::WriteValue(file(), u"SPACE"_s, c.key, c.value));
        msg m;
        // The snapshot covers texts, numbers and GrayScale, so a load that throws must not have
        // applied any part of the file to them.
        const auto before = savedValues(m);
        try {
            m.LoadProperties(file());
            ADD_FAILURE() << "no failure";
        } catch (const qx::platform::ComError &e) {
            EXPECT_EQ(e.Number, 13);
        }
        EXPECT_EQ(savedValues(m), before);
    }
}

TEST_F(msgIni, SendMethodeOutsideTheEnumerationIsKept)
{
    msg m;
    m.setSendMethode(7);
    m.SaveProperties(file());
    msg copy;
    copy.LoadProperties(file());
    EXPECT_EQ(copy.SendMethode(), 7);
}

} // namespace
