// The appearance record of a command host: the numbered colour and look entries that the
// program's design styles fill, kept exactly as written so that they can be read back, and the
// part of them that the Qt widgets of the host show.
#pragma once

#include <QList>
#include <QtGlobal>

#include <array>
#include <optional>

namespace qx::platform {

// One appearance set: entries counted from 1, each unset until a style writes it. Entries hold
// OLE colours (0x00BBGGRR) or the small look numbers that some entries take.
template<int Count>
class AppearanceSet
{
public:
    using Entry = std::optional<quint32>;

    // Entry n (1..Count); out of range is a programming error and answers the last entry.
    Entry &operator()(int n) { return m_entries[index(n)]; }
    const Entry &operator()(int n) const { return m_entries[index(n)]; }
    // The value of entry n, or 0 while it is unset.
    quint32 value(int n) const { return m_entries[index(n)].value_or(0); }
    static constexpr int size() { return Count; }
    bool operator==(const AppearanceSet &) const = default;

private:
    static int index(int n)
    {
        Q_ASSERT(n >= 1 && n <= Count);
        return qBound(1, n, Count) - 1;
    }
    std::array<Entry, Count> m_entries{};
};

struct BarAppearance
{
    // The tools: A hot tool (2: its background), B, C checked tool (2), D pressed tool.
    AppearanceSet<3> ToolA;
    AppearanceSet<1> ToolB;
    AppearanceSet<2> ToolC;
    AppearanceSet<2> ToolD;
    // The bars: A the bar background (1), B, C, D the menus (1: background), E, F0 to F4.
    AppearanceSet<5> BarA;
    AppearanceSet<6> BarB;
    AppearanceSet<6> BarC;
    AppearanceSet<2> BarD;
    AppearanceSet<3> BarE;
    std::array<AppearanceSet<3>, 5> BarF;
    // The docked windows: A, B, C, D0 to D4, E0 (1: their frame).
    AppearanceSet<5> WindowA;
    AppearanceSet<9> WindowB;
    AppearanceSet<7> WindowC;
    std::array<AppearanceSet<7>, 5> WindowD;
    AppearanceSet<1> WindowE0;
    // The tabbed documents.
    AppearanceSet<7> DocumentA;

    quint32 LookNumber = 0;
    quint32 FrameColor = 0;
    // Each call of the look object's one operation, with its four values, in order.
    QList<std::array<int, 4>> LookOperations;

    bool operator==(const BarAppearance &) const = default;
};

} // namespace qx::platform
