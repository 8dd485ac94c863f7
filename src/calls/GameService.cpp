/*
 * Turns each table, bid explanation, claim, viewing and replay call into one request to the "game"
 * service. The method packs its arguments into an input record whose toJson names the keys the
 * server reads, and CoreServer::send carries it. The answer then goes through a reader chosen by
 * its shape: a yes or no under a key, a record at the root, a record under a key, or a text.
 * Handlers are moved into the callbacks and none captures this, so a GameService made for a single
 * call may be destroyed before the answer comes.
 */
#include "calls/GameService.h"

#include "model/EnvInfo.h"

namespace qv {

namespace {

// Yes or no answers come under one of two keys, depending on the call: startGame and claim use
// "result", the other boolean calls use "status". Reading the wrong one gives false with no error,
// which looks like a refusal by the server.
const QString kStatus = QStringLiteral("status");
const QString kResult = QStringLiteral("result");

// ---- Request records ----

struct StartGameInput {
    // These records are filled by position in braces, so the order of the fields matters as much
    // as their names. Adding or moving a field means changing the matching call below.
    QString gameIDstr;
    qint64 conventionProfil;
    QString conventionValue;
    qint64 cardsConventionProfil;
    QString cardsConventionValue;
    QJsonObject toJson() const {
        return JsonRecord()
            .set("gameIDstr", gameIDstr)
            .set("conventionProfil", conventionProfil)
            .set("conventionValue", conventionValue)
            .set("cardsConventionProfil", cardsConventionProfil)
            .set("cardsConventionValue", cardsConventionValue)
            .toJson();
    }
};

// The game id comes first here, whereas playBid takes the bid first. Both are texts, so the
// compiler would not notice a swap.
struct PlayBidInput {
    QString gameIDstr;
    QString bid;
    qint64 step;
    QJsonObject toJson() const {
        return JsonRecord().set("gameIDstr", gameIDstr).set("bid", bid).set("step", step).toJson();
    }
};

struct PlayCardInput {
    QString gameIDstr;
    QString card;
    QJsonObject toJson() const { return JsonRecord().set("gameIDstr", gameIDstr).set("card", card).toJson(); }
};

struct LeaveGameInput {
    QString gameIDstr;
    QJsonObject toJson() const { return JsonRecord().set("gameIDstr", gameIDstr).toJson(); }
};

struct GetPlayBidInformationInput {
    QString gameIDstr;
    QString bids;
    QJsonObject toJson() const { return JsonRecord().set("gameIDstr", gameIDstr).set("bids", bids).toJson(); }
};

// Names the deal, the player and the tournament category instead of a running game, since the
// auction explained here belongs to a finished deal. Both languages are optional, and language()
// below decides whether they hold a value.
struct GetBidInformationInput {
    QString bids;
    QString dealIDstr;
    qint64 playerID;
    qint64 tournamentCategory;
    std::optional<QString> lang;
    std::optional<QString> displayLang;
    QJsonObject toJson() const {
        return JsonRecord()
            .set("bids", bids)
            .set("dealIDstr", dealIDstr)
            .set("playerID", playerID)
            .set("tournamentCategory", tournamentCategory)
            .set("lang", lang)
            .set("displayLang", displayLang)
            .toJson();
    }
};

struct SetClaimSpreadResponseInput {
    QString gameIDstr;
    bool response;
    QJsonObject toJson() const {
        return JsonRecord().set("gameIDstr", gameIDstr).set("response", response).toJson();
    }
};

// numTricks and step are both plain integers side by side; claimWithNumTricks receives them with
// the game id in between, so the order has to be rearranged at the call.
struct ClaimInput {
    QString gameIDstr;
    qint64 numTricks;
    qint64 step;
    QJsonObject toJson() const {
        return JsonRecord()
            .set("gameIDstr", gameIDstr)
            .set("numTricks", numTricks)
            .set("step", step)
            .toJson();
    }
};

struct ViewGameInput {
    qint64 categoryID;
    QString gameIDstr;
    QJsonObject toJson() const {
        return JsonRecord().set("categoryID", categoryID).set("gameIDstr", gameIDstr).toJson();
    }
};

// With no game id to send, the deal, category, score, contract and lead together describe the game
// wanted.
struct ViewGameForDealScoreAndContractInput {
    QString dealIDstr;
    qint64 categoryID;
    qint64 score;
    QString contract;
    QString lead;
    QJsonObject toJson() const {
        return JsonRecord()
            .set("dealIDstr", dealIDstr)
            .set("categoryID", categoryID)
            .set("score", score)
            .set("contract", contract)
            .set("lead", lead)
            .toJson();
    }
};

// Carries the same four convention keys as StartGameInput, but starts from a deal rather than an
// existing game, and adds skipBids.
struct ReplayInput {
    QString dealIDstr;
    qint64 categoryID;
    qint64 conventionProfil;
    QString conventionValue;
    qint64 cardsConventionProfil;
    QString cardsConventionValue;
    bool skipBids;
    QJsonObject toJson() const {
        return JsonRecord()
            .set("dealIDstr", dealIDstr)
            .set("categoryID", categoryID)
            .set("conventionProfil", conventionProfil)
            .set("conventionValue", conventionValue)
            .set("cardsConventionProfil", cardsConventionProfil)
            .set("cardsConventionValue", cardsConventionValue)
            .set("skipBids", skipBids)
            .toJson();
    }
};

struct ResetGameInput {
    QString gameIDstr;
    // The server expects this table whatever table the game belongs to.
    qint64 tableID = 2;
    // tableID has a default value, so ResetGameInput{gameID} is enough to fill the record and the
    // caller never supplies a table.
    QJsonObject toJson() const {
        return JsonRecord().set("gameIDstr", gameIDstr).set("tableID", tableID).toJson();
    }
};

// Languages only when the environment has one.
std::optional<QString> language(const QString& text) {
    // An empty text becomes nullopt, so the request record gets no value instead of an empty
    // language; "fr" stays "fr". The explicit optional is needed because nullopt and a plain
    // QString share no type for the conditional.
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// ---- Answer readers ----

Completion regletteAnswer(GameService::RegletteHandler handler) {
    // Serves both getRegletteWithBids overloads, whose answers have the same shape: the fields of
    // RegletteInfo lie at the root of the answer, so no key is given. An empty handler is tested
    // first because calling an empty std::function throws.
    return [handler = std::move(handler)](const Answer& answer, const ErrorPtr& error) {
        if (handler)
            CoreServer::handleDecodableRootResponse<RegletteInfo>(answer, error, handler);
    };
}

// Serves both ways of viewing a game. Unlike the reglette, the record sits under its own key,
// "gameView", and not at the root.
Completion gameViewAnswer(GameService::GameViewHandler handler) {
    return [handler = std::move(handler)](const Answer& answer, const ErrorPtr& error) {
        if (handler)
            CoreServer::handleDecodableResponse<GameView>(answer, error, QStringLiteral("gameView"), handler);
    };
}

} // namespace

void GameService::startGameWithGameID(const QString& gameID, qint64 conventionProfile,
                                      const QString& conventionValue, qint64 cardsConventionProfile,
                                      const QString& cardsConventionValue, BoolHandler handler) {
    // The first number and text describe the bidding conventions, the second pair those of the
    // cards. Exchanging the pairs would compile and start the game with the wrong settings.
    m_server.send(APIService::game, QStringLiteral("startGame"),
                  StartGameInput{gameID, conventionProfile, conventionValue, cardsConventionProfile,
                                 cardsConventionValue},
                  AnswerAdapters::boolCompletion(kResult, std::move(handler)));
}

void GameService::playBid(const QString& bid, const QString& gameID, qint64 step, BoolHandler handler) {
    m_server.send(APIService::game, QStringLiteral("playBid"), PlayBidInput{gameID, bid, step},
                  AnswerAdapters::boolCompletion(kStatus, std::move(handler)));
}

void GameService::playCard(const QString& card, const QString& gameID, BoolHandler handler) {
    m_server.send(APIService::game, QStringLiteral("playCard"), PlayCardInput{gameID, card},
                  AnswerAdapters::boolCompletion(kStatus, std::move(handler)));
}

void GameService::leaveGame(const QString& gameID, BoolHandler handler) {
    m_server.send(APIService::game, QStringLiteral("leaveGame"), LeaveGameInput{gameID},
                  AnswerAdapters::boolCompletion(kStatus, std::move(handler)));
}

void GameService::getRegletteWithBids(const QString& bids, const QString& gameID, RegletteHandler handler) {
    // The two overloads differ in what their second text means, a game id here and a deal id in
    // the longer one. Only the number of arguments selects between them, so a deal id passed with
    // three arguments would be sent as a game id.
    m_server.send(APIService::game, QStringLiteral("getPlayBidInformation"),
                  GetPlayBidInformationInput{gameID, bids}, regletteAnswer(std::move(handler)));
}

void GameService::getRegletteWithBids(const QString& bids, const QString& dealID, qint64 playerID,
                                      qint64 tournamentCategory, RegletteHandler handler) {
    // The languages are read at each call, so a change of language applies from the next request
    // on. The preferred one goes as "lang" and the current one as "displayLang".
    const GetBidInformationInput input{bids,
                                       dealID,
                                       playerID,
                                       tournamentCategory,
                                       language(EnvInfo::getPreferedLanguage()),
                                       language(EnvInfo::getCurrentLanguage())};
    m_server.send(APIService::game, QStringLiteral("getBidInformation"), input,
                  regletteAnswer(std::move(handler)));
}

void GameService::setClaimSpreadResponse(bool response, const QString& gameID, BoolHandler handler) {
    m_server.send(APIService::game, QStringLiteral("setClaimSpreadResponse"),
                  SetClaimSpreadResponseInput{gameID, response},
                  AnswerAdapters::boolCompletion(kStatus, std::move(handler)));
}

void GameService::claimWithNumTricks(qint64 numTricks, const QString& gameID, qint64 step,
                                     BoolHandler handler) {
    // The boolean is read from "result", unlike the answer to setClaimSpreadResponse just above,
    // which is read from "status".
    m_server.send(APIService::game, QStringLiteral("claim"), ClaimInput{gameID, numTricks, step},
                  AnswerAdapters::boolCompletion(kResult, std::move(handler)));
}

void GameService::viewGameWithCategoryID(qint64 categoryID, const QString& gameID, GameViewHandler handler) {
    m_server.send(APIService::game, QStringLiteral("viewGame"), ViewGameInput{categoryID, gameID},
                  gameViewAnswer(std::move(handler)));
}

void GameService::viewGameWithDealID(const QString& dealID, qint64 categoryID, qint64 score,
                                     const QString& contract, const QString& lead, GameViewHandler handler) {
    // The braces must keep the record's order: dealID, contract and lead are all texts, and
    // categoryID and score are both integers, so a mix-up would compile and ask for another game.
    m_server.send(APIService::game, QStringLiteral("viewGameForDealScoreAndContract"),
                  ViewGameForDealScoreAndContractInput{dealID, categoryID, score, contract, lead},
                  gameViewAnswer(std::move(handler)));
}

void GameService::replayWithDealID(const QString& dealID, qint64 categoryID, qint64 conventionProfile,
                                   const QString& conventionValue, qint64 cardsConventionProfile,
                                   const QString& cardsConventionValue, bool skipBids,
                                   TableTournamentHandler handler) {
    const ReplayInput input{
        dealID,  categoryID, conventionProfile, conventionValue, cardsConventionProfile, cardsConventionValue,
        skipBids};
    // The answer is not a yes or no but the table to play at: the object under "tableTournament"
    // is built by TableTournament::tableWithDictionary, which is passed as a function for
    // handleModelResponse to use.
    m_server.send(APIService::game, QStringLiteral("replay"), input,
                  [handler = std::move(handler)](const Answer& answer, const ErrorPtr& error) {
                      if (handler)
                          CoreServer::handleModelResponse(answer, error, QStringLiteral("tableTournament"),
                                                          &TableTournament::tableWithDictionary, handler);
                  });
}

void GameService::resetGameWithGameID(const QString& gameID, CreateChallengeHandler handler) {
    // Reads the answer under CoreServer's default model key rather than a key named here, and
    // builds the result with CreateChallengeResult::fromDictionary.
    m_server.send(APIService::game, QStringLiteral("resetGame"), ResetGameInput{gameID},
                  [handler = std::move(handler)](const Answer& answer, const ErrorPtr& error) {
                      if (handler)
                          CoreServer::handleModelResponse(answer, error,
                                                          CoreServer::handleModelResponseDefaultKey,
                                                          &CreateChallengeResult::fromDictionary, handler);
                  });
}

void GameService::getUlvaneAdvice(TextHandler handler) {
    // There is nothing to send, so the request is made from the service and the call name alone,
    // without an input record. The answer is read as text from "result", the same key that
    // startGame and claim read as a boolean.
    m_server.send(ApiRequest::make(APIService::game, QStringLiteral("getUlvaneAdvice")),
                  [handler = std::move(handler)](const Answer& answer, const ErrorPtr& error) {
                      if (handler)
                          CoreServer::handleStringResponse(answer, error, kResult, handler);
                  });
}

} // namespace qv
