/*
 * Turns player calls into requests to the "player" service and their answers into typed results. A
 * call with fields fills a small request record, whose toJson writes the wire names, and gives it
 * to CoreServer::send with a completion; a call without fields goes through noFieldsRequest. The
 * completion later reads the answer and calls the caller's handler. Completions own their handler
 * and capture no service, so a PlayerService may be gone when the answer arrives. Calls that check
 * or encipher their input do so first, and on failure report through failLocally and return
 * without sending.
 */
#include "calls/PlayerService.h"

#include "model/Crypto.h"
#include "model/QVHelper.h"
#include "platform/Config.h"
#include "platform/MainQueue.h"
#include "records/JsonRead.h"
#include "records/QVPlayerLight.h"
#include "server/QVErrors.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace qv {

namespace {

// Every boolean call in PlayerService reads its outcome under this key; the reset call in
// ResultService.cpp reads "status" instead. The singular matters, as some list answers use
// "results".
const QString kResult = QStringLiteral("result");
// The calls that take a PlayerInfoHandler all answer under this key, which is why they can share
// playerInfoAnswer.
const QString kPlayerInfo = QStringLiteral("playerInfo");

// ---- Request records ----

struct GetPlayerInput {
    // The request records are aggregates filled by position in braces. Reordering fields of the
    // same type swaps their values at the call site without a compile error.
    qint64 playerID;
    QJsonObject toJson() const { return JsonRecord().set("playerID", playerID).toJson(); }
};

struct GetLinkedPlayersLightInput {
    // The only caller passes empty braces, so this default is the value that goes into the
    // request.
    bool loadDuel = false;
    QJsonObject toJson() const { return JsonRecord().set("loadDuel", loadDuel).toJson(); }
};

struct SearchPlayerInput {
    std::optional<QString> pattern;
    // Holds a PlayerService::SearchType as a plain integer: SearchPseudo goes out as 2.
    qint64 type;
    QJsonObject toJson() const { return JsonRecord().set("pattern", pattern).set("type", type).toJson(); }
};

struct SetLinkInput {
    qint64 playerID;
    // This is the complete mask and not a change to it, so a caller that wants to alter one
    // relation must start from the current mask and keep the other bits.
    qint64 mask;
    std::optional<QString> message;
    QJsonObject toJson() const {
        return JsonRecord().set("playerID", playerID).set("mask", mask).set("message", message).toJson();
    }
};

// The two optional strings narrow the search, while offset and nbMax choose the page. Both numbers
// are qint64, so their order in the braces has to match the order here.
struct GetConnectedPlayersInput {
    std::optional<QString> serie;
    std::optional<QString> countryCode;
    bool myFriends;
    qint64 offset;
    qint64 nbMax;
    QJsonObject toJson() const {
        return JsonRecord()
            .set("serie", serie)
            .set("countryCode", countryCode)
            .set("myFriends", myFriends)
            .set("offset", offset)
            .set("nbMax", nbMax)
            .toJson();
    }
};

struct GetPlayerDuelsInput {
    qint64 playerID;
    qint64 offset;
    qint64 nbMax;
    QJsonObject toJson() const {
        return JsonRecord().set("playerID", playerID).set("offset", offset).set("nbMax", nbMax).toJson();
    }
};

// JSON has no binary type, so the picture is held as base64 text. The field stays unset when the
// caller gives no image.
struct SetPlayerAvatarInput {
    std::optional<QString> imageData;
    QJsonObject toJson() const { return JsonRecord().set("imageData", imageData).toJson(); }
};

// The profile arrives already encoded as JSON and is nested under one key, not spread over the top
// level of the request.
struct SetPlayerProfileInput {
    QJsonObject profile;
    QJsonObject toJson() const { return JsonRecord().set("profile", profile).toJson(); }
};

// Both fields are strings and the key comes first here, the reverse of the parameter order of
// setPlayerInfoSettingsWithValue.
struct SetPlayerInfoSettingsInput {
    QString key;
    QString value;
    QJsonObject toJson() const { return JsonRecord().set("key", key).set("value", value).toJson(); }
};

struct SetLocationInput {
    double latitude;
    double longitude;
    QJsonObject toJson() const {
        return JsonRecord().set("latitude", latitude).set("longitude", longitude).toJson();
    }
};

// Both fields must hold enciphered text. The caller enciphers them before it fills the record, as
// nothing is converted in toJson.
struct ChangePlayerPassword2Input {
    QString oldPassword;
    QString newPassword;
    QJsonObject toJson() const {
        return JsonRecord().set("oldPassword", oldPassword).set("newPassword", newPassword).toJson();
    }
};

struct ChangePlayerMailInput {
    QString newmail;
    // Holds the hexadecimal digest made by changePlayerMailWithNewmail, not the password as typed.
    QString password;
    QJsonObject toJson() const {
        return JsonRecord().set("newmail", newmail).set("password", password).toJson();
    }
};

struct ChangePlayerPseudoInput {
    QString pseudo;
    QJsonObject toJson() const { return JsonRecord().set("pseudo", pseudo).toJson(); }
};

// Each value is optional on its own, so a caller can ask about the e-mail, the nickname or both.
struct CheckCredentialsInput {
    std::optional<QString> mail;
    std::optional<QString> pseudo;
    QJsonObject toJson() const { return JsonRecord().set("mail", mail).set("pseudo", pseudo).toJson(); }
};

struct SetCredentialsInput {
    std::optional<QString> mail;
    std::optional<QString> pseudo;
    std::optional<QString> password;
    QJsonObject toJson() const {
        return JsonRecord().set("mail", mail).set("pseudo", pseudo).set("password", password).toJson();
    }
};

struct LinkToFacebookInput {
    QString facebookID;
    QString token;
    std::optional<QString> submitNickname;
    QJsonObject toJson() const {
        return JsonRecord()
            .set("facebookID", facebookID)
            .set("token", token)
            .set("submitNickname", submitNickname)
            .toJson();
    }
};

struct LinkToAppleInput {
    QString appleID;
    std::optional<QString> email;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> submitNickname;
    QJsonObject toJson() const {
        return JsonRecord()
            .set("appleID", appleID)
            .set("email", email)
            .set("firstName", firstName)
            .set("lastName", lastName)
            .set("submitNickname", submitNickname)
            .toJson();
    }
};

struct CheckEmailsInput {
    // One enciphered string that contains the whole address list, not a JSON array.
    // checkEmailsWithEmails builds it.
    QString listEmails;
    QJsonObject toJson() const { return JsonRecord().set("listEmails", listEmails).toJson(); }
};

struct SetApplicationStatsInput {
    QString data;
    QJsonObject toJson() const { return JsonRecord().set("data", data).toJson(); }
};

// The parameters become a nested object beside "key", so a parameter that is itself named "key"
// does not collide with the outer one.
struct SetPlayerAnalyticsInput {
    QString key;
    QMap<QString, QString> parameters;
    QJsonObject toJson() const {
        QJsonObject object;
        // Values stay strings on the wire: a count of 3 has to be passed as "3" and goes out
        // quoted.
        for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it)
            object.insert(it.key(), it.value());
        return JsonRecord().set("key", key).set("parameters", object).toJson();
    }
};

