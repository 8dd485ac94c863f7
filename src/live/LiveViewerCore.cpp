/*
 * Keeps one shown table of a match in step with its game events. Events reach it as notifications
 * and as the answer to a load; both are stored in sorted queues per table, and replaying a range
 * of a queue into a fresh game state yields the board at that step. While live, a timer applies
 * the steps above the current step id; otherwise the board rests on a chosen step until a deal
 * jump or a navigation button picks another. The queues, the shown state and the current step id
 * sit together in m_coreData, and replays also write to the shared table object. Start must run
 * before anything can be shown, since it sets the observer; stop clears it and cancels a load
 * under way.
 */
#include "live/LiveViewerCore.h"

#include "calls/LiveService.h"
#include "events/EventNotifications.h"
#include "events/QVEvent.h"
#include "events/QVEventField.h"
#include "live/LiveBoardRules.h"
#include "platform/Localization.h"
#include "platform/MainQueue.h"
#include "platform/QVLog.h"
#include "records/LiveReading.h"
#include "session/ConnectionWatch.h"
#include "session/QVCore.h"
#include "session/SessionWatching.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QPointer>

namespace qv {

namespace {

// Shared by processEvent and firstDealIndex, which must agree on what opens a deal.
const QString kDeal = QStringLiteral("DEAL");

// Decides which events processEvent keeps as the state's last step. DEAL, BIDS, SCORE, IMP and
// CHATROOM are not among them: they move the current step id but leave lastStepEvent as it was.
bool isStepType(const QString& type) {
    static const QStringList kTypes{"CLAIM", "TRICK", "CONTRACT", "REFEREEING", "BID", "CARD"};
    return kTypes.contains(type);
}

// A bid as a step value carries it: the server bid text and an optional alert explanation.
QVBidPtr bidFromValue(const QJsonObject& value) {
    // A value without bid text gives a null bid, which the callers skip, so a malformed element
    // never enters an auction.
    const std::optional<QString> text = live::text(value, "bid");
    if (!text)
        return nullptr;
    QVBidPtr bid = QVBid::fromServerBid(*text);
    // The comment is set only when present, so a bid without one keeps the alert comment it was
    // created with.
    if (const std::optional<QString> comment = live::text(value, "comment"))
        bid->setAlertComment(comment);
    return bid;
}

// Seats run 0 to 3 from North clockwise, so 2 gives the localized "South"; a seat outside that
// range, such as -1, gives "?" instead of reading past the array.
QString seatName(qint64 seat) {
    static const char* kSeats[] = {"North", "East", "South", "West"};
    return seat >= 0 && seat < 4 ? L(QString::fromLatin1(kSeats[seat])) : QStringLiteral("?");
}

// Absent ids equal only absent ids.
bool sameID(const std::optional<QString>& a, const std::optional<QString>& b) {
    // Two tables that both lack an id therefore count as the same one, and neither is picked as
    // the "other" table of its twin.
    return a == b;
}

} // namespace

LiveViewerCore::LiveViewerCore(CoreServer& server, QObject* parent)
    : QObject(parent)
    , m_server(server) {
    // The live timer repeats every 250 ms and is started by setLive alone; the constructor only
    // wires it up.
    m_timer.setInterval(250);
    connect(&m_timer, &QTimer::timeout, this, &LiveViewerCore::liveTick);
    m_loadTimer.setSingleShot(true);
    // The table id is read when the timer fires, not when it is started, so a table set in between
    // is the one loaded. The -1 asks for no particular deal.
    connect(&m_loadTimer, &QTimer::timeout, this, [this] { loadTableEvents(tableID(), -1); });
}

LiveViewerCore::~LiveViewerCore() {
    // The registered handlers capture this object, so they must be gone before it is.
    NotificationCenter::defaultCenter().removeObserver(this);
}

QString LiveViewerCore::tableID() const {
    // Without a table, or with a table that has no id, the result is an empty string, and
    // tableQueue then asks for the queue under that empty id.
    return m_table ? m_table->tableID().value_or(QString()) : QString();
}

EventQueue& LiveViewerCore::tableQueue() {
    return *m_coreData.queueForTable(tableID());
}

QVTVStatus LiveViewerCore::tableStatus() const {
    // No table reads as waiting, which gives the navigation buttons their default state and makes
    // firstDisplay take its last branch.
    return m_table ? m_table->liveStatus() : QVTVStatus::waiting;
}

// ---- Appearance ----

void LiveViewerCore::start(LiveViewerObserver* observer) {
    m_observer = observer;
    m_watching = SessionWatching::hold();
    auto& center = NotificationCenter::defaultCenter();
    // Removing first makes a repeated start harmless: without it each event would be handled once
    // per registration.
    center.removeObserver(this);
    center.addObserver(kNotifQVTVEvent, this, [this](const Notification& n) { eventReceived(n); });
    center.addObserver(kNotifQVTVVideoIDChanged, this, [this](const Notification&) { updateVideoPlayer(); });
    // Read once the channel has finished its change, as the connection watch reads it.
    center.addObserver(kNotifSocketStateChanged, this, [this](const Notification&) {
        // Queued, so that the watch's state is read after the current notification has run its
        // course.
        QMetaObject::invokeMethod(this, &LiveViewerCore::connectionChanged, Qt::QueuedConnection);
    });
    // A loss noted in an earlier run is forgotten, as the load started below fetches everything
    // anyway.
    m_connectionLost = false;
    m_started = true;
    updateVideoPlayer();
    updateDealLabel();
    updateNavigationButtons();
    if (m_observer)
        m_observer->refreshPanel();
    m_loadTimer.start(m_loadDelayMs);
}

void LiveViewerCore::stop() {
    NotificationCenter::defaultCenter().removeObserver(this);
    m_started = false;
    m_loadTimer.stop();
    m_timer.stop();
    // Makes the answer to a load still under way stale: its callback compares serials and drops
    // it.
    ++m_loadSerial;
    // Must come before the observer is cleared, or the overlay flag would go down without the
    // observer being told to hide it.
    hideOverlay();
    // Without a session no call is made, but the subscription is forgotten all the same, so a
    // later start begins with none.
    if (m_server.hasSession() && m_subscribed)
        LiveService(m_server).unsubscribeLiveTable(*m_subscribed, {});
    m_subscribed.reset();
    m_observer = nullptr;
    m_watching.release();
}

void LiveViewerCore::connectionChanged() {
    if (!m_started)
        return;
    // However short the gap: a server started again at once is no loss to the watch.
    const ConnectionWatch& watch = QVCore::sharedCore().connectionWatch();
    // A loss is only noted here; the reload waits for a later change that finds the server
    // reached. Changes that are neither, such as a connection still being made, fall through the
    // next test and do nothing.
    if (watch.unreachable()) {
        m_connectionLost = true;
        return;
    }
    if (!m_connectionLost || !watch.reached())
        return;
    m_connectionLost = false;
    // A server started again knows neither the subscription nor the steps sent meanwhile. The deal
    // looked at is kept; live stays live.
    const QVTVDealPtr& deal = m_coreData.state()->deal;
    // The deal index is worked out before the call, which resets the state it is read from.
    // Looking at deal 7 passes 7; being live, or having no deal, passes -1, which makes an ongoing
    // table live again.
    loadTableEvents(tableID(), !m_isLive && deal ? deal->dealIndex() : -1);
}

void LiveViewerCore::hideOverlay() {
    // The flag pairs one hide with one show, so several paths may call this without hiding twice.
    if (!m_overlayShown)
        return;
    m_overlayShown = false;
    if (m_observer)
        m_observer->hideActivityOverlay();
}

// ---- Intake ----

void LiveViewerCore::eventReceived(const Notification& notification) {
    const QVariant value = notification.userInfo.value(QStringLiteral("event"));
    // Always a hop, so that events are handled one at a time in notification order; an event for an
    // engine that is gone is dropped with it.
    MainQueue::post(this, [this, value] {
        if (!value.canConvert<QVEventPtr>())
            return;
        const QVEventPtr event = value.value<QVEventPtr>();
        // The payload is the data of the first field, so an event without fields has to be turned
        // away before first() is called.
        if (!event || event->fields().isEmpty())
            return;
        const std::optional<QString>& data = event->fields().first()->data();
        if (!data)
            return;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(data->toUtf8(), &error);
        // A payload that does not parse is logged and dropped; one that parses but is not an
        // object is dropped silently.
        if (error.error != QJsonParseError::NoError) {
            QVLog::info(error.errorString());
            return;
        }
        if (!document.isObject())
            return;
        const QVTVGameEventPtr gameEvent = QVTVGameEvent::fromDictionary(document.object());
        QVLog::debug(QStringLiteral("received ") + gameEvent->description());
        // The queue is chosen by the event's own table id, not by the table shown, so both tables
        // of a match collect their steps.
        handleEvent(gameEvent, *m_coreData.queueForTable(gameEvent->tableId()));
    });
}

// Sorts an event by what it touches. Those of other tables are merely stored. For the shown table,
// STATUS and TABLE change the table itself, IMP and CHATROOM are applied at once even when not
// live, and the rest are game steps, stored here and drawn by liveTick.
void LiveViewerCore::handleEvent(const QVTVGameEventPtr& event, EventQueue& queue) {
    const QString& type = event->type();
    if (!m_table || !m_table->tableID() || *m_table->tableID() != event->tableId()) {
        addEvent(event, queue);
        sortQueue(queue);
        if (m_observer) {
            m_observer->updateOtherTable();
            // The panel is redrawn for the types that carry results; bids and cards of another
            // table reach the observer through updateOtherTable alone.
            if (type == QLatin1String("SCORE") || type == QLatin1String("IMP"))
                m_observer->refreshPanel();
        }
        return;
    }
    const std::optional<QJsonObject>& value = event->valueDictionary();

    if (type == QLatin1String("STATUS")) {
        if (!value)
            return;
        const std::optional<QString> text = live::text(*value, "liveStatus");
        const std::optional<QVTVStatus> status = text ? qvtvStatusFromRawValue(*text) : std::nullopt;
        // A status text that is absent or unknown leaves the table's status and the live mode
        // untouched.
        if (!status)
            return;
        m_table->setLiveStatus(*status);
        const bool ongoing = *status == QVTVStatus::ongoing;
        // Going live replaces the state object, so this has to precede the message below; set
        // earlier, the message would be lost with the old state.
        setLive(ongoing);
        m_coreData.state()->message =
            L(ongoing ? QStringLiteral("startingLive") : QStringLiteral("stoppingLive"));
        if (m_observer) {
            m_observer->showMessage(m_coreData.state()->message);
            if (ongoing)
                m_observer->setCardsVisible(true);
        }
        return;
    }
    if (type == QLatin1String("TABLE")) {
        // Copied before the table is replaced, as it is the value the new table is compared with.
        const std::optional<QString> videoId = m_table->videoId();
        if (value) {
            m_table = QVTVTable::fromDictionary(*value);
            if (m_observer) {
                m_observer->setTable(m_table);
                if (m_table->liveStatus() == QVTVStatus::ongoing)
                    m_observer->setCardsVisible(true);
            }
        }
        auto& center = NotificationCenter::defaultCenter();
        // The video notification goes out only for a changed id, so a table update does not
        // restart the player; the table notification below goes out either way.
        if (m_table->videoId() != videoId)
            center.post(kNotifQVTVVideoIDChanged);
        center.post(kNotifQVTVTableChanged);
        return;
    }
    if (type == QLatin1String("IMP") || type == QLatin1String("CHATROOM")) {
        processEvent(event, *m_coreData.state(), true);
        return;
    }

    // A game step.
    const bool replaced = addEvent(event, queue);
    sortQueue(queue);
    // A new step needs nothing more here: liveTick takes it if live. A replaced step matters now
    // only if it was already applied. With the current step at 40, a corrected step 37 rebuilds
    // steps 0 to 40, while a corrected step 42 waits its turn.
    if (!replaced || m_coreData.currentStepID() < event->Id())
        return;
    // The corrected step is part of what is shown: rebuild it.
    displayState(replayState(tableID(), 0, m_coreData.currentStepID()));
}

// Returns whether a stored step was replaced, which handleEvent uses to decide on a rebuild.
// CHATROOM events are never queued, so a replay does not meet them.
bool LiveViewerCore::addEvent(const QVTVGameEventPtr& event, EventQueue& queue) {
    if (event->type() == QLatin1String("CHATROOM"))
        return true;
    return queue.add(event);
}

void LiveViewerCore::sortQueue(EventQueue& queue) {
    // Needed after adding, because replayState finds its first step by binary search and others
    // take the last element as the newest.
    queue.sort();
}

// ---- Replay ----

void LiveViewerCore::processEvent(const QVTVGameEventPtr& event, GameState& state, bool display) {
    // Applies one event to the given state. With display off, board is null and the observer hears
    // nothing, which is how replays run through many steps silently; the table and the current
    // step id are changed in both cases. DEAL, BID, BIDS, CARD and CONTRACT clear the message even
    // if their content is unusable, so a claim or refereeing message stays up until one of them
    // arrives.
    LiveViewerObserver* board = display ? m_observer : nullptr;
    const QString& type = event->type();
    const std::optional<QJsonObject>& value = event->valueDictionary();
    const QVTVDealPtr& deal = state.deal;
    // The steps of a deal apply only to the deal of their index.
    const bool ofDeal = value && deal && event->dealIndex() && *event->dealIndex() == deal->dealIndex();

    if (type == kDeal) {
        state.message.reset();
        if (value) {
            state.deal = QVTVDeal::fromDictionary(*value);
            const QVTVDealPtr& fresh = state.deal;
            if (m_table) {
                // Updates the table's team in place, so whoever holds that object sees the change;
                // a team is created and set only if the table has none. A team the deal does not
                // give leaves the table's as it is.
                const auto copyTeam = [](const QVTVTeamPtr& from, QVTVTeamPtr to, auto set) {
                    if (!from)
                        return;
                    if (!to) {
                        to = std::make_shared<QVTVTeam>();
                        set(to);
                    }
                    to->update(*from);
                };
                copyTeam(fresh->teamNS(), m_table->teamNS(),
                         [this](const QVTVTeamPtr& t) { m_table->setTeamNS(t); });
                copyTeam(fresh->teamEW(), m_table->teamEW(),
                         [this](const QVTVTeamPtr& t) { m_table->setTeamEW(t); });
                // Players are replaced one by one, and a seat the deal leaves out keeps its
                // present player.
                if (fresh->playerNorth())
                    m_table->setPlayerNorth(fresh->playerNorth());
                if (fresh->playerEast())
                    m_table->setPlayerEast(fresh->playerEast());
                if (fresh->playerSouth())
                    m_table->setPlayerSouth(fresh->playerSouth());
                if (fresh->playerWest())
                    m_table->setPlayerWest(fresh->playerWest());
            }
            if (board) {
                board->showDeal(fresh);
                board->setTable(m_table);
                board->updateOtherTable();
                board->refreshPanel();
                if (m_coreData.state()->deal)
                    board->setDealLabel(QString::number(m_coreData.state()->deal->dealIndex()) +
                                        QLatin1Char(' '));
            }
        }
    } else if (type == QLatin1String("BID")) {
        state.message.reset();
        if (ofDeal) {
            if (const QVBidPtr bid = bidFromValue(*value)) {
                deal->addBid(bid);
                if (board) {
                    board->updateBidSequence(deal);
                    board->updateCurrentPlayer(deal->currentPlayer());
                }
            }
        }
    } else if (type == QLatin1String("BIDS")) {
        state.message.reset();
        // Unlike BID, which appends, this replaces the whole auction. An empty array therefore
        // clears it, while a missing or non-array list leaves the bids alone.
        const QJsonValue list = ofDeal ? value->value(QLatin1String("bidsEvent")) : QJsonValue();
        if (list.isArray()) {
            QList<QVBidPtr> bids;
            // Elements that are not objects or have no bid text are left out, and the remaining
            // bids close up in their order.
            for (const QJsonValue& element : list.toArray())
                if (const QVBidPtr bid = element.isObject() ? bidFromValue(element.toObject()) : nullptr)
                    bids.append(bid);
            deal->setPlayedBids(bids);
            if (board)
                board->updateBidSequence(deal);
        }
    } else if (type == QLatin1String("CARD")) {
        state.message.reset();
        const std::optional<QString> text = ofDeal ? live::text(*value, "card") : std::nullopt;
        const std::optional<QString> letter = ofDeal ? live::text(*value, "player") : std::nullopt;
        // The -1 stands for a missing player and fails the test below, so a card is never played
        // without a seat.
        const qint64 seat = letter ? liveSeatForLetter(*letter) : -1;
        if (text && seat >= 0) {
            const CardPtr card = Card::fromQVTVString(*text, seat);
            // The deal is asked first: a card it does not accept is not drawn, and the current
            // player display stays.
            if (deal->playCard(card) && board) {
                board->playCard(card);
                board->updateCurrentPlayer(deal->currentPlayer());
            }
        }
    } else if (type == QLatin1String("CLAIM")) {
        const std::optional<qint64> step = ofDeal ? live::integer(*value, "step") : std::nullopt;
        const std::optional<QString> letter = ofDeal ? live::text(*value, "player") : std::nullopt;
        const std::optional<qint64> tricks = ofDeal ? live::integer(*value, "nbTricksClaimed") : std::nullopt;
        // All three values are required; a claim that lacks one changes neither the deal nor the
        // message.
        if (step && letter && tricks) {
            const qint64 seat = liveSeatForLetter(*letter);
            deal->setClaimPlayer(seat);
            deal->setClaimStep(*step);
            // The wording depends on the number of tricks claimed, so one trick and several use
            // different localized texts.
            state.message = Localization::format(
                Localization::shared().noun(*tricks, QStringLiteral("playerhasclaimedone"),
                                            QStringLiteral("playerhasclaimed")),
                {seatName(seat), *tricks});
            if (board)
                board->showMessage(state.message);
        }
    } else if (type == QLatin1String("CONTRACT")) {
        state.message.reset();
        if (ofDeal) {
            if (const std::optional<Contract> contract = liveContractFromDictionary(*value)) {
                deal->setContract(contract);
                if (board) {
                    board->updateContract();
                    board->updateBidSequence(deal);
                    board->updateCurrentPlayer(deal->currentPlayer());
                }
            }
        }
    } else if (type == QLatin1String("TRICK")) {
        if (const std::optional<QString> winners =
                ofDeal ? live::text(*value, "tricksWinner") : std::nullopt) {
            // Works on the deal whether or not it is displayed; the collection of the trick is
            // scheduled for the board only, so replays start no animation.
            deal->setTricksWinner(winners);
            deal->endTrick();
            if (board) {
                board->updateTricks(deal);
                board->scheduleTrickCollection(5.0);
            }
        }
    } else if (type == QLatin1String("REFEREEING")) {
        if (ofDeal) {
            state.message = L(QStringLiteral("refereeing"));
            if (board)
                board->showMessage(state.message);
        }
    } else if (type == QLatin1String("SCORE")) {
        if (board)
            board->refreshPanel();
    } else if (type == QLatin1String("IMP")) {
        std::optional<double> ns;
        std::optional<double> ew;
        if (value) {
            ns = live::number(*value, "impTeamNS");
            ew = live::number(*value, "impTeamEW");
        }
        // Both totals must be present, so that the two teams never show scores from different
        // events.
        if (m_table && ns && ew) {
            // The table and the deal hold separate team objects, since a DEAL event copies values
            // from one to the other. Both are set, or the two would disagree; absent teams are
            // skipped.
            for (const QVTVTeamPtr& team : {m_table->teamNS(), state.deal ? state.deal->teamNS() : nullptr})
                if (team)
                    team->setTotalScore(*ns);
            for (const QVTVTeamPtr& team : {m_table->teamEW(), state.deal ? state.deal->teamEW() : nullptr})
                if (team)
                    team->setTotalScore(*ew);
            if (board) {
                board->setTable(m_table);
                board->refreshPanel();
            }
        }
    } else if (type == QLatin1String("CHATROOM")) {
        const std::optional<QString> id = value ? live::text(*value, "chatroomID") : std::nullopt;
        const std::optional<QString> lang = value ? live::text(*value, "lang") : std::nullopt;
        if (m_table && id && lang) {
            bool known = false;
            // A room whose id is already listed is not added again, so a repeated event neither
            // doubles it nor posts a notification.
            for (const QVTVChatPtr& room : m_table->chatrooms())
                known = known || (room && room->chatroomID() == id);
            if (!known) {
                m_table->chatrooms().append(std::make_shared<QVTVChat>(id, lang));
                if (display)
                    NotificationCenter::defaultCenter().post(kNotifQVTVTableChanged);
            }
        }
    }

    if (isStepType(type))
        state.lastStepEvent = event;
    // Set for every event, also one that changed nothing; otherwise liveTick would find the same
    // step ahead of it on each tick.
    m_coreData.setCurrentStepID(event->Id());
    if (board) {
        // Follows the step id, because which milestones lie ahead or behind depends on it.
        updateNavigationButtons();
        board->showMessage(state.message);
        board->refreshDebugPanel();
    }
}

// Builds the state after the steps from "from" to "to", both included, without installing it;
// displayState does that. The queue must be sorted. With ids 3, 7, 9 and 12, a range of 5 to 9
// applies 7 and 9 and leaves the current step at 9. An empty range gives a state without a deal
// and leaves the current step at -1.
GameStatePtr LiveViewerCore::replayState(const QString& tableID, qint64 from, qint64 to) {
    const EventQueue::Events events = m_coreData.queueForTable(tableID)->events();
    auto state = std::make_shared<GameState>();
    // A rebuild starts from nothing applied: the tick then takes every step after the rebuilt range.
    m_coreData.setCurrentStepID(-1);
    for (auto it = std::lower_bound(events.begin(), events.end(), from,
                                    [](const QVTVGameEventPtr&e, qint64 id) { return e->Id() < id; });
         it != events.end() && (*it)->Id() <= to; ++it)
        processEvent(*it, *state, false);
    // Overrides whatever message the replayed steps left.
    if (tableStatus() == QVTVStatus::waiting)
        state->message = L(QStringLiteral("waitingForLive"));
    return state;
}

void LiveViewerCore::displayState(const GameStatePtr& state) {
    // Installed first, since the deal label and the navigation buttons below read the state back
    // from m_coreData.
    m_coreData.setState(state);
    if (m_observer) {
        m_observer->setTable(m_table);
        m_observer->showDeal(state->deal);
        m_observer->showMessage(state->message);
        m_observer->updateOtherTable();
    }
    updateDealLabel();
    updateNavigationButtons();
    if (m_observer)
        m_observer->refreshDebugPanel();
}

void LiveViewerCore::updateDealLabel() {
    // Without a deal the label keeps its last text.
    if (m_observer && m_coreData.state()->deal)
        m_observer->setDealLabel(QString::number(m_coreData.state()->deal->dealIndex()));
}

// Gathers what the other table did with the same deal by scanning that table's queue. Without a
// deal index, a match or a second table with an id, the result stays empty.
LiveOtherTableResult LiveViewerCore::otherTableResult(std::optional<qint64> dealIndex) {
    LiveOtherTableResult result;
    if (!dealIndex || !m_match)
        return result;
    const std::optional<QString> shown = m_table ? m_table->tableID() : std::nullopt;
    QVTVTablePtr other;
    for (const QVTVTablePtr& table : m_match->tables()) {
        // Takes the first table of the match whose id differs from the shown one.
        if (table && !sameID(table->tableID(), shown)) {
            other = table;
            break;
        }
    }
    if (!other || !other->tableID())
        return result;
    for (const QVTVGameEventPtr& event : m_coreData.queueForTable(*other->tableID())->events()) {
        if (event->dealIndex() != dealIndex)
            continue;
        const QJsonObject& value = *event->valueDictionary();
        if (event->type() == QLatin1String("SCORE")) {
            // A later score or contract for the deal replaces an earlier one, while bids add up in
            // queue order.
            result.score = QVTVScore::fromDictionary(value);
        } else if (event->type() == QLatin1String("CONTRACT")) {
            if (const std::optional<Contract> contract = liveContractFromDictionary(value))
                result.contract = contract;
        } else if (event->type() == QLatin1String("BID")) {
            if (const QVBidPtr bid = bidFromValue(value))
                result.bids.append(bid);
        }
    }
    return result;
}

// ---- Loading and deal jumps ----

void LiveViewerCore::loadTable(const QString& tableID, qint64 dealIndex) {
    loadTableEvents(tableID, dealIndex);
}

// Clears the present steps, then asks for the table's events and subscribes to it in one call. The
// table object itself changes only in handleLoadAnswer, once the answer has come.
void LiveViewerCore::loadTableEvents(const QString& tableID, qint64 dealIndex) {
    if (m_observer) {
        m_observer->setTable(m_table);
        m_observer->showDeal(m_coreData.state()->deal);
    }
    m_coreData.reset();
    // The shown steps belong to the table left; the new table's steps all lie ahead.
    m_coreData.setCurrentStepID(-1);
    // Stops the timer, so that no tick runs on the emptied queues while the answer is awaited.
    setLive(false);
    // A second load started before the first has answered finds the overlay up and does not show
    // it again.
    if (!m_overlayShown) {
        m_overlayShown = true;
        if (m_observer)
            m_observer->showActivityOverlay();
    }
    // Only the newest load may answer. If load 4 is still open when load 5 starts, the answer to 4
    // no longer matches and is not displayed.
    const quint64 serial = ++m_loadSerial;
    if (!m_server.hasSession()) {
        // The call would be refused and never complete: the overlay must not stay up.
        hideOverlay();
        return;
    }
    // One table streams to the viewer at a time: the one left is let go before the next is asked for.
    if (m_subscribed && *m_subscribed != tableID)
        LiveService(m_server).unsubscribeLiveTable(*m_subscribed, {});
    m_subscribed = tableID;
    QPointer<LiveViewerCore> guard(this);
    // Held apart from the guard, as the callback may need the server after the viewer is gone; the
    // server has to outlive the call.
    CoreServer* server = &m_server;
    LiveService(m_server).getGameEventsAndSubscribeWithTableID(
        tableID, [guard, serial, tableID, dealIndex,
                  server](const std::optional<QList<QVTVGameEventPtr>>& events, bool commentator,
                          const QVTVMatchPtr& match, const std::optional<QStringList>& languages,
                          const ErrorPtr& error) {
            if (!guard || guard->m_loadSerial != serial) {
                // Subscribed after the viewer had let the table go (the unsubscription may have
                // overtaken it): let it go again.
                if ((!guard || guard->m_subscribed != tableID) && server->hasSession())
                    LiveService(*server).unsubscribeLiveTable(tableID, {});
                return;
            }
            guard->handleLoadAnswer(tableID, dealIndex, events, commentator, match, languages, error);
        });
}

void LiveViewerCore::handleLoadAnswer(const QString& tableID, qint64 dealIndex,
                                      const std::optional<QList<QVTVGameEventPtr>>& events, bool commentator,
                                      const QVTVMatchPtr& match, const std::optional<QStringList>& languages,
                                      const ErrorPtr& error) {
    // Reached only for the newest load, so an outdated answer cannot take down the overlay of the
    // load that followed it.
    hideOverlay();
    if (m_event)
        m_event->replaceMatch(match);
    m_canComment = commentator;
    if (match) {
        m_match = match;
        for (const QVTVTablePtr& table : match->tables())
            if (table && table->tableID() == tableID)
                m_table = table;
    }
    if (languages)
        m_languages = *languages;
    // No event list means the load failed: the error is passed on and the viewer leaves for the
    // main view. An empty list is a success and goes on.
    if (!events) {
        if (m_observer) {
            m_observer->handleError(error);
            m_observer->showMain();
        }
        return;
    }
    // The queues are filled afresh from the answer, which may hold steps of both tables; each goes
    // to the queue of its own table id.
    m_coreData.reset();
    for (const QVTVGameEventPtr& event : *events)
        addEvent(event, *m_coreData.queueForTable(event->tableId()));
    const bool print = QVLog::logLevel() >= 2;
    for (auto it = m_coreData.events().cbegin(); it != m_coreData.events().cend(); ++it) {
        // Sorting once per queue after filling it is enough, but it must come before updateTables
        // and firstDisplay, which work on the ordered steps.
        sortQueue(*it.value());
        m_coreData.updateTables(it.key(), m_match, *it.value());
        if (print)
            it.value()->printEvents();
    }
    firstDisplay(dealIndex);
    if (m_observer)
        m_observer->tableLoaded();
}

// Chooses the opening view from the table's status. An ongoing table goes live, a finished one
// opens on its first deal, and a given deal index takes precedence in both. A table in another
// state shows all its steps without following new ones.
void LiveViewerCore::firstDisplay(qint64 dealIndex) {
    const QVTVStatus status = tableStatus();
    if (status == QVTVStatus::ongoing) {
        if (dealIndex == -1)
            setLive(true);
        else
            showDeal(dealIndex);
        return;
    }
    setLive(false);
    if (status == QVTVStatus::finished) {
        if (dealIndex == -1)
            showFirstDeal();
        else
            showDeal(dealIndex);
        return;
    }
    const EventQueue& queue = tableQueue();
    const qint64 last = queue.events().isEmpty() ? 0 : queue.events().last()->Id();
    displayState(replayState(tableID(), 0, last));
    updateNavigationButtons();
}

void LiveViewerCore::switchToOtherTable() {
    if (!m_match || !m_table)
        return;
    // Loads the first table with a different id, and does nothing if that table has no id or there
    // is no such table.
    for (const QVTVTablePtr& table : m_match->tables()) {
        if (!table || sameID(table->tableID(), m_table->tableID()))
            continue;
        if (!table->tableID())
            return;
        loadTable(*table->tableID(), -1);
        return;
    }
}

void LiveViewerCore::liveTick() {
    if (!m_isLive)
        return;
    // A snapshot: steps stored while the tick runs wait for the next one.
    const EventQueue& queue = tableQueue();
    const EventQueue::Events events = queue.events();
    // The start index is found once; the loop then walks the copied list, so a change to the queue
    // during processing cannot shift it.
    for (qsizetype i = queue.firstAbove(m_coreData.currentStepID()); i < events.size(); ++i) {
        const QVTVGameEventPtr& event = events.at(i);
        // Processing moves the current step, so each event is tested against it again and one
        // already covered is passed over.
        if (event->Id() <= m_coreData.currentStepID())
            continue;
        processEvent(event, *m_coreData.state(), true);
        updateDealLabel();
    }
}

void LiveViewerCore::showDeal(qint64 dealIndex) {
    // The newest deal of a table not yet finished is still being played, so it is followed live
    // instead of being frozen. If the last deal is 12, asking for 12 goes live and asking for 11
    // jumps.
    if (m_coreData.lastDealIndex(tableQueue()) == dealIndex && tableStatus() != QVTVStatus::finished) {
        setLive(true);
        return;
    }
    jumpToDeal(dealIndex);
}

// Shows a deal at its contract, so the auction is complete and the play still lies ahead. Without
// a contract it goes to the deal's last event, and failing that to its first.
void LiveViewerCore::jumpToDeal(qint64 dealIndex) {
    const EventQueue& queue = tableQueue();
    const QVTVGameEventPtr start = m_coreData.dealEvent(dealIndex, queue);
    if (!start) {
        // An unknown deal leaves the board as it is and gives the chat an empty interval.
        updateChat(0, 0, 0);
        return;
    }
    const QVTVGameEventPtr last = m_coreData.lastEventOfDeal(dealIndex, queue);
    QVTVGameEventPtr target = m_coreData.contractEvent(dealIndex, queue);
    if (!target)
        target = last ? last : start;
    // Starting at the deal's own event keeps earlier deals out of the replay.
    displayState(replayState(tableID(), start->Id(), target->Id()));
    updateNavigationButtons();
    if (last)
        updateChat(start->Id(), last->Id(), start->Id());
    // Stops following without rebuilding, so the state just displayed stays on the board.
    setLive(false);
}

void LiveViewerCore::showFirstDeal() {
    const std::optional<qint64> first = firstDealIndex();
    if (!first) {
        updateChat(0, 0, 0);
        return;
    }
    jumpToDeal(*first);
}

std::optional<qint64> LiveViewerCore::firstDealIndex() {
    // Goes by queue order, not by the lowest index, and passes over DEAL events without an index.
    for (const QVTVGameEventPtr& event : tableQueue().events())
        if (event->type() == kDeal && event->dealIndex())
            return event->dealIndex();
    return std::nullopt;
}

// ---- Navigation ----

void LiveViewerCore::setLive(bool live) {
    // Set before the replay is displayed, because the buttons refreshed there depend on it.
    m_isLive = live;
    m_timer.stop();
    if (live) {
        const EventQueue& queue = tableQueue();
        // With an empty queue nothing is replayed and the current step stays at -1, so the first
        // step to arrive is taken.
        const qint64 last = queue.events().isEmpty() ? 0 : queue.events().last()->Id();
        displayState(replayState(tableID(), 0, last));
        m_timer.start();
    }
    updateNavigationButtons();
}

LiveNavigationButtons LiveViewerCore::navigationButtons() {
    LiveNavigationButtons buttons;
    const QVTVStatus status = tableStatus();
    const QVTVDealPtr& deal = m_coreData.state()->deal;
    // Waiting tables and states without a deal get the default buttons.
    if (status == QVTVStatus::waiting || !deal)
        return buttons;
    if (status == QVTVStatus::ongoing && !m_isLive)
        buttons.live = {true, true, 1.0};
    const EventQueue& queue = tableQueue();
    // While the table is ongoing, back and forward stay within the deal shown; otherwise they may
    // cross into other deals. onNext and onBack use the same filter, so an enabled button has a
    // target.
    const std::optional<qint64> filter =
        status == QVTVStatus::ongoing ? std::optional<qint64>(deal->dealIndex()) : std::nullopt;
    const auto state = [](bool enabled) { return LiveButtonState{true, enabled, enabled ? 1.0 : 0.5}; };
    buttons.forward = state(m_coreData.nextMilestone(filter, queue) != nullptr);
    buttons.back = state(m_coreData.previousMilestone(filter, queue) != nullptr);
    return buttons;
}

void LiveViewerCore::updateNavigationButtons() {
    if (m_observer)
        m_observer->setNavigationButtons(navigationButtons());
}

// Gives the chat the steps from start to the end of the state's deal, centred on the target. The
// target must not be null; a missing start or deal leaves the interval unchanged.
void LiveViewerCore::setChatFromDeal(const GameStatePtr& state, const QVTVGameEventPtr& start,
                                     const QVTVGameEventPtr& target) {
    if (!state->deal || !start)
        return;
    if (const QVTVGameEventPtr last = m_coreData.lastEventOfDeal(state->deal->dealIndex(), tableQueue()))
        updateChat(start->Id(), last->Id(), target->Id());
}

void LiveViewerCore::onNext() {
    const QVTVDealPtr deal = m_coreData.state()->deal;
    if (!deal)
        return;
    const EventQueue& queue = tableQueue();
    const bool ongoing = tableStatus() == QVTVStatus::ongoing;
    QVTVGameEventPtr start = m_coreData.dealEvent(deal->dealIndex(), queue);
    // A table that is not ongoing falls back to its first event if the deal's own one is not
    // found.
    if (!start && !ongoing && !queue.events().isEmpty())
        start = queue.events().first();
    const QVTVGameEventPtr target =
        m_coreData.nextMilestone(ongoing ? std::optional<qint64>(deal->dealIndex()) : std::nullopt, queue);
    if (!target)
        return;
    // The last stored step is the end of what is known, so reaching it switches to live instead of
    // stopping there.
    if (!queue.events().isEmpty() && queue.events().last()->Id() == target->Id()) {
        setLive(true);
        return;
    }
    // The target may lie in a later deal; the DEAL event passed on the way then replaces the
    // state's deal.
    const GameStatePtr state = replayState(tableID(), start ? start->Id() : 0, target->Id());
    displayState(state);
    setChatFromDeal(state, start, target);
    setLive(false);
}

void LiveViewerCore::onBack() {
    const QVTVDealPtr deal = m_coreData.state()->deal;
    if (!deal)
        return;
    const EventQueue& queue = tableQueue();
    const bool ongoing = tableStatus() == QVTVStatus::ongoing;
    QVTVGameEventPtr start;
    if (ongoing)
        start = m_coreData.dealEvent(deal->dealIndex(), queue);
    else if (!queue.events().isEmpty())
        start = queue.events().first();
    const QVTVGameEventPtr target = m_coreData.previousMilestone(
        ongoing ? std::optional<qint64>(deal->dealIndex()) : std::nullopt, queue);
    if (!target)
        return;
    const GameStatePtr state = replayState(tableID(), start ? start->Id() : 0, target->Id());
    displayState(state);
    setChatFromDeal(state, start, target);
    setLive(false);
}

void LiveViewerCore::toggleVideo() {
    // The choice is kept here, not in the observer, so later updates of the video id respect it.
    m_videoPlayerVisible = !m_videoPlayerVisible;
    updateVideoPlayer();
}

void LiveViewerCore::updateVideoPlayer() {
    if (!m_observer)
        return;
    m_observer->updateVideoPlayer(videoId(), m_videoPlayerVisible);
}

std::optional<QString> LiveViewerCore::videoId() const {
    return LiveBoardRules::shownVideoID(m_table ? m_table->videoId() : std::nullopt);
}

void LiveViewerCore::reloadBoard() {
    if (m_observer)
        m_observer->reloadDisplay();
}

void LiveViewerCore::updateChat(qint64 start, qint64 end, qint64 focus) {
    // An ongoing table has no fixed stretch of chat, so the stored interval is cleared and the
    // observer is not called.
    if (tableStatus() == QVTVStatus::ongoing) {
        m_chatroomInterval.reset();
        return;
    }
    // Stored even without an observer, so the interval stays known to this object.
    m_chatroomInterval = ChatroomInterval{start, end, focus};
    if (m_observer)
        m_observer->updateChat(start, end, focus);
}

void LiveViewerCore::showMain() {
    if (m_observer)
        m_observer->showMain();
}

} // namespace qv
