// Builds the program tags file that the program folder delivers: the memo tree's pictures 1 to
// 23 (rendered from the Adwaita icon theme, CC-BY-SA 3.0 or LGPL-3, GNOME Project) and the tag
// pictures 25 to 240 with their default names, drawn here.
//   MakeTagsFile <output tagse.dat>
#include <core/TagsFile.h>
#include <platform/icons/Icons.h>
#include <platform/runtime/PropertyBag.h>

#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cstdio>
#include <functional>
#include <map>

using namespace Qt::Literals::StringLiterals;

namespace {

// The side of a picture in pixels. The shapes, badges and glyphs draw with coordinates written for
// a 16 by 16 area, so a change of this number alone would not scale them.
constexpr int Size = 16;
// Serves as the count stored in the file, as the end of the main loop and as the limit for the
// signs.
constexpr int LastPicture = 240;

// The tree's own pictures by number, as the desktop theme names them.
const std::map<int, const char16_t *> TreeThemeIcons = {
        {1, u"user-home"},           {2, u"folder"},
        {3, u"folder-open"},         {4, u"edit-delete"},
        {5, u"user-trash"},          {6, u"user-trash-full"},
        {8, u"dialog-password"},     {10, u"text-x-generic"},
        {11, u"text-x-generic"},     {12, u"edit-delete"},
        {15, u"x-office-spreadsheet"}, {16, u"x-office-spreadsheet"},
        {17, u"edit-delete"},        {18, u"x-office-document"},
        {19, u"x-office-document"},  {20, u"edit-delete"},
        {21, u"text-x-script"},      {22, u"text-x-script"},
        {23, u"edit-delete"},
};

struct Colour
{
    const char16_t *name;
    QRgb rgb;
};

// The order matters twice: a colour's position decides the picture number of each shape drawn in
// it, and signTags() picks colours by index, such as 1 for red. A colour put in the middle would
// shift both.
const Colour Palette[] = {
        {u"Blue", 0xFF2A7FD4},   {u"Red", 0xFFD93025},    {u"Green", 0xFF2E9E44},
        {u"Yellow", 0xFFF2C200}, {u"Orange", 0xFFF07F16}, {u"Purple", 0xFF8E44AD},
        {u"Cyan", 0xFF12A3B8},   {u"Magenta", 0xFFD6338A}, {u"Brown", 0xFF8D5A2B},
        {u"Grey", 0xFF7F8C8D},   {u"Black", 0xFF2C2C2C},  {u"Pink", 0xFFF48FB1},
};
constexpr int PaletteSize = int(std::size(Palette));

using Draw = std::function<void(QPainter &, const QColor &)>;

// Ten points, 36 degrees apart, alternate between the outer radius 7.5 and the inner radius 3.2,
// which gives five tips. The first angle is -90 degrees, and y grows downwards, so point 0 is the
// top tip at (8, 0.9). The centre lies at 8.4 instead of 8 because the lower tips reach less far
// down, to about 14.5.
QPainterPath star()
{
    QPainterPath p;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? 7.5 : 3.2;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF at(8 + r * std::cos(a), 8.4 + r * std::sin(a));
        if (i == 0)
            p.moveTo(at);
        else
            p.lineTo(at);
    }
    p.closeSubpath();
    return p;
}

// Runs from the bottom tip up the left side to the notch at (8, 4.5) and back down the right side.
// The right half mirrors the left at x = 8, so a control point at 6.5 has its partner at 9.5;
// change them in pairs to keep the heart even.
QPainterPath heart()
{
    QPainterPath p;
    p.moveTo(8, 14.5);
    p.cubicTo(1, 9.5, 0.5, 4, 4.5, 2.5);
    p.cubicTo(6.5, 2, 7.7, 3.2, 8, 4.5);
    p.cubicTo(8.3, 3.2, 9.5, 2, 11.5, 2.5);
    p.cubicTo(15.5, 4, 15, 9.5, 8, 14.5);
    return p;
}

