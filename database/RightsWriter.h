// Replaces the rights rows of an element, and on request of its sub-elements, in one
// transaction: the storage half of the rights dialog's save.
#pragma once

#include "ElementRights.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace qx::platform::ado {
class Command;
class Connection;
} // namespace qx::platform::ado

namespace qx {

// One holder of the new set: a group (isGroup) or a user, with the rights all its rows get.
struct RightsAssignment
{
    QString holderId;
    bool isGroup = false;
    ElementRights::UserRights rights;
};

class RightsWriter final
{
public:
    enum class Outcome {
        Saved,
        NoChangerLeft, // rows listed, none with the change right: nothing written
        NotAllowed,    // the holder may not change the element's rights (any more)
    };
    // Progress of the inserts: value of maximum (maximum = the number of assignments).
    using Progress = std::function<void(int value, int maximum)>;

    // The three queries are prepared on conn for memoTable and the current user holder.
    RightsWriter(platform::ado::Connection &conn,
                 const QString &memoTable,
                 ElementRights::RightsHolder holder);
    ~RightsWriter();
    RightsWriter(const RightsWriter &) = delete;
    RightsWriter &operator=(const RightsWriter &) = delete;

    // Anybody listed needs somebody left who may change the rights; an empty set is valid.
    static bool IsValidSet(const QList<RightsAssignment> &assignments);

    // Deletes the rows of elementId (with withSubElements: and of every sub-element whose
    // rights the holder may change) and inserts one row per assignment and element. The whole
    // replacement is one transaction; on a failure it is rolled back and DatabaseError raised.
    // ElementIDs holds the elements written (or collected before the failure).
    Outcome Save(const QString &elementId,
                 const QList<RightsAssignment> &assignments,
                 bool withSubElements,
                 const Progress &progress = {});

    // The sub-elements of parentID, depth first, whose rights the holder may change: open ones
    // and those where one of his rows grants the change right. Folders are always searched.
    void CollectSubElements(const QString &parentID);

    const QStringList &ElementIDs() const { return m_elementIDs; }

    // May the holder change the rights of elementId? Raises DatabaseError.
    bool MayChangeRights(const QString &elementId)
    {
        return m_evaluator.MayChangeRights(elementId);
    }

private:
    void replaceRows(const QList<RightsAssignment> &assignments, const Progress &progress);

    platform::ado::Connection &m_conn;
    QString m_memoTable;
    ElementRights::Evaluator m_evaluator;
    std::unique_ptr<platform::ado::Command> ChildQuery;
    std::unique_ptr<platform::ado::Command> RowCountQuery;
    QStringList m_elementIDs;
};

} // namespace qx
