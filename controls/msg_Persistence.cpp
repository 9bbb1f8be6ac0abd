// The message box control's saved design (property bag) and its INI file.
#include "msg.h"

#include "IniValue.h"
#include "PropertyBag.h"

#include <platform/runtime/ComError.h>

#include <QLocale>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

// Moves the control's texts, numbers, gray flag and pictures between its members and two stores,
// the property bag and an INI file. Two tables pair each text and number with its key, its member
// of MsgBoxProperties and its INI section, and all four methods loop over them, so a new row is
// read and written everywhere at once. The bag takes every row plus GrayScale and the pictures,
// while the INI file takes just the rows of the sections that the caller selects. Values that do
// not convert raise a type mismatch that names the property.
enum class IniSection { None, String, Space, Size, Common };

// The pointer to member lets one loop serve all rows: m_p.*f.field is the member that belongs to
// the key.
struct TextField
{
    const char16_t *name;
    QString MsgBoxProperties::*field;
    // None keeps a row out of the INI file; the bag ignores this field.
    IniSection section;
};

struct NumberField
{
    const char16_t *name;
    int MsgBoxProperties::*field;
    IniSection section;
};

using P = MsgBoxProperties;

// Within a section the order is the order of the keys in the file.
constexpr TextField textFields[] = {
        {u"strOk", &P::strOk, IniSection::String},
        {u"strRetry", &P::strRetry, IniSection::String},
        {u"strCancel", &P::strCancel, IniSection::String},
        {u"strYes", &P::strYes, IniSection::String},
        {u"strNo", &P::strNo, IniSection::String},
        {u"strIgnore", &P::strIgnore, IniSection::String},
        {u"strAbord", &P::strAbord, IniSection::String},
        {u"strHelp", &P::strHelp, IniSection::String},
        {u"strMoreOpen", &P::strMoreOpen, IniSection::String},
        {u"strMoreClose", &P::strMoreClose, IniSection::String},
        {u"strSend", &P::strSend, IniSection::String},
        {u"strCopy", &P::strCopy, IniSection::String},
        {u"strCheck", &P::strCheck, IniSection::String},
        {u"strMailAdress", &P::strMailAdress, IniSection::String},
        {u"strMailSubject", &P::strMailSubject, IniSection::String},
        {u"strMailBody", &P::strMailBody, IniSection::None},
        {u"strDelText", &P::strDelText, IniSection::None},
        {u"AppPath", &P::AppPath, IniSection::None},
};

// The names are keys in both stores, so respelling one cuts it off from the designs and INI files
// that already hold it.
constexpr NumberField numberFields[] = {
        {u"spHicon_Label", &P::spHicon_Label, IniSection::Space},
        {u"spHbuttons", &P::spHbuttons, IniSection::Space},
        {u"spHleftButtons", &P::spHleftButtons, IniSection::Space},
        {u"spHrightLabel", &P::spHrightLabel, IniSection::Space},
        {u"spVmiddle", &P::spVmiddle, IniSection::Space},
        {u"spVup", &P::spVup, IniSection::Space},
        {u"spVdown", &P::spVdown, IniSection::Space},
        {u"spHleftCheck", &P::spHleftCheck, IniSection::Space},
        {u"spVdownCheck", &P::spVdownCheck, IniSection::Space},
        {u"spHleft", &P::spHleft, IniSection::Space},
        {u"spHrightMore", &P::spHrightMore, IniSection::Space},
        {u"spVdownMore", &P::spVdownMore, IniSection::Space},
        {u"cmdSendWidth", &P::cmdSendWidth, IniSection::Size},
        {u"cmdSendHeight", &P::cmdSendHeight, IniSection::Size},
        {u"cmdMoreHeight", &P::cmdMoreHeight, IniSection::Size},
        {u"cmdMoreWidth", &P::cmdMoreWidth, IniSection::Size},
        {u"ButtonsWidth", &P::ButtonsWidth, IniSection::Size},
        {u"ButtonsHeight", &P::ButtonsHeight, IniSection::Size},
        {u"CheckWidth", &P::CheckWidth, IniSection::Size},
        {u"CheckHeight", &P::CheckHeight, IniSection::Size},
        {u"textMoreHeight", &P::textMoreHeight, IniSection::Size},
        {u"formMaxWidth", &P::formMaxWidth, IniSection::Common},
        {u"formMinWidth", &P::formMinWidth, IniSection::Common},
        {u"FormTop", &P::FormTop, IniSection::Common},
        {u"FormLeft", &P::FormLeft, IniSection::Common},
        {u"DelaySec", &P::DelaySec, IniSection::Common},
        {u"SendMethode", &P::SendMethode, IniSection::Common},
};