// The shapes drawn in every colour of the palette, in number order.
const struct
{
    // The second half of the tag's name, after the colour, as in "Blue Flag".
    const char16_t *name;
    Draw draw;
} Shapes[] = {
        {u"Flag",
         [](QPainter &g, const QColor &c) {
             // The pole keeps its own grey and is drawn before the pen changes, so only the cloth
             // takes the tag's colour.
             g.setPen(QPen(QColor(0x55, 0x55, 0x55), 1.4));
             g.drawLine(QPointF(3.5, 1.5), QPointF(3.5, 15));
             g.setPen(c.darker(130));
             g.setBrush(c);
             g.drawPolygon(QPolygonF({{4, 2}, {14, 5}, {4, 9}}));
         }},
        {u"Dot",
         [](QPainter &g, const QColor &c) {
             g.setPen(c.darker(140));
             g.setBrush(c);
             g.drawEllipse(QRectF(2.5, 2.5, 11, 11));
         }},
        {u"Square",
         [](QPainter &g, const QColor &c) {
             g.setPen(c.darker(140));
             g.setBrush(c);
             g.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 2, 2);
         }},
        {u"Diamond",
         [](QPainter &g, const QColor &c) {
             g.setPen(c.darker(140));
             g.setBrush(c);
             g.drawPolygon(QPolygonF({{8, 1}, {15, 8}, {8, 15}, {1, 8}}));
         }},
        {u"Star",
         [](QPainter &g, const QColor &c) {
             g.setPen(c.darker(140));
             g.setBrush(c);
             g.drawPath(star());
         }},
        {u"Triangle",
         [](QPainter &g, const QColor &c) {
             g.setPen(c.darker(140));
             g.setBrush(c);
             g.drawPolygon(QPolygonF({{8, 1.5}, {15, 14}, {1, 14}}));
         }},
        {u"Heart",
         [](QPainter &g, const QColor &c) {
             g.setPen(c.darker(140));
             g.setBrush(c);
             g.drawPath(heart());
         }},
        {u"Bookmark",
         [](QPainter &g, const QColor &c) {
             g.setPen(c.darker(140));
             g.setBrush(c);
             g.drawPolygon(QPolygonF({{3.5, 1.5}, {12.5, 1.5}, {12.5, 15}, {8, 11}, {3.5, 15}}));
         }},
};

// The check in missingFromFont() and the drawing in badge() and glyph() share this font, so the
// check speaks for the family that is requested for drawing.
QFont signFont()
{
    QFont font(u"DejaVu Sans"_s);
    font.setBold(true);
    return font;
}

// Signs the font lacks would show as empty boxes.
QString missingFromFont(const QString &sign)
{
    const QFontMetricsF metrics(signFont());
    // Goes by code points, not UTF-16 units, so a surrogate pair is looked up as one character.
    // The first gap returns the whole sign; an empty result means that the font has all of it.
    for (const char32_t c : sign.toUcs4())
        if (!metrics.inFontUcs4(c))
            return sign;
    return {};
}

// A white sign on a coloured disc or rounded square.
Draw badge(const QString &sign, bool round)
{
    // The sign is captured by value because the function is stored in a Tag and runs long after
    // badge() has returned.
    return [sign, round](QPainter &g, const QColor &c) {
        g.setPen(c.darker(130));
        g.setBrush(c);
        if (round)
            g.drawEllipse(QRectF(0.5, 0.5, 15, 15));
        else
            g.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
        QFont font = signFont();
        // Two characters, such as the "31" of Appointment, get smaller type so that they fit on
        // the badge.
        font.setPixelSize(sign.size() > 1 ? 8 : 11);
        g.setFont(font);
        g.setPen(Qt::white);
        g.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, sign);
    };
}

// A coloured sign alone.
Draw glyph(const QString &sign)
{
    return [sign](QPainter &g, const QColor &c) {
        QFont font = signFont();
        // Larger than on a badge, since the sign has the whole picture to itself.
        font.setPixelSize(15);
        g.setFont(font);
        g.setPen(c);
        g.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, sign);
    };
}

struct Tag
{
    QString name;
    QColor colour;
    Draw draw;
};

