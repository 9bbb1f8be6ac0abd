// What the core's helpers read from the current memo window, without depending on the window.
#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace qx {

// The current memo window's state that the path and unit helpers need. The memo window layer
// installs the provider at start; the core never sees the window class itself.
struct MemoWindowFacts
{
    bool IsSQLDB = false;
    QString DBPfad{}; // the memo database file; empty on a server database
    QString UserFullName{};
    int RulerUnit = 0; // measuring unit of the text ruler: 2 inches, anything else millimetres

    using Provider = std::function<std::optional<MemoWindowFacts>()>;

    // Facts of Global::CurrentMemoWindow, or nothing when there is no memo window (or no
    // provider yet).
    static std::optional<MemoWindowFacts> current();
    static void setProvider(Provider provider);
};

} // namespace qx