// ---- Helpers ----

ErrorPtr localError(qint64 code) {
    // Local failures use the same error type as failed requests, with the text looked up from the
    // code, so a handler needs only one way of reading errors.
    return Error::make(kErrorDomainQuavindel, code, QVErrors::stringForError(code));
}

// The shared text cipher under the shared key.
std::optional<QString> encipher(const QString& text) {
    // The result is empty when enciphering fails, so callers must test it before they dereference
    // it and must not send anything in that case.
    return Crypto::cryptData(text, Config::sharedCipherKey());
}

// End point names are plain ASCII literals, so the Latin-1 conversion below keeps them unchanged.
ApiRequestPtr noFieldsRequest(const char* endPoint) {
    return ApiRequest::make(APIService::player, QString::fromLatin1(endPoint));
}

// Builds the completion for the calls that answer with the player's own record. The handler is
// taken by value and moved into the closure, because the closure outlives the call that made it.
Completion playerInfoAnswer(PlayerService::PlayerInfoHandler handler) {
    return [handler = std::move(handler)](const Answer& answer, const ErrorPtr& error) {
        // Calling an empty std::function throws, hence the test. A caller that does not care about
        // the result may pass no handler; the request is still sent and its answer is not decoded.
        if (handler)
            CoreServer::handleModelResponse(answer, error, kPlayerInfo, &PlayerInfo::playerInfoFromDictionary,
                                            handler);
    };
}

