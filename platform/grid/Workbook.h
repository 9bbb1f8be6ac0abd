// The sheets of one grid, the shown sheet, and storing the workbook or a block of it as bytes.
#pragma once

#include "Sheet.h"

#include <QByteArray>

#include <memory>
#include <vector>

namespace qx::platform::grid {

class WorkbookObserver
{
public:
    virtual ~WorkbookObserver() = default;
    // Before sheets are added, removed, moved or replaced, or another is shown: the sheets
    // seen so far still exist.
    virtual void sheetsAboutToChange() {}
    // Sheets were added, removed, moved or replaced, or another sheet is shown.
    virtual void sheetsChanged() = 0;
};

class Workbook final
{
public:
    static constexpr int MaxSheets = 1000;

    Workbook();
    ~Workbook();
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    void setObserver(WorkbookObserver *observer) { m_observer = observer; }
    const GridLocale &locale() const { return m_locale; }
    void setLocale(const GridLocale &locale);
    // Clock and random numbers of every sheet's volatile functions (tests inject them).
    void setClock(std::function<QDateTime()> clock);
    void setRandomSource(std::function<double()> random);

    // Sheets count from 1.
    int sheetCount() const { return int(m_sheets.size()); }
    Sheet &sheet(int number) { return *m_sheets[size_t(number - 1)]; }
    const Sheet &sheet(int number) const { return *m_sheets[size_t(number - 1)]; }
    bool hasSheet(int number) const { return number >= 1 && number <= sheetCount(); }
    // The sheet the view shows.
    int activeSheet() const { return m_active; }
    void setActiveSheet(int number);

    // Inserts count empty sheets before position (sheetCount() + 1 appends).
    void insertSheets(int position, int count);
    // The last sheet is never deleted.
    void deleteSheets(int first, int count);
    // Moves count sheets from first so that they stand before position.
    void moveSheets(int first, int count, int position);
    // Back to one empty sheet, as a new grid starts.
    void reset();

    // The whole workbook as bytes. load() replaces it, or throws ComError (GridError) and leaves
    // it as it was.
    QByteArray save() const;
    void load(const QByteArray &bytes);

    // The cells of a block (values, formulas, formats, notes, user texts, pictures, spans) of a
    // sheet; loadBlock() writes them into a block of the same or another sheet from its first
    // cell on, replacing what was there and cut to the target's size. Formulas are shifted as
    // in a paste. A damaged buffer throws and changes nothing.
    QByteArray saveBlock(int sheet, const CellRange &block) const;
    void loadBlock(int sheet, const CellRange &target, const QByteArray &bytes);

private:
    std::unique_ptr<Sheet> makeSheet(const QString &name) const;
    void adopt(Sheet &sheet) const;
    QString freeSheetName() const;
    void sheetsAboutToChange();
    void sheetsChanged();

    std::vector<std::unique_ptr<Sheet>> m_sheets;
    int m_active = 1;
    GridLocale m_locale;
    std::function<QDateTime()> m_clock;
    std::function<double()> m_random;
    WorkbookObserver *m_observer = nullptr;
};

} // namespace qx::platform::grid
