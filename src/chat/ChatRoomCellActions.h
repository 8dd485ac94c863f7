#pragma once

#include "records/ChatMessage.h"
#include "records/GameView.h"
#include "session/SessionWindow.h"

#include <QList>
#include <QRectF>
#include <QString>

namespace qv {

// What the buttons of a chat room's message rows may do: the options of the player's own
// messages, the flag a moderation sends, and the table a viewed game opens on.
class ChatRoomCellActions {
public:
    enum class Entry { cancel, remove };

    // The live commentary's messages offer nothing to their authors.
    static constexpr qint64 kLiveCategory = 16;
    // The pointer brings the options button this far to the left of an own bubble.
    static constexpr qreal kHoverReach = 60;

    ChatRoomCellActions() = delete;

    // An own message of a tournament room that is neither deleted nor moderated.
    static bool offersOptions(const ChatMessage& message, qint64 myPlayerID, qint64 categoryID);
    // The hover button needs, besides, a text to act on.
    static bool showsOptionsButton(const ChatMessage& message, qint64 myPlayerID, qint64 categoryID);
    // The popup's entries, its yes button first; deleting needs the signed-in author and a room.
    static QList<Entry> optionEntries(bool authorIsSignedIn, bool hasRoom);
    static QString key(Entry entry);
    static QRectF hoverZone(const QRectF& label);

    // The moderation button toggles: a moderated message would be restored.
    static bool moderatedFlag(const ChatMessage& message);

    // The finished deal a viewed game opens on; score, tricks and result are 0 without a deal.
    static GameTableSetup viewedGameSetup(const GameView& view);
};

} // namespace qv
