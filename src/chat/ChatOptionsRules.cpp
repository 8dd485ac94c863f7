/*
 * Decides what a chat room's options list shows: which rows, in what order, how tall, and with
 * which text key and icon. The answer of isAdmin is meant to be passed to rows, and the remaining
 * row methods each describe a single Row. Nothing is stored between calls, so a change to the
 * room, such as muting, shows only when they are asked again.
 */
#include "chat/ChatOptionsRules.h"

#include "chat/QVChatController.h"
#include "platform/Localization.h"

namespace qv {

// Outside a group this is false even for a player the room lists as administrator. While a group
// is being created its list is not consulted.
bool ChatOptionsRules::isAdmin(const ChatRoom& room, qint64 playerID, bool creation) {
    if (room.type() != ChatRoom::ChatRoomType::group)
        return false;
    return creation || room.isAdministrator(playerID);
}

// An administrator of an existing group gets seven rows: headerEdition, add, remove, admin,
// notifs, leave and numParticipantsSeparator, 180 + 5 * 50 + 30 = 460 high by height. A room in
// creation gets just its header and the separator.
QList<ChatOptionsRules::Row> ChatOptionsRules::rows(const ChatRoom& room, bool isAdmin, bool creation) {
    QList<Row> out{isAdmin ? Row::headerEdition : Row::header};
    if (!creation) {
        if (isAdmin)
            out << Row::add << Row::remove << Row::admin;
        out << Row::notifs;
        // A team room offers no way to leave.
        if (room.type() != ChatRoom::ChatRoomType::team)
            out << Row::leave;
    }
    out << Row::numParticipantsSeparator;
    return out;
}

qreal ChatOptionsRules::height(Row row) {
    switch (row) {
    case Row::header:
        return 150;
    case Row::headerEdition:
        return 180;
    case Row::separator:
        return 10;
    case Row::numParticipantsSeparator:
        return 30;
    default:
        return 50;
    }
}

QString ChatOptionsRules::textKey(Row row, const ChatRoom& room) {
    switch (row) {
    case Row::add:
        return QStringLiteral("addParticipant");
    case Row::remove:
        return QStringLiteral("removeParticipant");
    case Row::admin:
        return QStringLiteral("setAdministrator");
    case Row::notifs:
        // The label names what a tap would do, not the present state, so a muted room offers to
        // enable.
        return room.muted() ? QStringLiteral("enableNotifications") : QStringLiteral("disableNotifications");
    case Row::leave:
        return QStringLiteral("leaveChat");
    default:
        return {};
    }
}

QString ChatOptionsRules::iconName(Row row) {
    switch (row) {
    case Row::add:
        return QStringLiteral("icon-plus");
    case Row::remove:
        return QStringLiteral("icon-moins");
    case Row::admin:
        return QStringLiteral("icon-admin");
    case Row::notifs:
        return QStringLiteral("icon-alertes-messages");
    case Row::leave:
        return QStringLiteral("icon-exit");
    default:
        return {};
    }
}

QString ChatOptionsRules::countKey(qsizetype participants) {
    return Localization::shared().takesSingular(participants) ? QStringLiteral("numParticipantSingular")
                                                              : QStringLiteral("numParticipants");
}

// Both bounds are included. The size counts UTF-16 units, so an emoji may count as two, and spaces
// count as well.
bool ChatOptionsRules::isValidName(const QString& name) {
    return name.size() >= QVChatController::chatRoomNameMinLength &&
           name.size() <= QVChatController::chatRoomNameMaxLength;
}

QString ChatOptionsRules::editCountKey(EditMode mode, qsizetype people) {
    if (mode != EditMode::administrator)
        return countKey(people);
    return Localization::shared().takesSingular(people) ? QStringLiteral("numAdministratorSingular")
                                                        : QStringLiteral("numAdministrators");
}

// Seven people give 70 and eight give 140, where the height stays for larger numbers.
int ChatOptionsRules::gridHeight(qsizetype people) {
    return people < 8 ? 70 : 140;
}

} // namespace qv