// A flag that is in neither table, so it is saved in the bag but not in the INI file.
constexpr char16_t GrayScaleName[] = u"GrayScale";
// Reading and writing share this constant, so that both sides agree on what a missing entry means.
constexpr bool GrayScaleBagDefault = true;

// None has no section name and gives an empty string. LoadProperties skips such rows, and
// SaveProperties asks for the four named sections only.
QString sectionName(IniSection section)
{
    switch (section) {
    case IniSection::String:
        return u"STRING"_s;
    case IniSection::Space:
        return u"SPACE"_s;
    case IniSection::Size:
        return u"SIZE"_s;
    case IniSection::Common:
        return u"COMMON"_s;
    case IniSection::None:
        break;
    }
    return {};
}

// Being noreturn, it may stand as the last statement of the converters below, which then need no
// return value there. A bad DelaySec is reported with the source "TWQXkit2.msg.DelaySec".
[[noreturn]] void raiseTypeMismatch(const QString &name)
{
    throw platform::ComError(13, u"Type mismatch"_s, u"TWQXkit2.msg."_s + name);
}

// Bool has to count as a number, because GrayScale passes through numberFrom with a bool default.
// An invalid QVariant does not count.
bool isNumberType(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// A whole number from text as the locale writes it; fractions round half to even.
std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const QString t = text.trimmed();
    // Plain digits are taken first, so they read the same under any locale.
    if (const int n = t.toInt(&ok); ok)
        return n;
    // The locale goes before the C notation: "1.500" is 1500 where the dot groups digits, but 1.5,
    // and so 2, where it is the decimal point.
    double d = QLocale().toDouble(t, &ok);
    if (!ok)
        d = t.toDouble(&ok);
    // The text parsers also accept "inf" and "nan", which have no whole number.
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    // 2.5 gives 2 and 3.5 gives 4.
    d = std::nearbyint(d);
    // Tested after rounding, since rounding can cross the limit: 2147483647.5 becomes 2147483648
    // and is refused. Casting such a value to int would be undefined.
    if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(d);
}

QString textFrom(const QVariant &value, const QString &name)
{
    if (value.metaType().id() == QMetaType::QString)
        return value.toString();
    if (isNumberType(value))
        return value.toString();
    raiseTypeMismatch(name);
}

// Text goes through wholeNumber, so empty text raises the mismatch rather than counting as 0.
int numberFrom(const QVariant &value, const QString &name)
{
    if (isNumberType(value)) {
        bool ok = false;
        const qlonglong n = value.toLongLong(&ok);
        // A number outside the range of int, such as 3000000000, falls through to the mismatch
        // instead of being cut down.
        if (ok && n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            return int(n);
    } else if (value.metaType().id() == QMetaType::QString) {
        if (const std::optional<int> n = wholeNumber(value.toString()))
            return *n;
    }
    raiseTypeMismatch(name);
}

msg::Picture pictureFrom(const QVariant &value, const QString &name)
{
    // An invalid value means an empty slot, not an error; WriteProperties passes the same for a
    // slot without a picture.
    if (!value.isValid())
        return std::nullopt;
    if (value.metaType().id() == QMetaType::QPixmap)
        return value.value<QPixmap>();
    if (value.metaType().id() == QMetaType::QImage)
        return QPixmap::fromImage(value.value<QImage>());
    raiseTypeMismatch(name);
}

} // namespace

// Assigns straight to the members, so values read before a mismatch stay set. SendMethode is set
// here without going through setSendMethode.
void msg::ReadProperties(const PropertyBag &bag)
{
    const MsgBoxProperties defaults;
    for (const TextField &f : textFields) {
        const QString name = QString::fromUtf16(f.name);
        m_p.*f.field = textFrom(bag.ReadProperty(name, defaults.*f.field), name);
    }
    for (const NumberField &f : numberFields) {
        const QString name = QString::fromUtf16(f.name);
        m_p.*f.field = numberFrom(bag.ReadProperty(name, defaults.*f.field), name);
    }
    const QString grayName = QString::fromUtf16(GrayScaleName);
    // Any nonzero number sets the flag, so a stored -1 counts as true just as 1 does.
    m_p.GrayScale = numberFrom(bag.ReadProperty(grayName, GrayScaleBagDefault), grayName) != 0;
    for (int slot = 0; slot < PictureSlotCount; ++slot) {
        const QString name = PictureName(PictureSlot(slot));
        m_pictures[size_t(slot)] = pictureFrom(bag.ReadProperty(name), name);
    }
    // MsgBoxEx uses this width for boxes with custom captions, so it starts out equal to the
    // standard one.
    m_TempButtonsWidth = m_p.ButtonsWidth;
}

