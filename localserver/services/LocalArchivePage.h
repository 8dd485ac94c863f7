#pragma once

#include "core/GameServer.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

namespace qv::local {

// The page of a player's archives a request asks for, by "offset" and "count", both given and not
// negative, and the answer that carries it.
struct ArchivePage {
    qint64 offset = 0;
    qint64 count = 0;

    static std::optional<ArchivePage> of(const QJsonObject& in) {
        const qint64 offset = in.value(QLatin1String("offset")).toInteger(-1);
        const qint64 count = in.value(QLatin1String("count")).toInteger(-1);
        if (offset < 0 || count < 0)
            return std::nullopt;
        return ArchivePage{offset, count};
    }
    static ScriptedAnswer refusal() {
        return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"),
                                         QStringLiteral("offset or count"));
    }
    // Only the page's rows out of `total` are made, by `row(index)`.
    template <typename Row> ScriptedAnswer answer(qsizetype total, Row&& row) const {
        QJsonArray page;
        for (qint64 i = offset; i < total && i < offset + count; ++i)
            page.append(row(i));
        return ScriptedAnswer::data(
            QJsonObject{{"archives", page}, {"offset", offset}, {"totalSize", qint64(total)}});
    }
};

} // namespace qv::local
