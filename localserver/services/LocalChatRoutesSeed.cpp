/*
 * Gives an account its first chat content: a private room with a robot and a group of three
 * robots, each with messages. seed does this once per player, guarded by the seeded mark, and
 * saves the state at the end. The messages go through append like those of the sending routes, but
 * nothing is announced. seedPicture supplies the one picture, which the seeded accounts share.
 */
#include "services/LocalChatRoutes.h"

#include "services/LocalChatAnswers.h"
#include "state/LocalServerState.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace qv::local {

// The picture is drawn only when the store doesn't hold its fixed ID yet; later calls just return
// the ID.
QString LocalChatRoutes::seedPicture() {
    const QString id = QStringLiteral("seed-table-after-trick-7");
    if (m_state.chat().pictures().contains(id))
        return id;
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(QColor(22, 98, 62));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40), 2));
    for (int k = 0; k < 4; ++k) {
        // The four cards start at x 60, 135, 210 and 285, each 60 wide, which leaves gaps of 15.
        // The second and fourth sit 40 lower.
        const QRectF card(60 + k * 75, 80, 60, 90);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(card.translated(0, k % 2 ? 40 : 0), 6, 6);
    }
    // The painter has to let go of the image before it is saved.
    painter.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    m_state.chat().pictures().add(id, jpeg, 0);
    return id;
}

void LocalChatRoutes::seed(qint64 playerID) {
    using namespace chatAnswers;
    LocalChatStore& chat = m_state.chat();
    // An ID without an account returns before the mark is set, so it can still be seeded once the
    // account exists.
    if (chat.isSeeded(playerID) || !m_state.accounts().byPlayerID(playerID))
        return;
    chat.setSeeded(playerID);
    // Five days of the private chat, one evening run a day, 7 minutes between messages; the last
    // one 19 minutes ago. Every seeded line is the robot's: the player wrote none of them.
    constexpr qint64 kMinute = 60'000;
    constexpr qint64 kDay = 24 * 60 * kMinute;
    constexpr int kPerDay = kSeedMessages / 5;
    // Message p of the last day is 180 - 7p minutes old: 19 minutes for p = 23. More than 26
    // messages a day would put the last ones in the future.
    const qint64 start = now() - 4 * kDay - 180 * kMinute;

    LocalChatRoom single;
    single.id = chat.nextRoomID();
    single.type = kSingle;
    single.participants = {playerID, kRobotNorth};
    // Messages must be appended to the stored room that addRoom returns, not to the local one it
    // was made from.
    LocalChatRoom& privateRoom = chat.addRoom(single);
    QString quotable;
    for (int i = 0; i < kSeedMessages; ++i) {
        LocalChatMessage m;
        m.authorID = kRobotNorth;
        m.date = start + qint64(i / kPerDay) * kDay + qint64(i % kPerDay) * 7 * kMinute;
        m.body = QStringLiteral("Deal %1: what would you have led?").arg(i + 1);
        // One of each other kind: a notice of the service, a picture, and an answer quoting.
        if (i == kSystemSeed) {
            m.type = QStringLiteral("SYSTEM");
            m.body = QStringLiteral("Robot North is your partner for this week's tournaments.");
        } else if (i == kPictureSeed) {
            m.mediaID = seedPicture();
            m.mediaSize = QStringLiteral("400x300");
            m.body = QStringLiteral("Deal %1: the table after trick 7.").arg(i + 1);
        } else if (i == kQuoteSeed) {
            m.quotedID = quotable;
            m.body = QStringLiteral("Deal %1: a spade, as you said.").arg(i + 1);
        }
        const LocalChatMessage& stored = append(privateRoom, m);
        // The quoted message comes two steps before the quoting one, so its ID is known when the
        // quote is built. append assigns that ID, which is why it is read from stored.
        if (i == kQuoteSeed - 2)
            quotable = stored.id;
    }
    // Set after the loop, when updateDate stands for the finished history, so the player doesn't
    // start with unread messages.
    privateRoom.readUpTo.insert(playerID, privateRoom.updateDate);

    LocalChatRoom group;
    group.id = chat.nextRoomID();
    group.type = kGroup;
    group.name = QStringLiteral("Robots' corner");
    // The order matters: line i below is written by participant i. The player comes last, so the
    // three lines fall to the three robots; a fourth would be the player's.
    group.participants = {kRobotEast, kRobotNorth, kRobotWest, playerID};
    group.administrators = {kRobotEast};
    LocalChatRoom& robots = chat.addRoom(group);
    const QStringList lines{QStringLiteral("Welcome to the corner."), QStringLiteral("Who plays tonight?"),
                            QStringLiteral("Count me in.")};
    for (int i = 0; i < lines.size(); ++i) {
        LocalChatMessage m;
        m.authorID = robots.participants.at(i);
        m.date = start + qint64(i) * 60'000;
        m.body = lines.at(i);
        append(robots, m);
    }
    robots.readUpTo.insert(playerID, robots.updateDate);
    m_state.save();
}

} // namespace qv::local