// Has to use the same names and defaults as ReadProperties, or a saved design would not come back
// unchanged.
void msg::WriteProperties(PropertyBag &bag) const
{
    const MsgBoxProperties defaults;
    for (const TextField &f : textFields)
        bag.WriteProperty(QString::fromUtf16(f.name), m_p.*f.field, defaults.*f.field);
    for (const NumberField &f : numberFields)
        bag.WriteProperty(QString::fromUtf16(f.name), m_p.*f.field, defaults.*f.field);
    bag.WriteProperty(QString::fromUtf16(GrayScaleName), m_p.GrayScale, GrayScaleBagDefault);
    for (int slot = 0; slot < PictureSlotCount; ++slot) {
        const Picture &picture = m_pictures[size_t(slot)];
        bag.WriteProperty(PictureName(PictureSlot(slot)),
                          picture ? QVariant::fromValue(*picture) : QVariant());
    }
}

void msg::LoadProperties(const QString &FileIniName,
                         bool LoadString,
                         bool LoadSpace,
                         bool LoadSize,
                         bool LoadSound,
                         bool LoadCommon)
{
    Q_UNUSED(LoadSound) // there is no sound section
    const auto selected = [&](IniSection s) {
        // False for None, whatever the caller selects.
        return (s == IniSection::String && LoadString) || (s == IniSection::Space && LoadSpace)
               || (s == IniSection::Size && LoadSize) || (s == IniSection::Common && LoadCommon);
    };
    // Everything is read first, so that a bad number leaves the control as it was rather than
    // half loaded.
    MsgBoxProperties loaded = m_p;
    for (const TextField &f : textFields) {
        if (f.section != IniSection::None && selected(f.section))
            loaded.*f.field = TWQXkit2::ReadIniValue(FileIniName,
                                                     sectionName(f.section),
                                                     QString::fromUtf16(f.name));
    }
    for (const NumberField &f : numberFields) {
        if (!selected(f.section))
            continue;
        const QString name = QString::fromUtf16(f.name);
        const std::optional<int> n = wholeNumber(
                TWQXkit2::ReadIniValue(FileIniName, sectionName(f.section), name));
        // Leaves before m_p is assigned. A selected number whose text is empty ends here too.
        if (!n)
            raiseTypeMismatch(name);
        loaded.*f.field = *n;
    }
    // The loaded value is set aside and the old one put back into the copy, so that setSendMethode
    // still finds the old value in m_p and makes the change itself. With 0 in the control and 2 in
    // the file, m_p first takes everything else with 0, then the setter goes from 0 to 2. By then
    // the other loaded values are already in place for whoever gets the notice.
    const int sendMethode = loaded.SendMethode;
    loaded.SendMethode = m_p.SendMethode;
    m_p = loaded;
    if (LoadCommon)
        setSendMethode(sendMethode); // the one loaded value that gives a change notice
}

void msg::SaveProperties(const QString &FileIniName,
                         bool SaveString,
                         bool SaveSpace,
                         bool SaveSize,
                         bool SaveSound,
                         bool SaveCommon)
{
    Q_UNUSED(SaveSound) // there is no sound section
    const auto write = [&](IniSection section) {
        for (const TextField &f : textFields) {
            if (f.section == section)
                TWQXkit2::WriteIniValue(FileIniName,
                                        sectionName(section),
                                        QString::fromUtf16(f.name),
                                        m_p.*f.field);
        }
        // QString::number ignores the locale, so a saved file can be loaded under another one:
        // wholeNumber takes these digits in its first step.
        for (const NumberField &f : numberFields) {
            if (f.section == section)
                TWQXkit2::WriteIniValue(FileIniName,
                                        sectionName(section),
                                        QString::fromUtf16(f.name),
                                        QString::number(m_p.*f.field));
        }
    };
    // Sections that are not selected are not written at all.
    if (SaveString)
        write(IniSection::String);
    if (SaveSpace)
        write(IniSection::Space);
    if (SaveSize)
        write(IniSection::Size);
    if (SaveCommon)
        write(IniSection::Common);
}

} // namespace qx
