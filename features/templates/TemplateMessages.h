// The messages that the save-as-template dialog and the template details dialog share: the
// name checks, the overwrite question and a group folder that could not be made.
#pragma once

#include <QString>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace qx::TemplateMessages {

inline constexpr int vbInformation = 64;
inline constexpr int vbExclamation = 48;
inline constexpr int vbCritical = 16;
inline constexpr int vbYesNoQuestion = 36;
inline constexpr int vbYesNoQuestionNoDefault = 292;
inline constexpr int vbYes = 6;

// The group and the title as typed: a message and false when either is empty once trimmed or
// holds a character outside the name rule (a group also must not begin with ".").
bool CheckNames(const QString &group, const QString &title);

// The question before a template of the same name is replaced: true on Yes.
bool ConfirmOverwrite();

// The group folder could not be made.
void GroupNotCreated(const QString &folder);

// A write, move or delete of a template file failed.
void FileFailed(const QString &title, const QString &why);

} // namespace qx::TemplateMessages
