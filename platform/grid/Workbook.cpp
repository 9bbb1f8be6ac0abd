/*
 * Keeps an ordered list of sheets and the 1-based number of the shown one, and puts each change to
 * either between two observer calls. Locale, clock and random source belong to the workbook: the
 * setters pass them to the sheets present, adopt() to those made or loaded later. Sheets are held
 * by pointer, so reordering the list moves no Sheet object. Turning sheets into bytes and back is
 * left to BlockCodec.
 */
#include "Workbook.h"

#include "BlockCodec.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::grid {

Workbook::Workbook()
    : m_locale(GridLocale::system())
{
    // No observer can be set yet, so the notifications in reset() reach nobody.
    reset();
}

Workbook::~Workbook() = default;

void Workbook::adopt(Sheet &sheet) const
{
    sheet.setLocale(m_locale);
    sheet.calc().setClock(m_clock);
    sheet.calc().setRandomSource(m_random);
}

std::unique_ptr<Sheet> Workbook::makeSheet(const QString &name) const
{
    auto sheet = std::make_unique<Sheet>(name);
    adopt(*sheet);
    return sheet;
}

void Workbook::sheetsAboutToChange()
{
    if (m_observer)
        m_observer->sheetsAboutToChange();
}

void Workbook::sheetsChanged()
{
    if (m_observer)
        m_observer->sheetsChanged();
}

void Workbook::setLocale(const GridLocale &locale)
{
    m_locale = locale;
    for (auto &sheet : m_sheets)
        sheet->setLocale(locale);
}

void Workbook::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
    // clock has been moved from by now, so the sheets must get m_clock.
    for (auto &sheet : m_sheets)
        sheet->calc().setClock(m_clock);
}

void Workbook::setRandomSource(std::function<double()> random)
{
    m_random = std::move(random);
    for (auto &sheet : m_sheets)
        sheet->calc().setRandomSource(m_random);
}

void Workbook::setActiveSheet(int number)
{
    if (!hasSheet(number) || number == m_active)
        return;
    sheetsAboutToChange();
    m_active = number;
    sheetsChanged();
}

QString Workbook::freeSheetName() const
{
    // Takes the lowest free number: beside Sheet1 and Sheet3 the next name is Sheet2.
    for (int n = 1;; ++n) {
        const QString name = u"Sheet"_s + QString::number(n);
        const bool taken = std::any_of(m_sheets.begin(), m_sheets.end(), [&](const auto &s) {
            return s->name() == name;
        });
        if (!taken)
            return name;
    }
}

void Workbook::insertSheets(int position, int count)
{
    position = std::clamp(position, 1, sheetCount() + 1);
    count = std::clamp(count, 0, MaxSheets - sheetCount());
    if (count == 0)
        return;
    sheetsAboutToChange();
    for (int i = 0; i < count; ++i) {
        // Each new sheet joins the list before the next name is sought, which keeps the names of
        // one call apart.
        m_sheets.insert(m_sheets.begin() + (position - 1 + i), makeSheet(freeSheetName()));
    }
    // The shown sheet stays the same one: two sheets inserted before 3 turn an active 3 into 5.
    if (m_active >= position)
        m_active += count;
    sheetsChanged();
}

void Workbook::deleteSheets(int first, int count)
{
    if (!hasSheet(first) || count < 1)
        return;
    count = std::min(count, sheetCount() - first + 1);
    if (count >= sheetCount())
        count = sheetCount() - 1; // one sheet stays
    // With a single sheet the count has dropped to 0, and the observer hears nothing.
    if (count < 1)
        return;
    sheetsAboutToChange();
    m_sheets.erase(m_sheets.begin() + (first - 1), m_sheets.begin() + (first - 1 + count));
    // sheetCount() is already the reduced one here. Deleting 2 and 3 of five sheets turns an
    // active 5 into 3; an active 3 becomes 2, the sheet that followed the block, or the last sheet
    // if none did.
    if (m_active >= first + count)
        m_active -= count;
    else if (m_active >= first)
        m_active = std::min(first, sheetCount());
    sheetsChanged();
}

void Workbook::moveSheets(int first, int count, int position)
{
    if (!hasSheet(first) || count < 1)
        return;
    count = std::min(count, sheetCount() - first + 1);
    position = std::clamp(position, 1, sheetCount() + 1);
    if (position >= first && position <= first + count)
        return; // already there
    sheetsAboutToChange();
    // Remembered by address, since its number may change while the object stays where it is.
    Sheet *shown = m_sheets[size_t(m_active - 1)].get();
    std::vector<std::unique_ptr<Sheet>> moving;
    for (int i = 0; i < count; ++i)
        moving.push_back(std::move(m_sheets[size_t(first - 1 + i)]));
    m_sheets.erase(m_sheets.begin() + (first - 1), m_sheets.begin() + (first - 1 + count));
    // position counts in the old list, so a move to the right must subtract the sheets taken out:
    // moving 2 and 3 of A B C D E before 5 inserts at index 2 of A D E, giving A D B C E.
    const int insertAt = position > first ? position - 1 - count : position - 1;
    m_sheets.insert(m_sheets.begin() + insertAt,
                    std::make_move_iterator(moving.begin()),
                    std::make_move_iterator(moving.end()));
    for (int i = 0; i < sheetCount(); ++i) {
        if (m_sheets[size_t(i)].get() == shown)
            m_active = i + 1;
    }
    sheetsChanged();
}

void Workbook::reset()
{
    sheetsAboutToChange();
    m_sheets.clear();
    m_sheets.push_back(makeSheet(u"Sheet1"_s));
    m_active = 1;
    sheetsChanged();
}

QByteArray Workbook::save() const
{
    return BlockCodec::saveWorkbook(m_sheets, m_active);
}

void Workbook::load(const QByteArray &bytes)
{
    // Decoding comes before any notification or change, so an exception here leaves the workbook
    // alone and the observer uninformed.
    BlockCodec::LoadedWorkbook loaded = BlockCodec::loadWorkbook(bytes);
    for (auto &sheet : loaded.sheets)
        adopt(*sheet);
    sheetsAboutToChange();
    m_sheets = std::move(loaded.sheets);
    m_active = loaded.active;
    sheetsChanged();
}

QByteArray Workbook::saveBlock(int sheetNumber, const CellRange &block) const
{
    return BlockCodec::saveBlock(sheet(sheetNumber), block);
}

void Workbook::loadBlock(int sheetNumber, const CellRange &target, const QByteArray &bytes)
{
    BlockCodec::loadBlock(sheet(sheetNumber), target, bytes);
}

} // namespace qx::platform::grid
