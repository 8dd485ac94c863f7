/*
 * Turns navigation requests into screens of the main content area. A request names a screen class,
 * adds a small setup record where the screen needs one, and passes through one of the two open()
 * overloads to ScreenNavigation, while home and help are placed directly with showViewController.
 * m_current decides whether a request does nothing, refills the shown screen or opens another.
 * showHome, showAccount and showSettings ask blockedByUnsavedTeam before they touch the history,
 * then clear it before placing their screen. Requests that wait for the server hold the window's
 * activity token and guard the controller with a QPointer, because it may be gone when the answer
 * comes.
 */
#include "calls/ResultService.h"
#include "calls/TournamentService.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/QVLog.h"
#include "platform/UsageTracker.h"
#include "platform/UserDefaults.h"
#include "records/Duel.h"
#include "records/DuelHistory.h"
#include "records/TableTournament.h"
#include "session/GameStarters.h"
#include "session/QVCore.h"
#include "session/SessionPlayers.h"
#include "session/SessionSummaries.h"
#include "ui/kit/GameTableOpening.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXUtils.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/CategorySetup.h"
#include "ui/shell/DealResultScreen.h"
#include "ui/shell/DuelSetup.h"
#include "ui/shell/PlayerProfileSetup.h"
#include "ui/shell/PrivateTournamentScreen.h"
#include "ui/shell/QVXHomeViewController.h"
#include "ui/shell/QVXMainMenuViewController.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXMessagesViewController.h"
#include "ui/shell/QVXNavigationViewController.h"
#include "ui/shell/QVXNotificationsViewController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/QVXPopupNotifViewController.h"
#include "ui/shell/QVXStatsViewController.h"
#include "ui/shell/RankingsScreen.h"
#include "ui/shell/RankingsSetup.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/ScreenNavigation.h"
#include "ui/shell/SerieRankingSetup.h"
#include "ui/shell/SettingsSetup.h"
#include "ui/shell/ShellArt.h"
#include "ui/shell/TeamRankingSetup.h"
#include "ui/shell/WebPageSetup.h"
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QResizeEvent>
#include <QTimeZone>
#include <QTimer>

#include <QDesktopServices>
#include <QJsonArray>
#include <QTimeZone>
#include <QTimer>