// The key is a parameter because the same light records come under different names: "results" for
// linked players and "listPlayer" for suggested ones. It is captured by value, since the argument
// is a temporary at the call sites.
Completion playersLightAnswer(const QString& key, PlayerService::PlayersLightHandler handler) {
    return [key, handler = std::move(handler)](const Answer& answer, const ErrorPtr& error) {
        if (handler)
            CoreServer::handleModelArrayResponse(answer, error, key, &QVPlayerLight::playerWithDictionary,
                                                 handler);
    };
}

// A page: the list as the array adapter reads it, then "offset" and "totalSize", 0 when they are
// missing or no integer.
template <typename T, typename B>
Completion pageAnswer(const QString& key, B builder, PlayerService::PageHandler<T> handler) {
    // The builder turns one JSON object into one item and is kept in the closure with the key and
    // the handler until the answer arrives.
    return [key, builder, handler = std::move(handler)](const Answer& answer, const ErrorPtr& error) {
        if (!handler)
            return;
        // Without an answer there is nothing to read the page from, so the handler gets no list,
        // zeros and the error. The return keeps the lines below from dereferencing a missing
        // answer.
        if (!answer) {
            handler(std::nullopt, 0, 0, error);
            return;
        }
        // The list and the two numbers are read independently. An answer with "offset" 20 but no
        // "totalSize" gives 20 and 0, and still delivers its items.
        const auto items = CoreServer::modelArray(answer, key, builder);
        const qint64 offset = json::integer(answer->value(QStringLiteral("offset"))).value_or(0);
        const qint64 totalSize = json::integer(answer->value(QStringLiteral("totalSize"))).value_or(0);
        // The error is empty whenever there was an answer, even if the list could not be read, so
        // callers have to test the items as well as the error.
        handler(items, offset, totalSize, ErrorPtr());
    };
}

} // namespace

// The arguments after the handler are exactly what it will receive, in its own parameter order:
// first the empty result, then the error. Callers must return right after this call, since their
// handler has been moved away.
template <typename F, typename... Args> void PlayerService::failLocally(F handler, Args... args) {
    if (!handler)
        return;
    // Posting lets the calling method return before the handler runs, the same order as with a
    // server answer. The arguments are copied into the closure because the caller's locals are
    // gone by then, and this is not captured, so the service may be a temporary.
    MainQueue::post(&m_server, [handler = std::move(handler), args...] { handler(args...); });
}

// ---- Players, relations and profile ----

void PlayerService::getContextInfo(Handler<ContextInfoPtr> handler) {
    m_server.send(noFieldsRequest("getContextInfo"),
                  [handler = std::move(handler)](const Answer& answer, const ErrorPtr& error) {
                      if (handler)
                          CoreServer::handleDecodableResponse<ContextInfo>(
                              answer, error, QStringLiteral("contextInfo"), handler);
                  });
}

void PlayerService::getPlayer(qint64 playerID, Handler<QVQuaPlayerPtr> handler) {
    m_server.send(APIService::player, QStringLiteral("getPlayer"), GetPlayerInput{playerID},
                  [handler = std::move(handler)](const Answer& answer, const ErrorPtr& error) {
                      if (handler)
                          CoreServer::handleModelResponse(answer, error, QStringLiteral("player"),
                                                          &QVQuaPlayer::playerWithDictionary, handler);
                  });
}

void PlayerService::getLinkedPlayersLight(PlayersLightHandler handler) {
    // The key is the plural "results", not kResult.
    m_server.send(APIService::player, QStringLiteral("getLinkedPlayersLight"), GetLinkedPlayersLightInput{},
                  playersLightAnswer(QStringLiteral("results"), std::move(handler)));
}

void PlayerService::getSuggestedPlayers(PlayersLightHandler handler) {
    m_server.send(noFieldsRequest("getSuggestedPlayers"),
                  playersLightAnswer(QStringLiteral("listPlayer"), std::move(handler)));
}

void PlayerService::searchPlayerWithPattern(const std::optional<QString>& pattern, qint64 type,
                                            Handler<std::optional<QList<SearchResultPtr>>> handler) {
    // An at sign starts a nickname search; the server refuses it where e-mails are searched too.
    if (pattern && pattern->startsWith(QLatin1Char('@')) && (type == SearchAll || type == SearchMail)) {
        // A pattern such as "@ace" stops here for SearchMail, but with SearchPseudo it is sent
        // with its at sign. The empty optional lets the caller tell a refused search from one that
        // found nobody.
        failLocally(std::move(handler), std::optional<QList<SearchResultPtr>>(),
                    localError(10122)); // "InvalidLoginFormat"
        // Going on would send the request with a handler that was already moved from.
        return;
    }
    m_server.send(APIService::player, QStringLiteral("searchPlayer"), SearchPlayerInput{pattern, type},
                  [handler = std::move(handler)](const Answer& answer, const ErrorPtr& error) {
                      if (handler)
                          CoreServer::handleDecodableArrayResponse<SearchResult>(
                              answer, error, QStringLiteral("results"), handler);
                  });
}

