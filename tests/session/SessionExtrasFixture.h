#pragma once

#include "../calls/CommunityCallsFixture.h"

#include "model/ConventionManager.h"
#include "platform/NotificationCenter.h"
#include "records/PlayerInfo.h"
#include "server/ContextInfo.h"
#include "session/SessionAccess.h"
#include "session/SessionShell.h"

#include <QJsonDocument>
#include <QStringList>

namespace qv::test {

// Stands in for the session object.
class FakeSession : public SessionAccess {
public:
    CoreServer& coreServer() const override { return CoreServer::shared(); }
    PlayerInfoPtr playerInfo() const override { return player; }
    ContextInfoPtr contextInfo() const override { return context; }
    SessionShell* shell() const override { return shellPtr; }
    ConventionManager& conventions() const override { return ConventionManager::shared(); }
    Navigator* navigator() const override { return navigatorPtr; }
    // Answers before it returns, with whatever loadError holds, so the caller's handler runs
    // inside its own call. Set loadError beforehand to play a failed load.
    void loadPlayer(qint64 playerID, std::function<void(const ErrorPtr&)> done) override {
        loaded.append(playerID);
        if (done)
            done(loadError);
    }
    void updateDuelHistory(const DuelHistoryPtr& history) override { histories.append(history); }
    void resetMatchMaking() override { ++matchMakingResets; }
    // The completion is kept and not run, so the test decides when and how the duel ends. A second
    // start replaces the first completion.
    void playDuelTournament(const QString& tournamentID, TableTournamentHandler completion) override {
        duelStarts.append(tournamentID);
        duelCompletion = std::move(completion);
    }
    void markTournamentBadgesDirty() override { ++badgesMarkedDirty; }

    PlayerInfoPtr player = PlayerInfo::create();
    ContextInfoPtr context;
    // Not owned: whatever the test points these at has to outlive its use through the session.
    SessionShell* shellPtr = nullptr;
    Navigator* navigatorPtr = nullptr;
    ErrorPtr loadError;
    QList<qint64> loaded;
    QList<DuelHistoryPtr> histories;
    int matchMakingResets = 0;
    QStringList duelStarts;
    TableTournamentHandler duelCompletion;
    int badgesMarkedDirty = 0;
};

// Stands in for the shell; records what it was asked to show.
class RecordingShell : public SessionShell {
public:
    void openLoginView(bool, const QString&) override {}
    void currentScreenWillDisappear() override {}
    void handleError(const ErrorPtr& error) override { errors.append(error); }
    void watchUserInput(std::function<void()> onInput) override { userInput = std::move(onInput); }
    std::function<void()> userInput;
    // The token's callback captures this shell, so the shell has to outlive the tokens it gave
    // out. Equal counters mean that each hold has also been ended.
    ActivityToken holdActivity() override {
        ++indicatorShown;
        return ActivityToken([this] { ++indicatorHidden; });
    }
    void showGameTable(const GameTableSetup& setup) override { tables.append(setup); }
    void closePopup() override { ++popupsClosed; }
    // An entry holds title, message, yes text and no text, in that order. Just the yes handler is
    // kept, for the test to call; the no handler is dropped.
    void showChoicePopup(const QString& title, const QString& message, const QString& textYes,
                         const QString& textNo, std::function<void()> yesHandler,
                         std::function<void()>) override {
        choices.append({title, message, textYes, textNo});
        yes = std::move(yesHandler);
    }
    void showInfoPopup(const QString&, const QString&, const QString&, std::function<void()>) override {}
    void showNotice(const PlayerNotice& notice) override { notices.append(notice); }
    void cancelAllNotifications() override {}
    void resetTooltips() override {}
    void setCrashReporterUserName(const QString&) override {}
    bool screenIsDuels() const override { return duelsShowing; }
    bool screenIsPerPairSetting() const override { return perPairShowing; }
    void showPairInvitationPopup(const QJsonObject& datas, bool isInvitation) override {
        pairPopups.append({datas, isInvitation});
    }
    // An absent body stays nullopt, which a test can tell from an empty one.
    void showReportDealPage(const QUrl& url, const std::optional<QByteArray>& postData) override {
        reportURL = url;
        reportBody = postData;
    }

    QList<ErrorPtr> errors;
    int indicatorShown = 0;
    int indicatorHidden = 0;
    QList<GameTableSetup> tables;
    int popupsClosed = 0;
    QList<QStringList> choices;
    std::function<void()> yes;
    QList<PlayerNotice> notices;
    bool duelsShowing = false;
    bool perPairShowing = false;
    QList<QPair<QJsonObject, bool>> pairPopups;
    QUrl reportURL;
    std::optional<QByteArray> reportBody;
};

// Counts the posts of one notification for its lifetime, keeping their user info.
class Posts {
public:
    explicit Posts(const QString& name)
        : m_id(NotificationCenter::defaultCenter().addObserver(
              name, nullptr, [this](const Notification& n) { list.append(n); })) {}
    ~Posts() { NotificationCenter::defaultCenter().removeObserver(m_id); }
    // The observer captures this object and the destructor removes it by id. A copy would remove
    // the same id again and its own list would receive nothing.
    Posts(const Posts&) = delete;
    Posts& operator=(const Posts&) = delete;

    int count() const { return int(list.size()); }
    // Declared before m_id, so the list already exists when the observer that appends to it is
    // registered.
    QList<Notification> list;

private:
    NotificationCenter::ObserverId m_id;
};

// A conventions manager without catalogues holding the given choice.
inline void installConventionChoice(qint64 bids, const QString& bidsValues, qint64 cards,
                                    const QString& cardsValues) {
    // The paths lead to no file, so the choice comes from the four values set below.
    auto manager = std::make_unique<ConventionManager>(QStringLiteral("/nonexistent/bids.json"),
                                                       QStringLiteral("/nonexistent/cards.json"));
    manager->setBidsProfile(bids);
    manager->setBidsFreeProfile(bidsValues);
    manager->setCardsProfile(cards);
    manager->setCardsFreeProfile(cardsValues);
    // Replaces the process-wide manager, which stays in force for later tests until another one is
    // set.
    ConventionManager::setShared(std::move(manager));
}

// Text that is not valid JSON, or whose top level is an array such as [1], gives an empty object
// and no error. A typo in a test therefore shows up as missing keys.
inline QJsonObject jsonObject(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

} // namespace qv::test
