/*
 * Answers test/getPage from arithmetic alone: rows are made from the requested offset and count,
 * and no list is stored.
 */
#include "PagedTestRoute.h"

#include "core/GameServer.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace qv::local {

namespace {
constexpr qint64 kPlayerRow = 172;
} // namespace

void installPagedTestRoute(GameServer& server, qint64 playerID) {
    server.addRoute(QStringLiteral("test"), QStringLiteral("getPage"), [playerID](const RecordedRequest& r) {
        constexpr qint64 kTotal = 250;
        const QJsonObject body = r.json();
        // A missing or non-integer offset becomes -2, not -1, because -1 is a valid request; like
        // the 0 for nbMax, it then fails the check below.
        qint64 offset = body.value(QLatin1String("offset")).toInteger(-2);
        const qint64 nbMax = body.value(QLatin1String("nbMax")).toInteger(0);
        if (offset < -1 || nbMax < 1)
            return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"),
                                             QStringLiteral("bad page"));
        if (offset == -1)
            offset = 120;
        QJsonArray items;
        // Offset 230 with nbMax 50 gives rows 230 to 249, ranks 231 to 250; an offset of 250 or
        // more gives no items.
        for (qint64 i = offset; i < std::min(kTotal, offset + nbMax); ++i)
            items.append(QJsonObject{{"playerID", i == kPlayerRow ? playerID : 5000 + i}, {"rank", i + 1}});
        return ScriptedAnswer::data(QJsonObject{{"offset", offset}, {"totalSize", kTotal}, {"items", items}});
    });
}

} // namespace qv::local