// The signs of pictures 157 to 240; the default tag menu's pictures have places of their own.
QMap<int, Tag> signTags(QStringList &missing)
{
    QMap<int, Tag> tags;
    const auto rgb = [](int i) { return QColor::fromRgb(Palette[i].rgb); };
    // These fixed numbers are entered before the table is numbered, so that the loop below can
    // step round them.
    tags[178] = {u"Important"_s, rgb(1), badge(u"!"_s, true)};
    tags[179] = {u"To Do"_s, rgb(0), [](QPainter &g, const QColor &c) {
                     g.setPen(QPen(c, 1.6));
                     g.setBrush(Qt::white);
                     g.drawRoundedRect(QRectF(2, 2, 12, 12), 2, 2);
                 }};
    tags[213] = {u"Priority High"_s, rgb(1), glyph(u"⬆"_s)};
    tags[214] = {u"Priority Normal"_s, rgb(4), glyph(u"◆"_s)};
    tags[215] = {u"Priority Low"_s, rgb(2), glyph(u"⬇"_s)};
    tags[237] = {u"Idea"_s, rgb(3), [](QPainter &g, const QColor &c) {
                     g.setPen(c.darker(150));
                     g.setBrush(c);
                     g.drawEllipse(QRectF(3, 1, 10, 10));
                     g.setBrush(QColor(0x88, 0x88, 0x88));
                     g.drawRect(QRectF(5.5, 11, 5, 4));
                 }};
    // The colour is an index into Palette, and onDisc chooses between badge() and glyph(). The 6
    // fixed tags above and the 78 rows here fill the 84 numbers from 157 to 240 exactly. The rows
    // are numbered in order, so a row added or removed in the middle renumbers those after it.
    const struct
    {
        const char16_t *sign;
        const char16_t *name;
        int colour;
        bool onDisc;
    } signs[] = {
            {u"✓", u"Done", 2, true},        {u"✗", u"Cancelled", 1, true},
            {u"?", u"Question", 0, true},     {u"i", u"Information", 0, true},
            {u"+", u"Plus", 2, true},         {u"−", u"Minus", 1, true},
            {u"↑", u"Up", 2, false},          {u"↓", u"Down", 1, false},
            {u"←", u"Back", 0, false},        {u"→", u"Forward", 0, false},
            {u"€", u"Money", 2, false},       {u"@", u"E-mail", 0, false},
            {u"#", u"Number", 9, false},      {u"%", u"Percent", 4, false},
            {u"☎", u"Call", 10, false},       {u"✉", u"Letter", 0, false},
            {u"☺", u"Good", 4, false},        {u"☹", u"Bad", 9, false},
            {u"⚠", u"Warning", 4, false},     {u"♪", u"Music", 5, false},
            {u"☀", u"Sun", 3, false},         {u"☁", u"Cloud", 9, false},
            {u"☂", u"Umbrella", 0, false},    {u"⚡", u"Urgent", 4, false},
            {u"✂", u"Cut", 10, false},        {u"✎", u"Draft", 8, false},
            {u"⌂", u"Home", 8, false},        {u"⚙", u"Settings", 9, false},
            {u"☕", u"Break", 8, false},       {u"♥", u"Favourite", 1, false},
            {u"♣", u"Club", 2, false},        {u"♠", u"Spade", 10, false},
            {u"✈", u"Travel", 0, false},      {u"…", u"Waiting", 8, true},
            {u"☑", u"Checked", 2, false},     {u"☒", u"Rejected", 1, false},
            {u"★", u"Star", 3, false},        {u"☆", u"Star Outline", 3, false},
            {u"♀", u"Female", 7, false},      {u"♂", u"Male", 0, false},
            {u"⚑", u"Flag", 1, false},        {u"⚐", u"Flag Outline", 9, false},
            {u"☯", u"Balance", 10, false},    {u"✿", u"Flower", 7, false},
            {u"❄", u"Frozen", 6, false},      {u"☘", u"Luck", 2, false},
            {u"⚓", u"Anchor", 0, false},      {u"⚖", u"Legal", 8, false},
            {u"31", u"Appointment", 1, true}, {u"✆", u"Phone", 0, false},
            {u"✍", u"Signature", 8, false},   {u"❤", u"Love", 7, false},
            {u"✚", u"Health", 1, false},      {u"♻", u"Recycle", 2, false},
            {u"⚔", u"Conflict", 10, false},      {u"♫", u"Songs", 5, false},
            {u"☼", u"Bright", 4, false},      {u"☾", u"Night", 5, false},
            {u"§", u"Paragraph", 9, false},   {u"¶", u"Text", 9, false},
            {u"$", u"Dollar", 2, false},      {u"£", u"Pound", 2, false},
            {u"¥", u"Yen", 2, false},         {u"∑", u"Total", 0, false},
            {u"∞", u"Ongoing", 5, false},     {u"π", u"Maths", 6, false},
            {u"Ω", u"Ohm", 6, false},         {u"✔", u"Approved", 2, false},
            {u"✘", u"Declined", 1, false},    {u"✦", u"Highlight", 3, false},
            {u"◐", u"Half Done", 0, false},   {u"●", u"Open", 1, false},
            {u"○", u"Closed", 9, false},      {u"◆", u"Milestone", 5, false},
            {u"▶", u"Play", 2, false},        {u"■", u"Stop", 1, false},
            {u"❚❚", u"Pause", 4, false},       {u"⊕", u"Target", 1, false},
    };
    int next = 157;
    for (const auto &s : signs) {
        // Lacking signs are collected instead of ending the loop, so that main() can name them
        // together.
        if (const QString lacking = missingFromFont(QString::fromUtf16(s.sign)); !lacking.isEmpty())
            missing << lacking;
        // A loop, because fixed numbers can be neighbours: Sun gets 177, then Cloud finds 178 and
        // 179 taken and gets 180.
        while (tags.contains(next))
            ++next;
        // Rows that find no number up to the last picture are left out.
        if (next > LastPicture)
            break;
        const QString sign = QString::fromUtf16(s.sign);
        tags[next++] = {QString::fromUtf16(s.name),
                        rgb(s.colour),
                        s.onDisc ? badge(sign, true) : glyph(sign)};
    }
    return tags;
}

