/*
 * Filters incoming game events and passes them to the handler one at a time. eventsReceived drops
 * events of another game, another table or an older step, then either runs an event at once
 * through processEvent or appends it to the queue. Each timer tick calls logic, which takes one
 * queued event if m_shouldProcessEvents is true. That flag is the gate: logic closes it before a
 * dispatch, and a branch of processEvent or the handler has to open it again, or the queue stands
 * still. Queued events move only once start has armed the timer and the gate has been opened.
 */
#include "game/GameEventPump.h"

#include "model/BridgeHelper.h"
#include "platform/QVLog.h"

namespace qv {

namespace {
const QString kType = QStringLiteral("TYPE");

// Leading integer as the server's numbers are read: optional blanks and sign, digits; 0 without.
qint64 integerValue(QStringView text) {
    text = text.trimmed();
    qsizetype end = 0;
    if (end < text.size() && (text.at(end) == u'-' || text.at(end) == u'+'))
        ++end;
    while (end < text.size() && text.at(end).isDigit())
        ++end;
    bool ok = false;
    // No digits, a bare sign or a number too large for 64 bits makes the conversion fail and gives
    // 0; " -12abc" gives -12.
    const qint64 value = text.left(end).toLongLong(&ok);
    return ok ? value : 0;
}

// An index past the end gives -1; a negative index is not checked, so callers pass fixed
// positions.
qint64 seatAt(const QString& text, qsizetype index) {
    return index < text.size() ? BridgeHelper::playerForLetter(text.at(index)) : -1;
}
} // namespace

GameEventPump::GameEventPump(Setup setup, GameEventHandler* handler, QObject* parent)
    : QObject(parent)
    , m_setup(std::move(setup))
    , m_handler(handler) {
    // The seat is looked up once, here; without a table it stays -1.
    if (m_setup.table)
        m_playerOnTable = m_setup.table->playerForPlayerID(m_setup.playerID);
    m_timer.setInterval(kDefaultIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &GameEventPump::logic);
}

void GameEventPump::start() {
    m_timer.start();
}

void GameEventPump::stop() {
    m_timer.stop();
}

void GameEventPump::setProcessEvent(bool process) {
    // A viewer's flag changes only through forceProcessEvent, so once forced open it also stays
    // open through the close in logic.
    if (!m_setup.isViewer)
        m_shouldProcessEvents = process;
}

void GameEventPump::gameStarted() {
    QVLog::info(QStringLiteral("gameStarted"));
    // Marks the deal first, so that a later BEGIN_GAME takes the branch for a game already under
    // way.
    if (m_setup.deal)
        m_setup.deal->setStarted(true);
    setProcessEvent(true);
}

void GameEventPump::eventsReceived(const QVEventPtr& event) {
    if (!event)
        return;
    QVLog::info(QStringLiteral("*******         GAME VIEW received %1 self:%2")
                    .arg(event->description())
                    .arg(quintptr(this), 0, 16));
    // The expected ID is wrapped in an optional so that an event without a game ID differs even
    // from an empty one.
    if (event->gameID() != std::optional<QString>(m_setup.gameID) || event->tableID() != m_setup.tableID) {
        QVLog::info(QStringLiteral("SKIPPED EVENT ON THIS TABLE"));
        return;
    }
    if (event->fields().size() < 2)
        return;
    const qint64 step = event->step();
    if (m_setup.deal) {
        // Equal steps pass, since several events may share one: with the deal at 7, step 6 is
        // dropped while 7 and 8 go on. The step is stored at reception, so it can run ahead of the
        // events still waiting in the queue.
        if (step < m_setup.deal->step()) {
            QVLog::info(QStringLiteral("WARNING: IGNORING A STEP!!"));
            return;
        }
        m_setup.deal->setStep(step);
    }
    const QVEventField& typeField = *event->fields().at(1);
    static const QStringList kImmediate{QStringLiteral("CHANGE_PLAYER_STATUS_2"),
                                        QStringLiteral("GAME_LEAVE"), QStringLiteral("GAME_CLAIM"),
                                        QStringLiteral("ADVICE")};
    // These types run even while the gate is closed and so can overtake events queued before them.
    if (typeField.name() == kType && typeField.value() && kImmediate.contains(*typeField.value())) {
        processEvent(event);
        return;
    }
    m_eventQueue.append(event);
}

void GameEventPump::logic() {
    if (m_eventQueue.isEmpty() || !m_shouldProcessEvents)
        return;
    // Closing has to come before the dispatch: done afterwards, it would undo the opening made by
    // a branch or by a handler that finishes at once.
    setProcessEvent(false);
    // Taken off first: a handler may receive events (a nested loop of a popup) while it runs.
    const QVEventPtr event = m_eventQueue.takeFirst();
    processEvent(event);
}

void GameEventPump::processEvent(const QVEventPtr& event) {
    if (!event || event->fields().size() < 2)
        return;
    const QVEventField& field = *event->fields().at(1);
    const QString type = field.value().value_or(QString());
    const std::optional<QString>& data = field.data();
    const QString payload = data.value_or(QString());
    const bool namedType = field.name() == kType;

    // Payloads too short for the seat letter a type reads carry nothing to act on.
    auto tooShort = [this, &type](qsizetype needed, const QString& text) {
        // True means the event was skipped, and the gate is then already open again, so the caller
        // has nothing left to do.
        if (text.size() >= needed)
            return false;
        QVLog::warning(QStringLiteral("Game event %1 without its seat: skipped").arg(type));
        setProcessEvent(true);
        return true;
    };

    if (namedType && type == u"CHANGE_PLAYER_STATUS_2") {
        const QStringList parts = payload.split(u';');
        // "12;3" reaches the handler as player 12 and state 3; any other number of parts calls
        // nothing, yet the gate still opens.
        if (parts.size() == 2)
            m_handler->playerID(integerValue(parts.at(0)), qint32(integerValue(parts.at(1))));
        setProcessEvent(true);
    } else if (namedType && type == u"GAME_LEAVE") {
        m_handler->playerLeftGame(integerValue(payload));
    } else if (type == u"GAME_SPREAD_RESULT") {
        m_handler->spreadAcceptedByPlayer(seatAt(payload, 0));
    } else if (type == u"ADVICE") {
        if (data)
            m_handler->receivedAdvice(*data);
    } else if (type == u"GAME_CLAIM") {
        // The first character is the seat and the rest the trick count, so "S9" claims 9 for seat
        // S. A payload under two characters gives seat -1 and count 0.
        const qint64 claimer = payload.size() >= 2 ? seatAt(payload, 0) : -1;
        m_handler->gameClaimedByPlayer(claimer, integerValue(QStringView(payload).mid(1)));
    } else if (type == u"BEGIN_GAME") {
        QVLog::info(QStringLiteral("BEGIN_GAME"));
        const DealPtr& deal = m_setup.deal;
        if (deal && deal->started()) {
            // For a game already started, the gate opens only if the user cannot play now; on his
            // turn it stays as logic left it.
            if (!deal->userCanPlay(m_setup.table, deal->currentPlayer(), m_setup.playerID,
                                   m_setup.isMultiplayer))
                setProcessEvent(true);
        } else if (!data) {
            gameStarted();
        } else if (!tooShort(1, payload)) {
            // The gate opens before the handler is called, so whatever the handler then does to it
            // stands.
            gameStarted();
            m_handler->setCurrentPlayer(seatAt(payload, 0));
        }
    } else if (type == u"GAME_ENGINE_ERROR") {
        m_handler->gameEngineError();
    } else if (type == u"CURRENT_PLAYER") {
        if (!tooShort(1, payload))
            m_handler->setCurrentPlayer(seatAt(payload, 0));
    } else if (type == u"BID_PLAYED") {
        if (tooShort(3, payload))
            return;
        // The seat letter is the third character of the payload, for bids and cards alike.
        if (seatAt(payload, 2) == m_playerOnTable)
            setProcessEvent(true); // the echo of the user's own bid, already on the table
        else
            m_handler->bidPlayed(QVBid::fromServerBid(payload));
    } else if (type == u"CARD_PLAYED") {
        if (tooShort(3, payload))
            return;
        // Wider than the test for bids, because the user may also play his partner's cards.
        if (playerIsUser(seatAt(payload, 2)))
            setProcessEvent(true); // the echo of a card the user already played
        else
            m_handler->cardPlayed(Card::fromServerString(payload));
    } else if (type == u"END_BIDS") {
        // A missing payload and "PA" both give the contract built on a pass; other text is parsed.
        if (!data || payload == u"PA")
            m_handler->contractSet(Contract(QVBid::kPass, QVBid::kSpecialColor, 0, -1));
        else
            m_handler->contractSet(Contract::fromWebContract(payload));
    } else if (type == u"END_TRICK") {
        if (!tooShort(1, payload))
            m_handler->endTrick(seatAt(payload, 0));
    } else if (type == u"END_GAME") {
        m_handler->endGame(integerValue(payload));
    } else if (type == u"END_TOURNAMENT") {
        m_handler->tournamentFinished();
    } else if (type == u"GAME_SPREAD") {
        if (!tooShort(1, payload))
            m_handler->spreadClaimedByPlayer(seatAt(payload, 0));
    } else {
        // Unknown types have to open the gate, or one of them would block the queue behind it.
        setProcessEvent(true);
    }
}

bool GameEventPump::playerIsUser(qint64 seat) const {
    const DealPtr& deal = m_setup.deal;
    // Without a deal no side declares, so just the user's own seat counts.
    return playerIsUser(seat, m_playerOnTable, deal ? deal->declarant() : -1, deal ? deal->deadPlayer() : -1,
                        m_setup.isMultiplayer);
}

bool GameEventPump::playerIsUser(qint64 seat, qint64 user, qint64 declarer, qint64 dummy,
                                 bool isMultiplayer) {
    // Rejects the -1 of an unreadable seat, which would otherwise match a user who is -1 as well.
    if (seat < 0 || seat > 3)
        return false;
    const qint64 partner = Table::partnerForPlayer(user);
    if (seat != user && seat != partner)
        return false;
    const bool sideDeclares = declarer != -1 && (declarer == user || declarer == partner);
    // Alone at the table, the user plays both hands when his side declares: as seat 2 with partner
    // 0 and declarer 0, seats 0 and 2 are both his.
    if (!isMultiplayer)
        return seat == user || sideDeclares;
    // Between several players, the declarer plays both hands and the dummy plays neither, not even
    // his own.
    if (sideDeclares)
        return dummy != user;
    return seat == user;
}

} // namespace qv
