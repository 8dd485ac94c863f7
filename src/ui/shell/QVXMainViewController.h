#pragma once

#include "records/AuthorComments.h"
#include "records/DuelHistory.h"
#include "records/Navigator.h"
#include "records/Tournament.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXHomeViewController.h"
#include "ui/shell/QVXMainMenuViewController.h"
#include "ui/shell/QVXViewController.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QPointer>

#include <functional>

namespace qv {

class QVXMainWindowController;

// The signed-in main screen: the menu column and the content area with its own back history.
// Screens pushed on the history leave the content area alive; a screen dropped from it is deleted.
class QVXMainViewController : public QVXViewController, public MainScreen, public Navigator {
    Q_OBJECT
    // The top of the navigation buttons: 10, or 60 while a notice banner is shown.
    Q_PROPERTY(int navButtonsTopSpace READ navButtonsTopSpace WRITE setNavButtonsTopSpace)
public:
    static inline const QString kNotifNavButtonStateChanged =
        QStringLiteral("kNotifOSXNavButtonStateChanged");
    static constexpr int kFixedWidth = 600;

    // The main screen, its menu, the home screen and the panel stack.
    static void registerScreens();

    explicit QVXMainViewController(QWidget* parent = nullptr);
    ~QVXMainViewController() override;

    QVXMainMenuViewController* mainMenu() const { return m_mainMenu; }
    QVXHomeViewController* home() const { return m_home; }
    QWidget* rightView() const { return m_rightView; }
    QVXRoundedButton* backButton() const { return m_backButton; }
    int navButtonsTopSpace() const { return m_navButtonsTopSpace; }
    void setNavButtonsTopSpace(int top);
    QList<QVXViewController*> stack() const;

    // ---- Content stack ----
    void addCurrentViewControllerToStack() override;
    Q_INVOKABLE void showPrevious() override;
    void clearStack(bool keepHome) override;
    void clean() override;
    void addHomeToStack();
    QVXViewController* getCurrentViewController() const override { return m_current; }
    QVXViewController* getPreviousViewController() const override;
    Q_INVOKABLE QString currentContentClass() const;
    bool screenIsDuels() const;
    void selectMenuItem(int itemType) override;
    void currentFailedForServerAway() override;
    // Yes and No swapped on purpose: the safe answer sits where the eye lands first.
    void showNotSavedWarning(std::function<void()> yes, std::function<void()> no);
    // True while the captain is asked about unsaved team changes: nothing may move before the
    // answer, and leaving runs retry.
    bool blockedByUnsavedTeam(std::function<void()> retry);
    void disconnect();

    // ---- Show operations ----
    void showHome(bool recreate) override;
    void showFriends() override;
    void showCommunity();
    void showChat() override;
    void showNotif();
    void showAccount();
    void showEditProfile() override;
    void showChangeAccount();
    void showSettings(int page) override;
    void showHelp();
    void showContactUs() override;
    void showSerie() override;
    void showTimezone() override;
    void showTraining() override;
    void showDuelPage() override;
    void showCommentedDeals() override;
    void showChallengeSerie(qint64 category) override;
    void showLinHome() override;
    void showMastersPoints(qint64 category) override;
    void showTeamChampionship() override;
    void showCreateTeam();
    void showPrivateTournaments() override;
    void showSearchPlayers();
    void showQVLive() override;
    void showRankings(bool federation) override;
    void showRankings(const QString& type, const QString& options) override;
    void showRankingsWithCategoryID(qint64 categoryID, const QString& options) override;
    void showSeriesArchives();
    void showTournament(const TournamentPtr& tournament, bool isFromArchive,
                        const AuthorCommentsPtr& author = nullptr);
    void showTournamentWithID(const QString& tournamentID, qint64 category, bool isFromArchive) override;
    void showTournamentArchive(const TournamentArchivePtr& archive, const AuthorCommentsPtr& author) override;
    void showCDV(qint64 playerID) override;
    void showDuel(const DuelHistoryPtr& duelHistory);
    void playDuel(const DuelHistoryPtr& duelHistory);
    // A window popup: it needs no main screen, so the table's settings reach it too.
    static void openUlvaneSpecs(const QString& anchor);
    void showStats();

    // ---- Navigator ----
    std::optional<QString> imageNameForNotifKey(const QString& key) const override;
    bool hasImageNamed(const QString& name) const override;
    void showRankings(const std::optional<QString>& type, const std::optional<QString>& options) override;
    void openURLInBrowser(const QUrl& url) override;
    void showWebPopup(const QUrl& url) override;
    void showPreviousSerieRanking(const std::optional<QString>& previousSerie) override;
    void showTeamPreviousRanking(const QString& division, const QString& periodID) override;

    // The ranking type text of a tournament category; empty when the category has no ranking.
    static QString rankingTypeForCategory(qint64 categoryID);
    // The robot's conventions page, stamped with the seconds since 1 January 2001.
    static QString ulvaneSpecsAddress(const QString& host, const QString& languagePrefix,
                                      const QDateTime& now, const QString& anchor);
    // Screens whose back button is drawn for a dark background.
    static bool hasDarkBackButton(const QString& screenClass);

    void viewWillAppear() override;
    void viewDidAppear() override;
    QSize sizeHint() const override { return {1024, 720}; }

protected:
    void initView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeContent(QVXViewController* screen, bool addToStack, bool widthFixed) override;
    void replaceContent(QVXViewController* screen) override;
    static bool isClass(const QVXViewController* screen, const QString& screenClass);
    static QVXMainWindowController& wc();
    // Into this content area through ScreenNavigation. Reused: nothing when the current screen is
    // of that class already.
    QVXViewController* open(const QString& screenClass, bool reused);
    template <typename Setup> QVXViewController* open(const QString& screenClass, const Setup& setup);
    void showPrivateTournamentArchive(const TournamentArchivePtr& archive);
    QVXHomeViewController* ensureHome();
    void postNavState();
    void updateNavButtons(bool previous);
    void placeCurrent();
    void retire(QVXViewController* screen);
    void dropFocus(QWidget* leaving);
    void markMenu(int type);
    void appearAgainWhenServerBack();

    QPointer<QWidget> m_leftView;
    QPointer<QWidget> m_rightView;
    QPointer<QWidget> m_shelf;
    QWidget* m_focusHolder = nullptr;
    QPointer<QVXRoundedButton> m_backButton;
    QPointer<QVXMainMenuViewController> m_mainMenu;
    QPointer<QVXHomeViewController> m_home;
    QPointer<QVXViewController> m_current;
    // The current screen, when what it loaded could not reach the server.
    QPointer<QVXViewController> m_loadedWhileAway;
    bool m_currentFixed = false;
    int m_navButtonsTopSpace = 10;
    QList<QPointer<QVXViewController>> m_stack;
};

} // namespace qv