// Every tag picture from 25 on: the shapes in each colour, the letters, the digits, the signs.
QMap<int, Tag> allTags(QStringList &missing)
{
    QMap<int, Tag> tags;
    // The running number has to end where signTags() begins: 8 shapes in 12 colours take 25 to
    // 120, the letters 121 to 146 and the digits 147 to 156. Red Dot, for example, is 25 + 12 + 1
    // = 38.
    int n = 25;
    for (const auto &shape : Shapes) {
        for (const Colour &c : Palette)
            tags[n++] = {QString::fromUtf16(c.name) + u' ' + QString::fromUtf16(shape.name),
                         QColor::fromRgb(c.rgb),
                         shape.draw};
    }
    // The letters go round the palette: A to L use its 12 colours once, M is index 12 % 12 = 0 and
    // blue again, N is red.
    for (char16_t letter = u'A'; letter <= u'Z'; ++letter)
        tags[n++] = {u"Letter "_s + QChar(letter),
                     QColor::fromRgb(Palette[(letter - u'A') % PaletteSize].rgb),
                     badge(QString(QChar(letter)), false)};
    for (int digit = 0; digit <= 9; ++digit)
        tags[n++] = {u"Number "_s + QString::number(digit), QColor(0x23, 0x4E, 0x8C),
                     badge(QString::number(digit), true)};
    // insert() replaces entries with equal keys. With a 13th colour the digits would run from 155
    // to 164, and the signs from 157 on would take the places of 2 to 9, so the start number in
    // signTags() must move along with the shapes and colours.
    tags.insert(signTags(missing));
    return tags;
}

QByteArray png(const QPixmap &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes straight into bytes, so the finished PNG can be returned without asking
    // the buffer for it.
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

QPixmap drawn(const Tag &tag)
{
    QPixmap picture(Size, Size);
    // A new pixmap's content is undefined until it is filled; transparent keeps the area around
    // the shape clear.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    tag.draw(painter, tag.colour);
    return picture;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    // Checked after QGuiApplication is made, because that removes the options Qt knows, such as
    // -platform, from argc and argv. What is left must be the program's name and the output path.
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeTagsFile <output tagse.dat>\n");
        return 2;
    }
    qx::platform::Icons::ensureTheme();
    QStringList missing;
    const QMap<int, Tag> tags = allTags(missing);
    if (!missing.isEmpty()) {
        std::fprintf(stderr, "MakeTagsFile: the font DejaVu Sans lacks %s\n",
                     qPrintable(missing.join(u' ')));
        return 1;
    }
    // The numbers start at 25, so if the highest is 240 and there are 240 - 24 = 216 of them,
    // there can be no gap. Either test alone would miss a hole or a shifted end.
    if (tags.lastKey() != LastPicture || tags.size() != LastPicture - 24) {
        std::fprintf(stderr, "MakeTagsFile: the tag pictures do not fill 25 to %d\n", LastPicture);
        return 1;
    }

    // The whole content is gathered here and written in one go at the end, so the failures before
    // that leave an existing output file untouched.
    qx::platform::PropertyBag bag;
    bag.WriteProperty(qx::TagsFile::CountKey, QVariant::fromValue(qint16(LastPicture)));
    for (int i = 1; i <= LastPicture; ++i) {
        // Starts out blank, so a number in neither table, which is 7, 9, 13, 14 or 24, is stored
        // as a transparent picture and each number up to the count has an entry.
        QPixmap picture(Size, Size);
        picture.fill(Qt::transparent);
        if (const auto theme = TreeThemeIcons.find(i); theme != TreeThemeIcons.end()) {
            const QIcon icon = QIcon::fromTheme(QString::fromUtf16(theme->second));
            // A name that the theme lacks gives a null icon, not an error; without this test it
            // would end up as an empty picture in the file.
            if (icon.isNull()) {
                std::fprintf(stderr, "MakeTagsFile: the icon theme has no %s\n",
                             qPrintable(QString::fromUtf16(theme->second)));
                return 1;
            }
            picture = icon.pixmap(Size, Size);
        } else if (tags.contains(i)) {
            picture = drawn(tags.value(i));
        }
        bag.WriteProperty(qx::TagsFile::ImgKey(i), png(picture));
    }
    // Only the tag pictures get a name; for 1 to 24 no name entry is written.
    for (auto it = tags.cbegin(); it != tags.cend(); ++it)
        bag.WriteProperty(qx::TagsFile::BezKey(it.key()), it.value().name);
    if (!qx::TagsFile::Write(QString::fromLocal8Bit(argv[1]), bag)) {
        std::fprintf(stderr, "MakeTagsFile: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