void PlayerService::setLinkWithPlayerID(qint64 playerID, qint64 mask, const std::optional<QString>& message,
                                        Handler<qint64> handler) {
    // The size counts UTF-16 units, so a character outside the basic plane, as most emoji are,
    // counts as two. A message of exactly the maximum length passes, and a missing one skips the
    // check.
    if (message && message->size() > QVPlayerLight::kMaxRequestMessage) {
        failLocally(std::move(handler), qint64(-1), localError(10101)); // "Invalid Parameter"
        return;
    }
    m_server.send(APIService::player, QStringLiteral("setLink"), SetLinkInput{playerID, mask, message},
                  [handler = std::move(handler)](const Answer& answer, const ErrorPtr& error) {
                      if (!handler)
                          return;
                      // This mask is the one in the server's answer and hides the parameter of the
                      // outer method, which the closure does not capture.
                      const std::optional<qint64> mask =
                          answer ? json::integer(answer->value(QStringLiteral("mask"))) : std::nullopt;
                      // A "mask" of 5 gives 5 and no error. An answer without an integer mask
                      // gives -1 and no error, while a failed request gives -1 with its error, so
                      // callers should test for -1 too.
                      handler(mask.value_or(-1), answer ? ErrorPtr() : error);
                  });
}

void PlayerService::getConnectedPlayersWithSerie(const std::optional<QString>& serie,
                                                 const std::optional<QString>& countryCode, bool myFriends,
                                                 qint64 offset, qint64 nbMax,
                                                 PageHandler<ConnectedPlayerPtr> handler) {
    // The offset the handler receives is the one in the answer, not the argument passed here. It
    // is 0 when the answer has none.
    m_server.send(APIService::player, QStringLiteral("getConnectedPlayers"),
                  GetConnectedPlayersInput{serie, countryCode, myFriends, offset, nbMax},
                  pageAnswer<ConnectedPlayerPtr>(QStringLiteral("players"), &ConnectedPlayer::fromDictionary,
                                                 std::move(handler)));
}

void PlayerService::getListCountryPlayer(Handler<std::optional<QList<ListCountryPtr>>> handler) {
    m_server.send(noFieldsRequest("getListCountryPlayer"),
                  [handler = std::move(handler)](const Answer& answer, const ErrorPtr& error) {
                      if (handler)
                          CoreServer::handleDecodableArrayResponse<ListCountry>(
                              answer, error, QStringLiteral("listCountryPlayer"), handler);
                  });
}

void PlayerService::getFriendsSerieStatus(Handler<std::optional<QMap<QString, SeriesStatusPtr>>> handler) {
    // Read by hand because the answer is an object keyed by name, while the array helpers used by
    // the other calls expect a list.
    m_server.send(noFieldsRequest("getFriendsSerieStatus"), [handler = std::move(handler)](
                                                                const Answer& answer, const ErrorPtr& error) {
        if (!handler)
            return;
        // Worked out once for all the exits below: an answer clears the error, and a missing
        // answer passes it on.
        const ErrorPtr passed = answer ? ErrorPtr() : error;
        const QJsonValue value = answer ? answer->value(QStringLiteral("mapSerieStatus")) : QJsonValue();
        // A failed request also ends here, since its value is a null JSON value. An empty object
        // goes on and gives an empty map, which is different from no map.
        if (!value.isObject()) {
            handler(std::nullopt, passed);
            return;
        }
        const QJsonObject map = value.toObject();
        QMap<QString, SeriesStatusPtr> statuses;
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            // One entry of the wrong shape rejects the whole map: with nine good entries and one
            // number, the handler gets nothing and not the nine. The return also keeps the handler
            // from being called a second time below.
            if (!it.value().isObject()) {
                handler(std::nullopt, passed);
                return;
            }
            statuses.insert(it.key(), SeriesStatus::statusWithDictionary(it.value().toObject()));
        }
        handler(statuses, passed);
    });
}

