/*
 * Builds a chat room from a dictionary, taking its language from "lang".
 */
#include "records/QVTVChat.h"

#include "records/LiveReading.h"

namespace qv {

QVTVChatPtr QVTVChat::fromDictionary(const QJsonObject& dictionary) {
    return std::make_shared<QVTVChat>(live::text(dictionary, "chatroomID"), live::text(dictionary, "lang"));
}

} // namespace qv
