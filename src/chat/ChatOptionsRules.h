#pragma once

#include "records/ChatRoom.h"

#include <QList>
#include <QString>

namespace qv {

// Which rows a room's options show, and the counts of a group being put together.
class ChatOptionsRules {
public:
    // The fixed rows of the options, in display order; participants follow them.
    enum class Row : quint8 {
        header,
        headerEdition,
        separator,
        add,
        remove,
        admin,
        notifs,
        leave,
        numParticipantsSeparator
    };
    static constexpr qreal kParticipantRowHeight = 50;

    ChatOptionsRules() = delete;

    // Only a group is administered here; while it is being made, by its maker.
    static bool isAdmin(const ChatRoom& room, qint64 playerID, bool creation);
    static QList<Row> rows(const ChatRoom& room, bool isAdmin, bool creation);
    static qreal height(Row row);
    // The label key of an action row; empty for the others.
    static QString textKey(Row row, const ChatRoom& room);
    static QString iconName(Row row);
    // The count row's key, which formats the count.
    static QString countKey(qsizetype participants);
    // A group name Validate accepts.
    static bool isValidName(const QString& name);

    // ---- The people of a group being made or changed ----
    enum class EditMode { create, edit, administrator };
    static QString editCountKey(EditMode mode, qsizetype people);
    static int gridHeight(qsizetype people);
    static bool canConfirm(qsizetype people) { return people >= 2; }
};

} // namespace qv