void PlayerService::getPlayerDuelsWithPlayerID(qint64 playerID, qint64 offset, qint64 nbMax,
                                               PageHandler<PlayerDuelData> handler) {
    // Works like the connected players page, except that its items are PlayerDuelData values and
    // not shared pointers.
    m_server.send(APIService::player, QStringLiteral("getPlayerDuels"),
                  GetPlayerDuelsInput{playerID, offset, nbMax},
                  pageAnswer<PlayerDuelData>(QStringLiteral("playerDuels"), &PlayerDuelData::fromDictionary,
                                             std::move(handler)));
}

void PlayerService::setPlayerAvatarWithImage(const std::optional<QByteArray>& image,
                                             PlayerInfoHandler handler) {
    SetPlayerAvatarInput input;
    // Base64 turns every 3 bytes into 4 characters, so 300,000 bytes of picture become 400,000
    // characters of request. Its alphabet is ASCII, which makes the Latin-1 conversion exact.
    if (image)
        input.imageData = QString::fromLatin1(image->toBase64());
    m_server.send(APIService::player, QStringLiteral("setPlayerAvatar"), input,
                  playerInfoAnswer(std::move(handler)));
}

void PlayerService::setPlayerProfile(const PlayerProfile& profile, PlayerInfoHandler handler) {
    // The profile is encoded before the call returns, so later changes to the caller's object do
    // not reach this request.
    m_server.send(APIService::player, QStringLiteral("setPlayerProfile"),
                  SetPlayerProfileInput{profile.encode()}, playerInfoAnswer(std::move(handler)));
}

void PlayerService::setPlayerInfoSettingsWithValue(const QString& value, const QString& key,
                                                   PlayerInfoHandler handler) {
    // The record wants the key first, so the two parameters change places here. Both are strings,
    // and the compiler would not notice a mix-up.
    m_server.send(APIService::player, QStringLiteral("setPlayerInfoSettings"),
                  SetPlayerInfoSettingsInput{key, value}, playerInfoAnswer(std::move(handler)));
}

void PlayerService::setLocation(const Location& location, BoolHandler handler) {
    m_server.send(APIService::player, QStringLiteral("setLocation"),
                  SetLocationInput{location.latitude, location.longitude},
                  AnswerAdapters::boolCompletion(kResult, std::move(handler)));
}

// ---- Account and credentials ----

void PlayerService::getPlayerInfo(PlayerInfoHandler handler) {
    m_server.send(noFieldsRequest("getPlayerInfo"), playerInfoAnswer(std::move(handler)));
}

void PlayerService::sendEmailValidationLink(BoolHandler handler) {
    m_server.send(noFieldsRequest("sendEmailValidationLink"),
                  AnswerAdapters::boolCompletion(kResult, std::move(handler)));
}

void PlayerService::changePlayerPassword2WithOldPassword(const QString& oldPassword,
                                                         const QString& newPassword, BoolHandler handler) {
    // Only the new password is held to the format; the old one is enciphered whatever its form.
    // Checking before enciphering lets a bad format report its own code and not the general one.
    if (!QVHelper::stringIsAValidPassword(newPassword, false)) {
        failLocally(std::move(handler), false, localError(10123)); // "InvalidPasswordFormat"
        return;
    }
    const std::optional<QString> oldCipher = encipher(oldPassword);
    const std::optional<QString> newCipher = encipher(newPassword);
    // Either failure stops the call. The dereferences in the request below rely on this test.
    if (!oldCipher || !newCipher) {
        failLocally(std::move(handler), false, localError(10101)); // "Invalid Parameter"
        return;
    }
    m_server.send(APIService::player, QStringLiteral("changePlayerPassword2"),
                  ChangePlayerPassword2Input{*oldCipher, *newCipher},
                  AnswerAdapters::boolCompletion(kResult, std::move(handler)));
}

void PlayerService::changePlayerMailWithNewmail(const QString& newmail, const QString& password,
                                                BoolHandler handler) {
    // The digest is taken over the UTF-8 bytes and sent as hexadecimal text, always 64 characters
    // long. The password change above uses the shared cipher instead, so the two forms are not
    // interchangeable.
    m_server.send(APIService::player, QStringLiteral("changePlayerMail"),
                  ChangePlayerMailInput{newmail, Crypto::sha256HexHash(password.toUtf8())},
                  AnswerAdapters::boolCompletion(kResult, std::move(handler)));
}

