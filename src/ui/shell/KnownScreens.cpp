/*
 * Names screens and the set-up type each one takes, by calling a visitor once per entry. Names
 * that need no data come first, marked with typeid(void); the rest follow with the type of their
 * set-up struct, which several names may share. The visitor runs inside the call and decides what
 * to do with a pair; nothing is collected or returned here. A new name belongs either in the bare
 * list or in one of the typed lines, since a name put in both would be visited twice.
 */
#include "ui/shell/KnownScreens.h"

#include "ui/shell/AuthorSetup.h"
#include "ui/shell/BravoSetup.h"
#include "ui/shell/CategorySetup.h"
#include "ui/shell/ChatConversationSetup.h"
#include "ui/shell/ChatRoomsSetup.h"
#include "ui/shell/ConventionEditorSetup.h"
#include "ui/shell/DealCommentSetup.h"
#include "ui/shell/DealRankingSetup.h"
#include "ui/shell/DealResultSetup.h"
#include "ui/shell/DuelSetup.h"
#include "ui/shell/EditChatSetup.h"
#include "ui/shell/GameIDSetup.h"
#include "ui/shell/GameModeSetup.h"
#include "ui/shell/IntroSetup.h"
#include "ui/shell/LessonViewerSetup.h"
#include "ui/shell/LinDealSelectorSetup.h"
#include "ui/shell/LinPlayerSetup.h"
#include "ui/shell/LiveHomeSetup.h"
#include "ui/shell/LiveTableViewSetup.h"
#include "ui/shell/LiveViewerSetup.h"
#include "ui/shell/MessagePopupSetup.h"
#include "ui/shell/PairInvitationSetup.h"
#include "ui/shell/PerPairEndDealSetup.h"
#include "ui/shell/PerPairSettingSetup.h"
#include "ui/shell/PlayerDuelsSetup.h"
#include "ui/shell/PlayerProfileSetup.h"
#include "ui/shell/PrivateTournamentSetup.h"
#include "ui/shell/PrivateTournamentsSetup.h"
#include "ui/shell/PromptSetup.h"
#include "ui/shell/RankingsSetup.h"
#include "ui/shell/ReconnectSetup.h"
#include "ui/shell/RemoveChatParticipantsSetup.h"
#include "ui/shell/ReplayResultSetup.h"
#include "ui/shell/ReportDealSetup.h"
#include "ui/shell/SerieRankingSetup.h"
#include "ui/shell/SeriesHistorySetup.h"
#include "ui/shell/SettingsSetup.h"
#include "ui/shell/SignInPopupSetup.h"
#include "ui/shell/SuggestClubSetup.h"
#include "ui/shell/TeamInvitesSetup.h"
#include "ui/shell/TeamManageSetup.h"
#include "ui/shell/TeamPageSetup.h"
#include "ui/shell/TeamRankingSetup.h"
#include "ui/shell/TeamSearchSetup.h"
#include "ui/shell/TeamTourSetup.h"
#include "ui/shell/TournamentRankingSetup.h"
#include "ui/shell/WebPageSetup.h"

#include <QStringList>

