/*
 * Reads the server parameters into a new record, with 0, false or an empty list for whatever the
 * json helpers cannot read.
 */
#include "server/ServerParam.h"

#include "records/JsonRead.h"

namespace qv {

std::shared_ptr<ServerParam> ServerParam::fromDictionary(const QJsonObject& d) {
    // The constructor is private, so make_shared is not usable here.
    std::shared_ptr<ServerParam> p(new ServerParam);
    p->m_duelRequestDuration = json::integer(d.value(QLatin1String("duelRequestDuration"))).value_or(0);
    p->m_webSocketsEnabled = json::boolean(d.value(QLatin1String("webSocketsEnabled"))).value_or(false);
    p->m_httpsWebSockets = json::boolean(d.value(QLatin1String("httpsWebSockets"))).value_or(false);
    p->m_rpcServices = json::stringList(d.value(QLatin1String("rpcServices"))).value_or(QStringList());
    return p;
}

} // namespace qv
