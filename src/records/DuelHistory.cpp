#include "records/DuelHistory.h"

#include "platform/JsonReader.h"

#include <cstdio>
#include <limits>

namespace qv {

namespace {

// Collects the first type error while the fields are read in order.
class CodedReader {
public:
    explicit CodedReader(const QJsonObject& json)
        : m_json(json) {}

    bool failed() const { return !m_error.isEmpty(); }
    const QString& error() const { return m_error; }

    void integer(const char* key, qint64& field) {
        const QJsonValue v = given(key);
        if (v.isUndefined())
            return;
        constexpr qint64 sentinel = std::numeric_limits<qint64>::min();
        const qint64 exact = v.isDouble() ? v.toInteger(sentinel) : sentinel;
        if (exact == sentinel)
            return fail(key, "a whole number");
        field = exact;
    }
    void text(const char* key, QString& field) {
        const QJsonValue v = given(key);
        if (v.isUndefined())
            return;
        if (!v.isString())
            return fail(key, "a string");
        field = v.toString();
    }
    void date(const char* key, std::optional<QDateTime>& field) {
        const QJsonValue v = given(key);
        if (v.isUndefined())
            return;
        if (!v.isDouble())
            return fail(key, "a number");
        field = JsonReader::dateFromMSecs(v.toDouble());
    }
    void player(const char* key, GamePlayerPtr& field) {
        const QJsonValue v = given(key);
        if (v.isUndefined())
            return;
        if (!v.isObject())
            return fail(key, "an object");
        QString error;
        if (GamePlayerPtr p = GamePlayer::decode(v.toObject(), &error))
            field = std::move(p);
        else
            m_error = QStringLiteral("\"%1\": %2").arg(QLatin1String(key), error);
    }
    void fail(const char* key, const char* expected) {
        m_error = QStringLiteral("type mismatch for \"%1\": expected %2")
                      .arg(QLatin1String(key), QLatin1String(expected));
    }

private:
    // Undefined when missing, null, or after a failure (so later reads do nothing).
    QJsonValue given(const char* key) const {
        if (failed())
            return QJsonValue::Undefined;
        const QJsonValue v = m_json.value(QLatin1String(key));
        return v.isNull() ? QJsonValue(QJsonValue::Undefined) : v;
    }

    const QJsonObject& m_json;
    QString m_error;
};

} // namespace

DuelHistoryPtr DuelHistory::fromDictionnary(const QJsonObject& dictionary) {
    auto h = std::make_shared<DuelHistory>();
    CodedReader r(dictionary);
    r.player("player1", h->m_player1);
    r.player("player2", h->m_player2);
    r.integer("status", h->m_statusType);
    if (!r.failed() && (h->m_statusType < noDuel || h->m_statusType > waitingForOpponent))
        r.fail("status", "a duel status from 0 to 4");
    r.date("expirationDate", h->m_expirationDate);
    r.date("dateLastDuel", h->m_lastChallengeDate);
    r.integer("resetRequest", h->m_resetRequest);
    r.text("playerDuelIDstr", h->m_duelID);
    r.text("tourIDstr", h->m_tournamentID);
    r.integer("nbWinPlayer1", h->m_nbWinPlayer1);
    r.integer("nbWinPlayer2", h->m_nbWinPlayer2);
    r.integer("nbDraw", h->m_nbDraw);
    if (r.failed()) {
        const QByteArray line = QByteArrayLiteral("DuelHistory not read: ") + r.error().toUtf8() + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        std::fflush(stdout);
        return nullptr;
    }
    return h;
}

} // namespace qv