namespace qv {

// The bare list is static, so it is built on the first call and reused by later ones. The visitor
// is called without a check: an empty std::function would throw std::bad_function_call at the
// first name.
void KnownScreens::forEach(const std::function<void(const QString&, std::type_index)>& visit) {
    // Screens opened without data.
    static const QStringList bare{
        QStringLiteral("QVXAccountAlreadyExistViewController"),
        QStringLiteral("QVXAccountCreatedViewController"),
        QStringLiteral("QVXAdminDeepLinkingViewController"),
        QStringLiteral("QVXChangeAccountViewController"),
        QStringLiteral("QVXChatMainViewController"),
        QStringLiteral("QVXCommentedDealsViewController"),
        QStringLiteral("QVXCommunityViewController"),
        QStringLiteral("QVXContactUsViewController"),
        QStringLiteral("QVXCreateTeamViewController"),
        QStringLiteral("QVXDuelPageViewController"),
        QStringLiteral("QVXEditProfileViewController"),
        QStringLiteral("QVXEditTeamDescriptionViewController"),
        QStringLiteral("QVXFederationViewController"),
        QStringLiteral("QVXFriendsViewController"),
        QStringLiteral("QVXHomeViewController"),
        QStringLiteral("QVXLinHomeViewController"),
        QStringLiteral("QVXMainMenuViewController"),
        QStringLiteral("QVXMainViewController"),
        QStringLiteral("QVXMessagesViewController"),
        QStringLiteral("QVXMyAccountViewController"),
        QStringLiteral("QVXNavigationViewController"),
        QStringLiteral("QVXNewChatViewController"),
        QStringLiteral("QVXNotificationsViewController"),
        QStringLiteral("QVXPTCreateViewController"),
        QStringLiteral("QVXPTHomeViewController"),
        QStringLiteral("QVXPTSearchViewController"),
        QStringLiteral("QVXSearchPlayersViewController"),
        QStringLiteral("QVXSeriesArchivesViewController"),
        QStringLiteral("QVXSeriesTournamentViewController"),
        QStringLiteral("QVXSignInViewController"),
        QStringLiteral("QVXStartupViewController"),
        QStringLiteral("QVXStatsViewController"),
        QStringLiteral("QVXTeamSearchPlayerViewController"),
        QStringLiteral("QVXTeamsHomeViewController"),
        QStringLiteral("QVXTimezoneViewController"),
        QStringLiteral("QVXTrainingViewController"),
        QStringLiteral("GameViewControllerX"),
    };
    // The void type is turned into a std::type_index like the others. None of the typed lines
    // below yields it, so comparing with typeid(void) is enough to tell a screen without set-up
    // data.
    for (const QString& screenClass : bare)
        visit(screenClass, typeid(void));
    // Chat options: the opener sets the room and close action through the screen's own interface.
    visit(QStringLiteral("QVXChatOptionsViewController"), typeid(void));

    // The unnamed pointer parameter is there only so that Setup can be deduced, and its value
    // isn't read, which is why the calls pass a typed null. What reaches the visitor is the struct
    // type, not the pointer type: "QVXIntroViewController" arrives with typeid(IntroSetup).
    const auto with = [&visit]<typename Setup>(std::initializer_list<const char*> names, Setup*) {
        // One visit per name, in the order written, all with the same type.
        for (const char* name : names)
            visit(QString::fromLatin1(name), typeid(Setup));
    };
    // Two names with one set-up give two visits, both with typeid(WebPageSetup).
    with({"QVXWebViewController", "QVXWKWebViewController"}, static_cast<WebPageSetup*>(nullptr));
    // typeid needs a complete type, so the header of the set-up must be included above; a forward
    // declaration would not compile.
    with({"QVXAuthorViewController"}, static_cast<AuthorSetup*>(nullptr));
    with({"QVXReportDealViewController"}, static_cast<ReportDealSetup*>(nullptr));
    with({"QVXSuggestClubViewController"}, static_cast<SuggestClubSetup*>(nullptr));
    with({"QVXIntroViewController"}, static_cast<IntroSetup*>(nullptr));
    // This set-up, LessonViewerSetup and LinDealSelectorSetup all carry a kursa and a chapter
    // number, but they are unrelated types to std::type_index, so one can't stand in for another.
    with({"QVXLinPlayerViewController"}, static_cast<LinPlayerSetup*>(nullptr));
    with({"QVXLessonViewer"}, static_cast<LessonViewerSetup*>(nullptr));
    with({"QVXLinDealSelectorViewController"}, static_cast<LinDealSelectorSetup*>(nullptr));
    with({"QVXReconnectViewController"}, static_cast<ReconnectSetup*>(nullptr));
    with({"QVXReplayResultViewController"}, static_cast<ReplayResultSetup*>(nullptr));
    // Four screens share PromptSetup, so the type alone does not tell which prompt is meant; the
    // name has to go with it.
    with({"QVXPromptEmailViewController", "QVXChoosePseudoViewController", "QVXPromptPasswordViewController",
          "QVXOptinViewController"},
         static_cast<PromptSetup*>(nullptr));
    with({"QVXSignInPopupViewController"}, static_cast<SignInPopupSetup*>(nullptr));
    // The compiler can't check a pairing: any complete type would build here, so a wrong one would
    // show only at run time, where the pair is used.
    with({"QVXPlayerProfileViewController"}, static_cast<PlayerProfileSetup*>(nullptr));
    with({"QVXSeriesHistoryViewController"}, static_cast<SeriesHistorySetup*>(nullptr));
    with({"QVXPopupNotifViewController"}, static_cast<MessagePopupSetup*>(nullptr));
    with({"QVXGameModeViewController"}, static_cast<GameModeSetup*>(nullptr));
    // Another shared type: a map keyed by set-up type would keep just one of these three names, so
    // the name is the usable key.
    with({"QVXArchiveViewController", "QVXChallengeElitesViewController", "QVXMasterPointsViewController"},
         static_cast<CategorySetup*>(nullptr));
    // The ranking screens don't share a set-up: series, team, deal, tournament and general
    // rankings each have their own type and therefore their own line.
    with({"QVXSerieRankingViewController"}, static_cast<SerieRankingSetup*>(nullptr));
    with({"QVXPopupDuelViewController", "QVXDuelViewController"}, static_cast<DuelSetup*>(nullptr));
    with({"QVXBravoViewController"}, static_cast<BravoSetup*>(nullptr));
    with({"QVXPlayerDuelsViewController"}, static_cast<PlayerDuelsSetup*>(nullptr));
    with({"QVXTeamRankingViewController"}, static_cast<TeamRankingSetup*>(nullptr));
    with({"QVXTeamViewController"}, static_cast<TeamPageSetup*>(nullptr));
    with({"QVXTeamTourViewController"}, static_cast<TeamTourSetup*>(nullptr));
    with({"QVXTeamSearchViewController"}, static_cast<TeamSearchSetup*>(nullptr));
    with({"QVXTeamInvitesViewController"}, static_cast<TeamInvitesSetup*>(nullptr));
    with({"QVXTeamManageViewController"}, static_cast<TeamManageSetup*>(nullptr));
    with({"QVXMultiChatViewController"}, static_cast<ChatConversationSetup*>(nullptr));
    with({"QVXSettingsViewController"}, static_cast<SettingsSetup*>(nullptr));
    // The names follow no common suffix: "QVXAccountConventionGroups" stands here beside names
    // ending in "ViewController", and "QVXLessonViewer" and "QVXPerPairEndDealPopup" differ again.
    // A name can't be built by rule and must be spelled in full.
    with({"QVXAccountConventionEditorViewController", "QVXAccountConventionGroups",
          "QVXAccountConventionsViewController", "QVXIntroConventionViewController"},
         static_cast<ConventionEditorSetup*>(nullptr));
    with({"QVXPerPairEndDealPopup"}, static_cast<PerPairEndDealSetup*>(nullptr));
    with({"QVXPerPairSettingViewController"}, static_cast<PerPairSettingSetup*>(nullptr));
    with({"QVXPairInvitationPopup"}, static_cast<PairInvitationSetup*>(nullptr));
    with({"QVXDealCommentViewController"}, static_cast<DealCommentSetup*>(nullptr));
    // A set-up's name need not echo its screen's: this one takes DealResultSetup, as
    // "QVXMultiChatViewController" takes ChatConversationSetup.
    with({"QVXDealViewController"}, static_cast<DealResultSetup*>(nullptr));
    with({"QVXDealRankingViewController"}, static_cast<DealRankingSetup*>(nullptr));
    with({"QVXTournamentRankingViewController"}, static_cast<TournamentRankingSetup*>(nullptr));
    with({"QVXChatRoomContainerViewController"}, static_cast<ChatRoomsSetup*>(nullptr));
    with({"QVXRankingsViewController"}, static_cast<RankingsSetup*>(nullptr));
    with({"QVXEditChatViewController"}, static_cast<EditChatSetup*>(nullptr));
    with({"QVXRemoveChatParticipantsViewController"}, static_cast<RemoveChatParticipantsSetup*>(nullptr));
    // Live broadcast.
    with({"QVXTVHomeViewController"}, static_cast<LiveHomeSetup*>(nullptr));
    // Takes event, table and match, whereas "QVXTVGameViewController" at the end takes a table and
    // a deal; the two live set-ups are not interchangeable.
    with({"QVXTVCoreViewController"}, static_cast<LiveViewerSetup*>(nullptr));
    // Private tournaments.
    with({"QVXPTTournamentViewController"}, static_cast<PrivateTournamentSetup*>(nullptr));
    // Mind the plural: PrivateTournamentsSetup goes with this screen, the singular
    // PrivateTournamentSetup with the one above. Swapping them would still compile.
    with({"QVXPTManageViewController"}, static_cast<PrivateTournamentsSetup*>(nullptr));
    with({"QVXTVGameViewController"}, static_cast<LiveTableViewSetup*>(nullptr));
}

} // namespace qv
