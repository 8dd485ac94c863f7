/*
 * Keeps the list of service messages and turns incoming events into notices, popups and reloads.
 * The constructor subscribes to the notification centre, and its observers unpack the payload and
 * ignore one of the wrong shape. Service messages go into the held list once it is loaded, while
 * duel and pair events leave their screen work to the main queue. The session is optional: without
 * it there is no shell, and calls go to the shared server. Deferred callbacks hold a guarded
 * pointer, as the manager can be replaced through installShared.
 */
#include "session/QVMessageManager.h"

#include "events/EventNotifications.h"
#include "events/EventService.h"
#include "model/QVHelper.h"
#include "platform/Localization.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/QVLog.h"
#include "records/Navigator.h"
#include "server/CoreServer.h"
#include "session/SessionAccess.h"
#include "session/SessionNotifications.h"
#include "session/SessionShell.h"

#include <QJsonArray>
#include <QPointer>
#include <QVariant>

#include <algorithm>

namespace qv {

namespace {

constexpr bool kNoticeLinedBackground = true;
constexpr double kNoticeHideAfter = 2.0;
constexpr qint64 kDuelEventNewDuel = 5;
constexpr qint32 kCategoryPlayer = 2;
constexpr qint32 kCategoryDuel = 7;

// Made after the notification centre, so destroyed before it at exit: the manager's destructor
// still reaches the centre.
struct SharedSlot {
    SharedSlot() { NotificationCenter::defaultCenter(); }
    std::unique_ptr<QVMessageManager> manager;
};

std::unique_ptr<QVMessageManager>& sharedSlot() {
    // Built on the first call, which also runs the SharedSlot constructor and so creates the
    // centre first.
    static SharedSlot slot;
    return slot.manager;
}

std::optional<QJsonObject> objectIn(const QVariantMap& userInfo, const QString& key) {
    // The payload may come as JSON or as a variant map, and both end as a JSON object. A missing
    // key gives an invalid variant, matches neither and yields nullopt, so the observer does
    // nothing.
    const QVariant value = userInfo.value(key);
    if (value.metaType() == QMetaType::fromType<QJsonObject>())
        return value.value<QJsonObject>();
    if (value.metaType() == QMetaType::fromType<QVariantMap>())
        return QJsonObject::fromVariantMap(value.toMap());
    return std::nullopt;
}

} // namespace

QVMessageManager& QVMessageManager::sharedManager() {
    std::unique_ptr<QVMessageManager>& slot = sharedSlot();
    if (!slot)
        slot = std::make_unique<QVMessageManager>();
    return *slot;
}

void QVMessageManager::installShared(std::unique_ptr<QVMessageManager> manager) {
    // Replacing destroys the former manager, which unsubscribes itself; references taken earlier
    // from sharedManager must not be used after that. With a null manager the next sharedManager
    // call makes a fresh one.
    sharedSlot() = std::move(manager);
}

void QVMessageManager::resetShared() {
    sharedSlot().reset();
}

QVMessageManager::QVMessageManager(QObject* parent)
    : QObject(parent) {
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(kNotifMessageReceived, this, [this](const Notification& n) {
        // A payload of another type converts to a null pointer and is dropped.
        const QVariant value = n.userInfo.value(QStringLiteral("message"));
        if (const QVMessagePtr message = value.value<QVMessagePtr>())
            messageReceived(message);
    });
    center.addObserver(kDuelHistoryUpdated, this, [this](const Notification& n) {
        if (const auto duel = objectIn(n.userInfo, QStringLiteral("duel")))
            duelHistoryChanged(*duel);
    });
    center.addObserver(k2PlayerGameRequestReceived, this, [this](const Notification& n) {
        if (const auto dictionary = objectIn(n.userInfo, QStringLiteral("dictionary")))
            perPairTrainingRequestReceived(*dictionary);
    });
    center.addObserver(k2PlayerGameAnswerReceived, this, [this](const Notification& n) {
        if (const auto dictionary = objectIn(n.userInfo, QStringLiteral("dictionary")))
            perPairTrainingResponseReceived(*dictionary);
    });
}

QVMessageManager::~QVMessageManager() {
    // The observers capture this, so they must be gone before the object is.
    NotificationCenter::defaultCenter().removeObserver(this);
}

CoreServer& QVMessageManager::server() const {
    return m_session ? m_session->coreServer() : CoreServer::shared();
}

SessionShell* QVMessageManager::shell() const {
    return m_session ? m_session->shell() : nullptr;
}

void QVMessageManager::updateNotifications() {
    QPointer<QVMessageManager> self(this);
    EventService(server()).getMessagesWithMask(
        kMessagesMask, kServiceSenderID, 0, kMessagesPageSize,
        [self](const std::optional<QList<QVMessagePtr>>& list, qint64, qint64, const ErrorPtr& error) {
            if (!self)
                return;
            // A failed load shows the error and keeps the list from before, read marks included.
            if (!list) {
                if (SessionShell* shell = self->shell())
                    shell->handleError(error);
                return;
            }
            // Stored before the posts, so observers that ask for the unread count or the popup
            // message get answers from the new list.
            self->m_notifications = *list;
            NotificationCenter& center = NotificationCenter::defaultCenter();
            center.post(kNotifupdatedMessageForID, nullptr,
                        {{QStringLiteral("ID"), QVariant::fromValue(kServiceSenderID)},
                         {QStringLiteral("messages"), QVariant::fromValue(*list)}});
            center.post(kNotifMessageBadgeNeedUpdate);
            center.post(kNotifUpdatedCommuniques);
        });
}

void QVMessageManager::setNotificationsRead(BoolCompletion completion) {
    // Only unread messages with a non-empty ID are sent. If there are none, nothing is sent and
    // the completion does not run.
    QStringList ids;
    if (m_notifications)
        for (const QVMessagePtr& message : *m_notifications)
            if (!message->read() && message->IDStr() && !message->IDStr()->isEmpty())
                ids.append(*message->IDStr());
    if (ids.isEmpty())
        return;
    QPointer<QVMessageManager> self(this);
    EventService(server()).setMessageReadWithIDS(ids, [self, completion](bool result, const ErrorPtr& error) {
        // nullopt marks the whole held list, not just the IDs sent.
        if (result && self)
            self->markRead(std::nullopt);
        if (completion)
            completion(result, error);
    });
}

void QVMessageManager::setNotificationRead(const QVMessagePtr& message, BoolCompletion completion) {
    const std::optional<QString> id = message ? message->IDStr() : std::nullopt;
    if (!id || id->isEmpty()) {
        // Without an ID there is nothing to ask the server. The failure goes through the main
        // queue instead of being given on the spot, so the caller gets it as a later answer.
        MainQueue::post(this, [completion] {
            if (completion)
                completion(false, ErrorPtr());
        });
        return;
    }
    QPointer<QVMessageManager> self(this);
    EventService(server()).setMessageReadWithIDS({*id},
                                                 [self, id, completion](bool result, const ErrorPtr& error) {
                                                     if (result && self)
                                                         self->markRead(id);
                                                     if (completion)
                                                         completion(result, error);
                                                 });
}

void QVMessageManager::markRead(const std::optional<QString>& onlyID) {
    NotificationCenter& center = NotificationCenter::defaultCenter();
    if (m_notifications) {
        // A copy: an observer may replace the list.
        const QList<QVMessagePtr> list = *m_notifications;
        for (const QVMessagePtr& message : list) {
            // With an ID given, messages without one are unequal to it and skipped. With nullopt
            // the test is off and the whole list is marked.
            if (onlyID && message->IDStr() != onlyID)
                continue;
            message->setRead(true);
            QVariantMap info;
            if (message->IDStr())
                info.insert(QStringLiteral("ID"), *message->IDStr());
            center.post(kNotifMessageRead, nullptr, info);
        }
    }
    // Posted once after the marks, so the badge is counted on the final state; it goes out even
    // when no list is loaded.
    center.post(kNotifMessageBadgeNeedUpdate);
}

qint64 QVMessageManager::numUnreadNotifications() const {
    if (!m_notifications)
        return 0;
    return std::count_if(m_notifications->cbegin(), m_notifications->cend(),
                         [](const QVMessagePtr& m) { return !m->read(); });
}

QVMessagePtr QVMessageManager::getPopupMessage() const {
    if (!m_notifications)
        return nullptr;
    QVMessagePtr best;
    for (const QVMessagePtr& message : *m_notifications) {
        // A candidate has a display mask of exactly 2, is unread and has an expiration date that
        // has not passed; one without a date is left out.
        if (message->displayMask() != 2 || message->read() || !message->expirationDate())
            continue;
        if (QVHelper::dateHasPassed(*message->expirationDate(), true))
            continue;
        // The earliest reception first; a message without a reception date comes last.
        const auto received = [](const QVMessagePtr& m) {
            return m->receptionDate() ? m->receptionDate()->toMSecsSinceEpoch()
                                      : std::numeric_limits<qint64>::max();
        };
        // Strictly earlier, so on equal dates the first in the list stays. Receptions at 3000,
        // 1000 and none compare as 3000, 1000 and the largest qint64, and the second message wins.
        if (!best || received(message) < received(best))
            best = message;
    }
    return best;
}

void QVMessageManager::messageReceived(const QVMessagePtr& message) {
    if (!message)
        return;
    QVLog::info(QStringLiteral("message received: %1").arg(message->description()));
    // A message that arrives before the first load is not added: an empty optional means "not
    // loaded", and a list started here would pass for a loaded one.
    if (message->senderID() == kServiceSenderID && m_notifications) {
        m_notifications->append(message);
        std::stable_sort(m_notifications->begin(), m_notifications->end(), &QVMessage::newerThan);
    }
    if (message->displayMask() == 1)
        showMessageNotice(*message);

    if (message->category() == kCategoryDuel) {
        if (message->isMatchMaking()) {
            SessionShell* shell = this->shell();
            // The notice leads to the duel page, so it isn't shown to a player already on the
            // duels screen.
            if (shell && !shell->screenIsDuels()) {
                SessionShell::PlayerNotice notice;
                notice.type = 5;
                notice.title = message->body().value_or(QString());
                notice.linedBackground = kNoticeLinedBackground;
                notice.hideAfter = kNoticeHideAfter;
                notice.playerID = -1;
                notice.hasAvatar = false;
                notice.showOnTable = true;
                // The notice can outlive the manager, so the action checks the pointer and looks
                // up the navigator when it is run, not now.
                notice.action = [self = QPointer<QVMessageManager>(this)] {
                    Navigator* navigator = self && self->m_session ? self->m_session->navigator() : nullptr;
                    if (navigator)
                        navigator->showDuelPage();
                };
                notice.category = message->category();
                shell->showNotice(notice);
            }
        } else if (message->optionalFields() &&
                   message->optionalFields()->contains(QStringLiteral("PLAYER_ID")) && m_session) {
            // The message names a player, whose record is loaded again; the empty handler means a
            // failure isn't reported here.
            m_session->loadPlayer(message->getplayerID(), {});
        }
    }

    // Comes last, when a loaded list already has the message, so a badge recount triggered here
    // includes it.
    if (message->senderID() == kServiceSenderID) {
        NotificationCenter& center = NotificationCenter::defaultCenter();
        center.post(kNotifSystemMessageReceived, nullptr,
                    {{QStringLiteral("message"), QVariant::fromValue(message)}});
        center.post(kNotifMessageBadgeNeedUpdate);
    }
}

void QVMessageManager::showMessageNotice(const QVMessage& message) {
    SessionShell* shell = this->shell();
    if (!shell)
        return;
    SessionShell::PlayerNotice notice;
    notice.type = 0;
    notice.playerID = -1;
    notice.hasAvatar = false;
    notice.linedBackground = kNoticeLinedBackground;
    notice.hideAfter = kNoticeHideAfter;
    // The service's messages reach the player at the card table too.
    notice.showOnTable = true;
    notice.action = [] {};
    notice.category = message.category();
    const QString body = message.body().value_or(QString());
    // A sender ID of 0 or less doesn't count as a player, even in the player category: such a
    // message keeps type 0 and no avatar.
    const bool fromPlayer = message.category() == kCategoryPlayer && message.senderID() > 0;
    if (message.category() == kCategoryDuel) {
        notice.type = 5;
        notice.playerID = message.getplayerID();
        notice.hasAvatar = message.hasAvatar();
    } else if (fromPlayer) {
        notice.type = 1;
        notice.playerID = message.senderID();
        notice.hasAvatar = message.senderHasAvatar();
    }
    if (fromPlayer) {
        const QString pseudo = message.senderPseudo().value_or(QString());
        const QString lead = Localization::shared().labelled(pseudo);
        notice.title = lead + body;
        // The nickname and its colon.
        notice.boldText = lead.trimmed();
    } else {
        notice.title = body;
        const QString pseudo = message.getPseudo();
        // The bold part has to occur in the title, so a nickname that the body doesn't mention is
        // left out.
        if (!pseudo.isEmpty() && body.contains(pseudo))
            notice.boldText = pseudo;
    }
    shell->showNotice(notice);
}

void QVMessageManager::duelHistoryChanged(const QJsonObject& dictionary) {
    const QJsonValue historyValue = dictionary.value(QStringLiteral("duelHistory"));
    if (!historyValue.isObject())
        return;
    const DuelHistoryPtr history = DuelHistory::fromDictionnary(historyValue.toObject());
    if (!history)
        return;
    // Merged before the type is checked, so each valid history reaches the session, not just a new
    // duel's. A missing type reads as 0 and ends at the check below.
    if (m_session)
        m_session->updateDuelHistory(history);
    if (dictionary.value(QStringLiteral("type")).toInteger() != kDuelEventNewDuel)
        return;
    QPointer<QVMessageManager> self(this);
    MainQueue::post(this, [self, history] {
        if (!self)
            return;
        // Reset for a new duel even when the duels screen isn't up and no popup follows.
        if (self->m_session)
            self->m_session->resetMatchMaking();
        SessionShell* shell = self->shell();
        if (!shell || !shell->screenIsDuels())
            return;
        const QString pseudo =
            history->player2() ? history->player2()->pseudo().value_or(QString()) : QString();
        shell->showChoicePopup(L(QStringLiteral("newDuel")),
                               Localization::format(L(QStringLiteral("newDuelOnDuelScreen")), {pseudo}),
                               L(QStringLiteral("Play")), L(QStringLiteral("Close")),
                               [self, history] {
                                   if (self)
                                       self->playDuel(history);
                               },
                               {});
    });
}

void QVMessageManager::playDuel(const DuelHistoryPtr& history) {
    SessionShell* shell = this->shell();
    if (!m_session || !shell)
        return;
    QPointer<QVMessageManager> self(this);
    // The activity hold is taken as the handler is built, before the request starts, and travels
    // with it. The handler is mutable because release() is called on the captured hold.
    m_session->playDuelTournament(history->tournamentID(), [self, history, busy = shell->holdActivity()](
                                                               const std::optional<TableTournament>& table,
                                                               const ErrorPtr& error) mutable {
        // Released before the early returns, so success and failure alike end the hold.
        busy.release();
        SessionShell* shell = self ? self->shell() : nullptr;
        if (!shell)
            return;
        if (!table) {
            shell->handleError(error);
            return;
        }
        GameTableSetup setup;
        setup.deal = table->currentDeal();
        setup.table = table->table();
        setup.duelHistory = history;
        setup.duelOpponent = history->player2();
        setup.tournament = table->tournament();
        setup.gameID = table->gameID();
        setup.startedConventionProfile = table->conventionProfil();
        shell->showGameTable(setup);
        shell->closePopup();
    });
}

void QVMessageManager::perPairTrainingRequestReceived(const QJsonObject& dictionary) {
    QPointer<QVMessageManager> self(this);
    MainQueue::post(this, [self, dictionary] {
        // The flag tells the popup that this is a request; the answer handler passes false.
        if (SessionShell* shell = self ? self->shell() : nullptr)
            shell->showPairInvitationPopup(dictionary, true);
    });
}

void QVMessageManager::perPairTrainingResponseReceived(const QJsonObject& dictionary) {
    QPointer<QVMessageManager> self(this);
    MainQueue::post(this, [self, dictionary] {
        if (!self)
            return;
        const QJsonValue answer = dictionary.value(QStringLiteral("response"));
        // The answer comes as a number or a boolean: 1 and true accept, 0 and false decline. A
        // missing key counts as declined.
        const bool response = answer.isDouble() ? answer.toDouble() != 0 : answer.toBool();
        const qint64 partnerID = dictionary.value(QStringLiteral("partnerID")).toInteger(-1);
        SessionShell* shell = self->shell();
        // The pair setting screen is told of both outcomes by notification. Elsewhere only an
        // acceptance opens a popup, and a refusal shows nothing.
        if (shell && shell->screenIsPerPairSetting()) {
            NotificationCenter::defaultCenter().post(response ? k2PlayerGameResponseAccepted
                                                              : k2PlayerGameResponseDeclined,
                                                     nullptr, dictionary.toVariantMap());
        } else if (shell && response) {
            shell->showPairInvitationPopup(dictionary, false);
        }
        // The partner is reloaded for both answers, whichever screen is up.
        if (self->m_session)
            self->m_session->loadPlayer(partnerID, [self](const ErrorPtr& error) {
                if (error && self)
                    if (SessionShell* shell = self->shell())
                        shell->handleError(error);
            });
    });
}

} // namespace qv
