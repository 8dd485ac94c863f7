/*
 * Answers a request for a guest account and, for sign-in answers, marks a player whose nickname is
 * empty. The route's handler draws a number, creates the account in the shared state, saves it and
 * returns the nickname and password. `withoutEmptyPseudo` keeps no state: it takes a finished
 * answer and gives it back, edited or as it came.
 */
#include "services/LocalAccountRoutes.h"

#include "canned/PresenceRoutes.h"
#include "core/GameServer.h"
#include "state/LocalServerState.h"

#include <QJsonDocument>
#include <QRandomGenerator>

namespace qv::local {

namespace {

const QString kPresence = QStringLiteral("presence");
constexpr quint64 kNoPseudo = 1;

QString randomPassword() {
    // Leaves out l, o, I, O, 0 and 1, which are easily mistaken for one another when copied by
    // hand.
    static const QString letters = QStringLiteral("abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString out;
    for (int i = 0; i < 12; ++i)
        out.append(letters.at(QRandomGenerator::system()->bounded(int(letters.size()))));
    return out;
}

} // namespace

LocalAccountRoutes::LocalAccountRoutes(GameServer& server, LocalServerState& state)
    : QObject(&server) {
    server.addRoute(kPresence, QStringLiteral("createAnonymousAccount"), [&state](const RecordedRequest&) {
        const QString pseudo = QStringLiteral("Guest%1").arg(state.accounts().takeGuestNumber());
        const QString password = randomPassword();
        QString errorType;
        // The mail address is built from the nickname in lower case: "Guest7" gives "guest7" and
        // the guest domain.
        const auto guest = state.accounts().create(pseudo.toLower() + LocalAccount::kGuestMailDomain, pseudo,
                                                   password, &errorType);
        if (!guest)
            return ScriptedAnswer::exception(errorType, QStringLiteral("account refused"));
        guest->ownPassword = false;
        state.save();
        return PresenceRoutes::anonymousAccountAnswer(
            {{QStringLiteral("pseudo"), pseudo}, {QStringLiteral("password"), password}});
    });
}

// A player record without "pseudo" carries the no-nickname bit, as the service sends it.
ScriptedAnswer withoutEmptyPseudo(ScriptedAnswer answer) {
    if (answer.status != 200)
        return answer;
    QJsonObject body = QJsonDocument::fromJson(answer.body).object();
    QJsonObject data = body.value(QLatin1String("data")).toObject();
    QJsonObject player = data.value(QLatin1String("playerInfo")).toObject();
    // A record with no "pseudo" at all passes unchanged; only one present and empty is rewritten.
    if (!player.contains(QLatin1String("pseudo")) ||
        !player.value(QLatin1String("pseudo")).toString().isEmpty())
        return answer;
    player.remove(QStringLiteral("pseudo"));
    // The bit is added to those already set: a mask of 4 becomes 5.
    const quint64 mask = quint64(player.value(QLatin1String("credentialsMask")).toInteger());
    player.insert(QStringLiteral("credentialsMask"), qint64(mask | kNoPseudo));
    // Qt's JSON objects are copies, so each level is put back into the one above.
    data.insert(QStringLiteral("playerInfo"), player);
    body.insert(QStringLiteral("data"), data);
    answer.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return answer;
}

} // namespace qv::local