namespace qv {

namespace {

// A page in a popup with its close button and without back and forward.
WebPageSetup closablePage(const QUrl& url) {
    WebPageSetup setup;
    setup.url = url;
    setup.showCloseBtn = true;
    setup.hideNavButtons = true;
    return setup;
}

// The scheme is compared in lower case, so "HTTPS" passes too. An address with another scheme, or
// an empty QUrl whose scheme is empty, is dropped without a message. showWebPopup and the fallback
// in openUlvaneSpecs both rely on this check.
void openClosablePage(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return;
    ScreenNavigation::shared().open(QStringLiteral("QVXWebViewController"), closablePage(url),
                                    ScreenPlace::alonePopup());
}

// showTournamentArchive compares with this number to send such an archive to its own page instead
// of the deal result screen.
constexpr qint64 kPrivateTournamentCategory = 15;

} // namespace

// ---- Show operations ----

QVXViewController* QVXMainViewController::open(const QString& screenClass, bool reused) {
    // Null here means that a screen of this class is already up, so a caller that wants the
    // returned screen must allow for it.
    if (reused && isClass(m_current, screenClass))
        return nullptr;
    return ScreenNavigation::shared().open(screenClass, ScreenPlace::contentOf(this));
}

// The body stands in this source file, so a call from another source file with a setup type not
// used here would fail to link. A bool argument picks the other overload, whereas a bare int would
// land here, as the template is the closer match.
template <typename Setup>
QVXViewController* QVXMainViewController::open(const QString& screenClass, const Setup& setup) {
    return ScreenNavigation::shared().open(screenClass, setup, ScreenPlace::contentOf(this));
}

// m_home is a QPointer and turns null by itself when the screen is deleted, so this builds a new
// home both the first time and after a deletion. The shelf is its parent until it is placed.
QVXHomeViewController* QVXMainViewController::ensureHome() {
    if (!m_home)
        m_home = new QVXHomeViewController(m_shelf);
    return m_home;
}

// The unsaved-team check stands first, so nothing has moved yet when it holds the call back. The
// lambda repeats the same request, with the same recreate value, once the captain chooses to
// leave.
void QVXMainViewController::showHome(bool recreate) {
    if (blockedByUnsavedTeam([this, recreate] { showHome(recreate); }))
        return;
    // With recreate, m_home moves to a new screen even when one exists. Without it, the existing
    // home comes back as it was left.
    if (recreate || !m_home)
        m_home = new QVXHomeViewController(m_shelf);
    clearStack(false);
    showViewController(m_home, false);
    markMenu(1);
}

// Passing true makes a repeated request do nothing while this screen is current, so what the user
// has open there stays untouched. Community, chat, notifications, edit profile, change account and
// contact work the same way.
void QVXMainViewController::showFriends() {
    open(QStringLiteral("QVXFriendsViewController"), true);
}

void QVXMainViewController::showCommunity() {
    open(QStringLiteral("QVXCommunityViewController"), true);
}

void QVXMainViewController::showChat() {
    open(QStringLiteral("QVXChatMainViewController"), true);
}

void QVXMainViewController::showNotif() {
    open(QStringLiteral("QVXMessagesViewController"), true);
}

void QVXMainViewController::showAccount() {
    if (blockedByUnsavedTeam([this] { showAccount(); }))
        return;
    markMenu(6);
    // The history is cleared before the screen opens, so the account page does not pile up on the
    // screens visited earlier.
    clearStack(true);
    open(QStringLiteral("QVXMyAccountViewController"), true);
}

void QVXMainViewController::showEditProfile() {
    open(QStringLiteral("QVXEditProfileViewController"), true);
}

void QVXMainViewController::showChangeAccount() {
    open(QStringLiteral("QVXChangeAccountViewController"), true);
}

// Ends in one of three ways. If another screen is current, settings opens on the page. If settings
// already shows that page, nothing changes. If it shows another page, say 2 when 5 is asked for,
// the same screen is refilled with SettingsSetup{5} and no second settings screen is opened.
void QVXMainViewController::showSettings(int page) {
    if (blockedByUnsavedTeam([this, page] { showSettings(page); }))
        return;
    markMenu(7);
    clearStack(true);
    const QString settings = QStringLiteral("QVXSettingsViewController");
    if (isClass(m_current, settings)) {
        // The setup stored in the screen tells which page is up. A screen without one is refilled
        // as if it showed another page.
        const SettingsSetup* shown = m_current->screenSetup<SettingsSetup>();
        if (shown && shown->currentItem == page)
            return;
        ScreenFactory::refill(m_current.data(), SettingsSetup{page});
        return;
    }
    open(settings, SettingsSetup{page});
}

// Other pages use the same web class, so the class alone does not identify help. The title settles
// it: helpViewController sets the translated "Help", and this test must use the same text, or each
// request would build the page again. The menu is marked in both cases.
void QVXMainViewController::showHelp() {
    if (!(isClass(m_current, QStringLiteral("QVXWebViewController")) &&
          m_current->titleString() == L(QStringLiteral("Help"))))
        showViewController(wc().helpViewController(QString()));
    markMenu(9);
}

void QVXMainViewController::showContactUs() {
    open(QStringLiteral("QVXContactUsViewController"), true);
}

// Passing false skips the same-class test, so the request goes on to ScreenNavigation even when
// this screen is current. The later methods that pass false behave alike.
void QVXMainViewController::showSerie() {
    open(QStringLiteral("QVXSeriesTournamentViewController"), false);
}

void QVXMainViewController::showTimezone() {
    open(QStringLiteral("QVXTimezoneViewController"), false);
}

// Without a player nothing happens. Missing stats count as never having played, and a player who
// has played also takes the road to the table when the training screen is not registered.
void QVXMainViewController::showTraining() {
    QVCore& core = QVCore::sharedCore();
    const PlayerInfoPtr player = core.player();
    if (!player)
        return;
    // A player who has played chooses on the training screen.
    if (player->stats() && player->stats()->hasPlayedAtLeastOneDeal() &&
        ScreenFactory::isRegistered(QStringLiteral("QVXTrainingViewController"))) {
        open(QStringLiteral("QVXTrainingViewController"), false);
        return;
    }
    // A first deal goes straight to the table, over the whole window.
    QPointer<QVXMainViewController> self(this);
    // The token is taken while the callback is being built, so the window is already covered when
    // the request goes out. The lambda is mutable because release() changes its copy of the token.
    core.starters().playTrainingTournamentWithType(
        1, [self, busy = wc().holdActivity()](const std::optional<TableTournament>& answer,
                                              const ErrorPtr& error) mutable {
            // Released before the pointer check, so the window is given back even when this
            // controller was deleted during the wait.
            busy.release();
            if (!self)
                return;
            if (!answer) {
                wc().handleError(error);
                return;
            }
            GameTableOpening::show(*answer);
        });
}

void QVXMainViewController::showDuelPage() {
    open(QStringLiteral("QVXDuelPageViewController"), false);
}

void QVXMainViewController::showCommentedDeals() {
    open(QStringLiteral("QVXCommentedDealsViewController"), false);
}

// The setup overload makes no same-class test, so a request for another category opens its own
// screen instead of leaving the first one up.
void QVXMainViewController::showChallengeSerie(qint64 category) {
    const QString screenClass = QStringLiteral("QVXChallengeElitesViewController");
    open(screenClass, CategorySetup{category});
}

void QVXMainViewController::showLinHome() {
    open(QStringLiteral("QVXLinHomeViewController"), false);
}

void QVXMainViewController::showMastersPoints(qint64 category) {
    const QString screenClass = QStringLiteral("QVXMasterPointsViewController");
    open(screenClass, CategorySetup{category});
}

void QVXMainViewController::showTeamChampionship() {
    open(QStringLiteral("QVXTeamsHomeViewController"), false);
}

void QVXMainViewController::showCreateTeam() {
    open(QStringLiteral("QVXCreateTeamViewController"), false);
}

void QVXMainViewController::showPrivateTournaments() {
    open(QStringLiteral("QVXPTHomeViewController"), false);
}

void QVXMainViewController::showSearchPlayers() {
    open(QStringLiteral("QVXSearchPlayersViewController"), false);
}

void QVXMainViewController::showQVLive() {
    open(QStringLiteral("QVXTVHomeViewController"), false);
}

// Only the federation flag is set; the initial type and options keep the defaults of
// RankingsSetup.
void QVXMainViewController::showRankings(bool federation) {
    RankingsSetup setup;
    setup.federalTournamentsRanking = federation;
    open(RankingsScreen::kScreenClass, setup);
}

void QVXMainViewController::showRankings(const QString& type, const QString& options) {
    RankingsSetup setup;
    setup.initialType = type;
    setup.initialOptions = options;
    open(RankingsScreen::kScreenClass, setup);
}

// An absent value becomes an empty string, so from here on absent and empty look the same. The
// plain QString arguments pick the two-string overload, so this does not call itself.
void QVXMainViewController::showRankings(const std::optional<QString>& type,
                                         const std::optional<QString>& options) {
    showRankings(type.value_or(QString()), options.value_or(QString()));
}

// The numbers have gaps: 15, the private tournament category, falls to the default and gives an
// empty text. A new category with a ranking needs its case here, or showRankingsWithCategoryID
// quietly opens nothing for it.
QString QVXMainViewController::rankingTypeForCategory(qint64 categoryID) {
    switch (categoryID) {
    case 5:
        return QStringLiteral("DUEL");
    case 8:
        return QStringLiteral("SERIE");
    case 20:
        return QStringLiteral("PTS_QV");
    case 11:
        return QStringLiteral("FFB");
    case 13:
        return QStringLiteral("FSB");
    case 14:
        return QStringLiteral("NBF");
    case 17:
        return QStringLiteral("WBF");
    case 18:
        return QStringLiteral("EBU");
    case 19:
        return QStringLiteral("TBF");
    case 21:
        return QStringLiteral("EBL");
    case 23:
        return QStringLiteral("FPB");
    case 24:
        return QStringLiteral("RBBF");
    case 25:
        return QStringLiteral("AEB");
    case 26:
        return QStringLiteral("CBS");
    case 27:
        return QStringLiteral("PBU");
    case 28:
        return QStringLiteral("ACBL");
    case 30:
        return QStringLiteral("SBF");
    case 31:
        return QStringLiteral("DBF");
    default:
        return {};
    }
}

// Category 28 gives "ACBL" and opens that ranking with the options; category 15 gives an empty
// type and nothing opens.
void QVXMainViewController::showRankingsWithCategoryID(qint64 categoryID, const QString& options) {
    const QString type = rankingTypeForCategory(categoryID);
    if (!type.isEmpty())
        showRankings(type, options);
}

void QVXMainViewController::showSeriesArchives() {
    open(QStringLiteral("QVXSeriesArchivesViewController"), false);
}

// A null tournament is ignored. The result screen receives these few values rather than the
// tournament itself, and opens on the deal played last. showTournamentWithID ends here once the
// server has answered.
void QVXMainViewController::showTournament(const TournamentPtr& tournament, bool isFromArchive,
                                           const AuthorCommentsPtr& author) {
    if (!tournament)
        return;
    DealResultSetup setup;
    setup.categoryID = tournament->categoryID();
    setup.isClosedOrPlayed = tournament->isClosedOrPlayed();
    setup.dealID = tournament->lastPlayedDeal();
    setup.isFromArchive = isFromArchive;
    setup.author = author;
    open(DealResultScreen::kScreenClass, setup);
}

// A null archive is ignored and a private tournament leaves early for its own page. For the rest,
// the list of played deals and the deal count decide which deal the result screen opens on.
void QVXMainViewController::showTournamentArchive(const TournamentArchivePtr& archive,
                                                  const AuthorCommentsPtr& author) {
    if (!archive)
        return;
    if (archive->categoryID() == kPrivateTournamentCategory) {
        showPrivateTournamentArchive(archive);
        return;
    }
    // An archive without a list is treated like one with no played deals.
    const QJsonArray deals = archive->listPlayedDeals().value_or(QJsonArray());
    // A tournament of one deal shows that deal, or nothing before it is played.
    const bool oneDeal = archive->dealCount() == 1;
    if (oneDeal && deals.isEmpty())
        return;
    DealResultSetup setup;
    setup.categoryID = archive->categoryID();
    setup.isClosedOrPlayed = true;
    if (!deals.isEmpty()) {
        // With played deals 7, 8 and 9 in a longer tournament, the screen opens on 9, the last
        // one. The JSON entry may be a string or a number, and a number such as 9 becomes the text
        // "9". When nothing was played, the deal ID stays unset.
        const QJsonValue deal = oneDeal ? deals.first() : deals.last();
        setup.dealID = deal.isString() ? deal.toString() : QString::number(deal.toInteger());
    }
    setup.author = author;
    // A finished archive of 20 deals passes true. One of a single deal passes false even when
    // finished, and so does an unfinished one.
    setup.isFromArchive = !oneDeal && archive->isFinished();
    open(DealResultScreen::kScreenClass, setup);
}

// A private tournament's archive opens its page, asked with an empty password as the page keeps none.
void QVXMainViewController::showPrivateTournamentArchive(const TournamentArchivePtr& archive) {
    PrivateTournamentScreen::open(archive->tournamentID().value_or(QString()), QString(), this);
}

// Category 5 asks the session summaries for the duel and opens the duel popup. Other categories
// ask the result service and go on through showTournament. In both cases the controller may be
// deleted during the wait, so the callbacks use self and not this.
void QVXMainViewController::showTournamentWithID(const QString& tournamentID, qint64 category,
                                                 bool isFromArchive) {
    QPointer<QVXMainViewController> self(this);
    ActivityToken busy = wc().holdActivity();
    if (category == 5) {
        QVCore::sharedCore().summaries().getInfosForDuelTournamentID(
            tournamentID,
            [self, tournamentID, isFromArchive, busy](const DuelPtr& duel, const DuelHistoryPtr& history,
                                                      const ErrorPtr& error) mutable {
                busy.release();
                if (!self)
                    return;
                if (!duel || !history) {
                    wc().handleError(error);
                    return;
                }
                const QString popup = QStringLiteral("QVXPopupDuelViewController");
                // The flag given to contentOf is false when a screen of this class is current
                // already. playDuel works it out the same way, so the two should stay in step.
                ScreenNavigation::shared().open(
                    popup, DuelSetup{duel, history, tournamentID, isFromArchive},
                    ScreenPlace::contentOf(self, !isClass(self->m_current, popup)));
            });
        return;
    }
    // The deal result screen holds the overlay for its own loading once it opens.
    ResultService(QVCore::sharedCore().coreServer())
        .getResultDealForTournamentWithCategoryID(
            category, tournamentID,
            [self, isFromArchive, busy](const std::optional<ResultDealTournament>& answer,
                                        const ErrorPtr& error) mutable {
                if (!self)
                    return;
                if (!answer || !answer->tournament()) {
                    busy.release();
                    // An answer that has no tournament and no error ends quietly, with the overlay
                    // gone.
                    if (error)
                        wc().handleError(error);
                    return;
                }
                // The result screen opens before this token is released, so its own hold takes the
                // count from 1 to 2 and the release brings it back to 1. In the other order the
                // count would touch 0 and the overlay would be taken down and built again.
                self->showTournament(answer->tournament(), isFromArchive);
                busy.release();
            });
}

// A player ID of -1 stands for nobody and is ignored. With player 42 shown, asking for 42 does
// nothing and asking for 43 opens another profile screen; unlike settings, the current one is not
// refilled.
void QVXMainViewController::showCDV(qint64 playerID) {
    const QString profile = QStringLiteral("QVXPlayerProfileViewController");
    if (playerID == -1)
        return;
    if (isClass(m_current, profile)) {
        const PlayerProfileSetup* shown = m_current->screenSetup<PlayerProfileSetup>();
        if (shown && shown->playerID == playerID)
            return;
    }
    open(profile, PlayerProfileSetup{playerID});
}

void QVXMainViewController::showDuel(const DuelHistoryPtr& duelHistory) {
    const QString screenClass = QStringLiteral("QVXDuelViewController");
    DuelSetup setup;
    setup.duelHistory = duelHistory;
    open(screenClass, setup);
}

// Only the history is filled in here, whereas the duel branch of showTournamentWithID hands the
// same popup the duel, the tournament ID and the archive flag as well.
void QVXMainViewController::playDuel(const DuelHistoryPtr& duelHistory) {
    const QString popup = QStringLiteral("QVXPopupDuelViewController");
    DuelSetup setup;
    setup.duelHistory = duelHistory;
    ScreenNavigation::shared().open(popup, setup, ScreenPlace::contentOf(this, !isClass(m_current, popup)));
}

// The time comes in as an argument, so the result depends on the arguments alone. For 2 January
// 2001, 00:00 UTC, the difference is 86400000 ms and the query reads ts=86400.000000. The anchor
// is appended last and unchanged, so it must bring its own #.
QString QVXMainViewController::ulvaneSpecsAddress(const QString& host, const QString& languagePrefix,
                                                  const QDateTime& now, const QString& anchor) {
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    const double seconds = double(reference.msecsTo(now)) / 1000.0;
    const QString base = QStringLiteral("https://") + host;
    return base + QStringLiteral("/quavindel-server/conventions/") + languagePrefix +
           QStringLiteral("ulvaneSpecs.html?ts=") + QString::number(seconds, 'f', 6) + anchor;
}

void QVXMainViewController::openUlvaneSpecs(const QString& anchor) {
    const QString address =
        ulvaneSpecsAddress(QVCore::sharedCore().coreServer().server().host(),
                           L(QStringLiteral("ulvaneSpecsLng"), QStringLiteral("LocalizedHelpers")),
                           QDateTime::currentDateTimeUtc(), anchor);
    UsageTracker::shared().logContentView(anchor.isEmpty() ? QStringLiteral("Global") : anchor,
                                          QStringLiteral("UlvaneSpecs"), QString());
    QUrl url(address);
    // The server client allows plain http only on loopback; the page comes from the same server.
    if (QVCore::sharedCore().coreServer().protocolStr() == QLatin1String("http://"))
        url.setScheme(QStringLiteral("http"));
    // Without the newer web screen the page opens in the older one, through openClosablePage. Its
    // scheme check lets both schemes built here pass.
    if (!ScreenFactory::isRegistered(QStringLiteral("QVXWKWebViewController"))) {
        openClosablePage(url);
        return;
    }
    ScreenNavigation::shared().open(QStringLiteral("QVXWKWebViewController"), closablePage(url),
                                    ScreenPlace::alonePopup());
}

void QVXMainViewController::showStats() {
    open(QStringLiteral("QVXStatsViewController"), false);
}

// ---- Navigator ----

std::optional<QString> QVXMainViewController::imageNameForNotifKey(const QString& key) const {
    return QVXUtils::imageNameForNotifKeyWithKey(key);
}

bool QVXMainViewController::hasImageNamed(const QString& name) const {
    return ShellArt::contains(name);
}

// Only http and https go to the desktop; a link with another scheme, such as file, is ignored
// without a message.
void QVXMainViewController::openURLInBrowser(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        QDesktopServices::openUrl(url);
}

void QVXMainViewController::showWebPopup(const QUrl& url) {
    openClosablePage(url);
}

// The optional is handed on as it is, so the screen can still tell an absent serie from an empty
// one, which showRankings cannot.
void QVXMainViewController::showPreviousSerieRanking(const std::optional<QString>& previousSerie) {
    const QString screenClass = QStringLiteral("QVXSerieRankingViewController");
    SerieRankingSetup setup;
    setup.previousSerie = previousSerie;
    open(screenClass, setup);
}

// Nothing opens until the team data is there. periodID is the period asked for, while current is
// the one the data holds now, left empty when it holds none; the screen gets both beside the list
// of available periods.
void QVXMainViewController::showTeamPreviousRanking(const QString& division, const QString& periodID) {
    const TeamChampionshipDataPtr data = QVCore::sharedCore().teamData();
    if (!data)
        return;
    const QString screenClass = QStringLiteral("QVXTeamRankingViewController");
    const QString current = data->period() ? data->period()->periodID().value_or(QString()) : QString();
    open(screenClass, TeamRankingSetup{division, periodID, data, data->listAvailablePeriodID(), current});
}

} // namespace qv