void PlayerService::changePlayerPseudoWithPseudo(const QString& pseudo, PlayerInfoHandler handler) {
    // The answer is read as a full player record and not as a yes or no, so the caller gets the
    // data after the change.
    m_server.send(APIService::player, QStringLiteral("changePlayerPseudo"), ChangePlayerPseudoInput{pseudo},
                  playerInfoAnswer(std::move(handler)));
}

void PlayerService::checkCredentialsWithMail(const std::optional<QString>& mail,
                                             const std::optional<QString>& pseudo, BoolHandler handler) {
    m_server.send(APIService::player, QStringLiteral("checkCredentials"), CheckCredentialsInput{mail, pseudo},
                  AnswerAdapters::boolCompletion(kResult, std::move(handler)));
}

void PlayerService::setCredentialsWithMail(const std::optional<QString>& mail,
                                           const std::optional<QString>& pseudo,
                                           const std::optional<QString>& password,
                                           PlayerInfoHandler handler) {
    // Three optional strings in a row are matched by position only: e-mail, nickname, password.
    // Keep this order in step with the fields of the record.
    m_server.send(APIService::player, QStringLiteral("setCredentials"),
                  SetCredentialsInput{mail, pseudo, password}, playerInfoAnswer(std::move(handler)));
}

void PlayerService::linkToFacebookWithFacebookID(const QString& facebookID, const QString& token,
                                                 const std::optional<QString>& submitNickname,
                                                 PlayerInfoHandler handler) {
    m_server.send(APIService::player, QStringLiteral("linkToFacebook"),
                  LinkToFacebookInput{facebookID, token, submitNickname},
                  playerInfoAnswer(std::move(handler)));
}

void PlayerService::linkToApple(const QString& appleID, const std::optional<QString>& email,
                                const std::optional<QString>& firstName,
                                const std::optional<QString>& lastName,
                                const std::optional<QString>& submitNickname, PlayerInfoHandler handler) {
    // All five values are strings or optional strings, so the order here must follow the record,
    // with the first name before the last name.
    m_server.send(APIService::player, QStringLiteral("linkToApple"),
                  LinkToAppleInput{appleID, email, firstName, lastName, submitNickname},
                  playerInfoAnswer(std::move(handler)));
}

void PlayerService::checkEmailsWithEmails(const QStringList& emails, PlayersLightHandler handler) {
    // The addresses are wrapped in an object before they are enciphered: two addresses a and b
    // become {"emails":["a","b"]}. An empty list still gives {"emails":[]} and is sent like any
    // other.
    const QJsonObject list{{QStringLiteral("emails"), QJsonArray::fromStringList(emails)}};
    // The cipher works on text, so the compact JSON bytes, which Qt writes as UTF-8, are first
    // turned back into a string.
    const std::optional<QString> cipher =
        encipher(QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
    // The request below dereferences the cipher, so a failure has to leave here.
    if (!cipher) {
        failLocally(std::move(handler), std::optional<QList<QVPlayerLightPtr>>(), localError(10101));
        return;
    }
    m_server.send(APIService::player, QStringLiteral("checkEmails"), CheckEmailsInput{*cipher},
                  [handler = std::move(handler)](const Answer& answer, const ErrorPtr& error) {
                      if (!handler)
                          return;
                      // The reader below needs a real answer to dereference, so a failed request
                      // passes on its error and leaves first.
                      if (!answer) {
                          handler(std::nullopt, error);
                          return;
                      }
                      // The reader gets the whole answer object, not the value of one key. Entries
                      // of the resulting list can be null, so callers must test each one before
                      // using it.
                      handler(QVHelper::deserializePlayers(*answer, &QVPlayerLight::playerWithDictionary),
                              ErrorPtr());
                  });
}

void PlayerService::setApplicationStatsWithData(const QString& data, BoolHandler handler) {
    // The data goes out as one string just as the caller built it; nothing here looks at its
    // contents.
    m_server.send(APIService::player, QStringLiteral("setApplicationStats"), SetApplicationStatsInput{data},
                  AnswerAdapters::boolCompletion(kResult, std::move(handler)));
}

void PlayerService::setPlayerAnalyticsWithKey(const QString& key, const QMap<QString, QString>& parameters,
                                              BoolHandler handler) {
    // The record holds its own copy of the parameters and converts them to an object only when
    // toJson runs.
    m_server.send(APIService::player, QStringLiteral("setPlayerAnalytics"),
                  SetPlayerAnalyticsInput{key, parameters},
                  AnswerAdapters::boolCompletion(kResult, std::move(handler)));
}

} // namespace qv
