// The way the opening, upgrade, compaction and password flows ask and tell the user: one call,
// the message box styles and results they use, and a hook through which tests answer.
#pragma once

#include <core/Hook.h>

#include <QString>

#include <functional>

namespace qx::DatabaseMessages {

// Style values: button set + icon + default button + modality.
inline constexpr int vbOKOnly = 0;
inline constexpr int vbOKCancel = 1;
inline constexpr int vbYesNo = 4;
inline constexpr int vbCritical = 16;
inline constexpr int vbQuestion = 32;
inline constexpr int vbExclamation = 48;
inline constexpr int vbInformation = 64;
inline constexpr int vbDefaultButton2 = 256;
inline constexpr int vbSystemModal = 4096;
// Results.
inline constexpr int vbOK = 1;
inline constexpr int vbCancel = 2;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

// Empty: the program's message box (Global::ShowMsg). Tests set it to answer and record.
inline Hook<int(const QString &prompt, int buttons, const QString &title)> ShowHook{
        "DatabaseMessages::ShowHook"};

// Shows the message and returns the button chosen (0 when nothing showed).
int Show(const QString &prompt, int buttons, const QString &title);

} // namespace qx::DatabaseMessages
