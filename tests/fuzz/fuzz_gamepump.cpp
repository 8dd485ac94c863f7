/*
 * Drives a game event pump with events made from the input's lines, while a minimal table changes
 * the deal as the pump hands them over. Each line is wrapped in JSON by gameEvent(), read by
 * QVEvent and given to the pump, whose logic() is then called a limited number of times and calls
 * the handler back. The pump and the handler share one deal, so an event acts on what the earlier
 * lines left. Deal, table, handler and pump are rebuilt for each input.
 */
#include "FuzzInput.h"
#include "game/GameEventPump.h"
#include "model/Deal.h"
#include "model/Table.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

namespace {

const QString kGameID = QStringLiteral("g");
constexpr qint64 kTableID = 5;
constexpr qint64 kUserID = 77;

// Applies what the pump hands over to the deal as the card table does, the card only when the hand
// holds it (the table looks for its view first), and restarts the pump at once.
class DealTable : public qv::GameEventHandler {
public:
    // Set after construction, because the pump's constructor needs the handler first; done()
    // dereferences it, so no restarting callback may come before that.
    qv::GameEventPump* pump = nullptr;
    qv::DealPtr deal;

    void done() { pump->setProcessEvent(true); }
    void playerID(qint64, qint32) override {}
    void playerLeftGame(qint64) override { done(); }
    void spreadAcceptedByPlayer(qint64) override { done(); }
    void receivedAdvice(const QString&) override {}
    void gameClaimedByPlayer(qint64 seat, qint64 tricks) override {
        deal->setClaimed(true);
        deal->setPlayerThatClaimed(seat);
        deal->setNumClaimedTrick(tricks);
        done();
    }
    void setCurrentPlayer(qint64 seat) override {
        deal->setCurrentPlayer(seat);
        done();
    }
    void gameEngineError() override { done(); }
    void bidPlayed(const qv::QVBidPtr& bid) override {
        if (bid)
            deal->bidPlayedWithValue(bid->value(), bid->color(), bid->player(), bid->isAlert());
        done();
    }
    void cardPlayed(const qv::CardPtr& card) override {
        // The seat is checked before it selects a hand, and the hand before it is asked for the
        // card.
        if (card && card->player() >= 0 && card->player() <= 3) {
            const qv::HandPtr hand = deal->playerCards(card->player());
            if (hand && hand->hasCardWithValue(card->value(), card->color()))
                deal->cardPlayedWithValue(card->value(), card->color(), card->player());
        }
        done();
    }
    void contractSet(const qv::Contract& contract) override {
        deal->setContract(contract);
        deal->setDeclarant(contract.declarant());
        done();
    }
    void endTrick(qint64 winner) override {
        deal->setCurrentPlayer(winner);
        done();
    }
    void endGame(qint64) override { done(); }
    void tournamentFinished() override {}
    void spreadClaimedByPlayer(qint64) override { done(); }
};

// The step is used twice, as the data of CATEGORY and as the timestamp, so both rise by one per
// line. The line "END_TRICK N" gives a TYPE field with the value END_TRICK and the data N.
QJsonObject gameEvent(qint64 step, const QString& type, const QString& payload) {
    const QJsonArray fields{
        QJsonObject{{QStringLiteral("name"), QStringLiteral("CATEGORY")},
                    {QStringLiteral("value"), QStringLiteral("GAME")},
                    {QStringLiteral("data"), QString::number(step)}},
        QJsonObject{{QStringLiteral("name"), QStringLiteral("TYPE")},
                    {QStringLiteral("value"), type},
                    {QStringLiteral("data"), payload}},
        QJsonObject{{QStringLiteral("name"), QStringLiteral("TABLE_ID")},
                    {QStringLiteral("value"), QString::number(kTableID)}},
        QJsonObject{{QStringLiteral("name"), QStringLiteral("GAME_ID")}, {QStringLiteral("value"), kGameID}},
    };
    return QJsonObject{{QStringLiteral("receiverID"), kUserID},
                       {QStringLiteral("senderID"), -1},
                       {QStringLiteral("timestamp"), step},
                       {QStringLiteral("fields"), fields}};
}

} // namespace

// A game's events as the table receives them, one per line "TYPE payload", with this table's game and
// table, into the pump and on to a dealt deal; the reading of the event itself has its own target.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv::fuzz::ensureApplication();
    DealTable handler;
    // A full deal: the four hands hold 13 cards each and no card twice, so a card can be found in
    // one hand until it is played.
    handler.deal = qv::Deal::fromLin(
        QStringLiteral("1SAKQJHAKQDAKQCAKQ,ST98HJT9DJT9CJT92,S765H8765D876C876,S432H432D5432C543"));
    if (!handler.deal)
        return 0;
    auto table = std::make_shared<qv::Table>(kTableID);
    // Seat 2 gets the id that the table and the pump also know as the user's.
    table->getPlayer(2)->setPlayerID(kUserID);
    table->setMyPlayerID(kUserID);
    qv::GameEventPump pump({kGameID, kTableID, handler.deal, table, kUserID, false, false}, &handler);
    handler.pump = &pump;
    // Raised by hand for the first event; after that the handler's done() raises it.
    pump.setProcessEvent(true);

    qint64 step = 0;
    const QStringList lines = qv::fuzz::text(data, size).split(u'\n');
    for (const QString& line : lines) {
        const qsizetype blank = line.indexOf(u' ');
        // The first blank alone splits: "A b c" gives type "A" and payload "b c". A line without a
        // blank is all type, with an empty payload.
        const QString type = blank < 0 ? line : line.left(blank);
        const QString payload = blank < 0 ? QString() : line.mid(blank + 1);
        pump.eventsReceived(qv::QVEvent::fromDictionary(gameEvent(++step, type, payload)));
        // At most eight steps per line, so a queue that does not empty cannot hang the run; what
        // remains waits for the next line's steps.
        for (int tick = 0; tick < 8 && !pump.eventQueue().isEmpty(); ++tick)
            pump.logic();
    }
    return 0;
}
