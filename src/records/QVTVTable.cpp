/*
 * Reads a table from JSON and finds its chat room for a language. Room type, status, table id and
 * video id are overwritten only by usable input.
 */
#include "records/QVTVTable.h"

#include "records/LiveReading.h"

namespace qv {

QVTVTablePtr QVTVTable::fromDictionary(const QJsonObject& dictionary) {
    auto table = std::make_shared<QVTVTable>();
    table->m_index = live::integer(dictionary, "index").value_or(0);
    // Without an id the field keeps its initial empty text instead of becoming absent.
    if (const auto id = live::text(dictionary, "tableID"))
        table->m_tableID = *id;
    table->m_teamNS = live::record<QVTVTeam>(dictionary, "teamNS");
    table->m_teamEW = live::record<QVTVTeam>(dictionary, "teamEW");
    table->m_playerNorth = live::record<QVTVPlayer>(dictionary, "playerNorth");
    table->m_playerEast = live::record<QVTVPlayer>(dictionary, "playerEast");
    table->m_playerSouth = live::record<QVTVPlayer>(dictionary, "playerSouth");
    table->m_playerWest = live::record<QVTVPlayer>(dictionary, "playerWest");
    // The JSON key says spectators where the field says watchers.
    table->m_nbWatchers = live::integer(dictionary, "nbSpectators").value_or(0);
    // An unknown room text keeps the initial type, none.
    if (const auto room = live::text(dictionary, "room"))
        table->m_roomType = qvtvRoomTypeFromRawValue(*room).value_or(table->m_roomType);
    // An empty video id counts as no video, so the field stays absent.
    if (const auto video = live::text(dictionary, "videoID"); video && !video->isEmpty())
        table->m_videoId = *video;
    if (const auto status = live::text(dictionary, "liveStatus"))
        table->m_liveStatus = qvtvStatusFromRawValue(*status).value_or(table->m_liveStatus);
    table->m_chatrooms = live::records<QVTVChat>(dictionary, "chatrooms");
    return table;
}

// Rooms that are null or have no language are passed over before the comparison; no match gives
// null.
QVTVChatPtr QVTVTable::chat(const QString& language) const {
    for (const QVTVChatPtr& room : m_chatrooms)
        if (room && room->lng() && *room->lng() == language)
            return room;
    return nullptr;
}

} // namespace qv
