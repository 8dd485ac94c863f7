#pragma once

#include "records/DealResultSummary.h"
#include "records/FederalTournament.h"
#include "records/GameView.h"
#include "records/TableTournament.h"
#include "records/TrainingSummary.h"
#include "results/DealPlayButtonRule.h"
#include "server/Error.h"
#include "ui/shell/DealResultScreen.h"
#include "ui/shell/QVXViewController.h"

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QTableWidget;
class QTextEdit;
class QFrame;
class QBoxLayout;
class QHBoxLayout;

namespace qv {

class DealFigureLabel;
class QVXBadgeView;
class QVXClickView;
class QVXRoundedButton;
class SpeechSink;

// The result of one deal of one tournament, for every category: the deal band, the player's result
// and standing (or the free-training totals), the most played contracts, the tournament's deals,
// the three deal texts and the buttons that lead on.
class QVXDealViewController : public QVXViewController, public DealResultScreen {
    Q_OBJECT
public:
    using SummaryHandler = std::function<void(const std::optional<DealResultSummary>&, const ErrorPtr&)>;
    // Fetches a deal's summary; replaced by tests.
    using Loader = std::function<void(const QString& dealID, qint64 category, qint64 nbMax, SummaryHandler)>;
    // Title, message, button, handler (may be empty).
    using InfoPopup =
        std::function<void(const QString&, const QString&, const QString&, std::function<void()>)>;

    explicit QVXDealViewController(QWidget* parent = nullptr);
    ~QVXDealViewController() override;

    static void registerScreen();
    QString screenClass() const override { return kScreenClass; }
    QSize sizeHint() const override { return {1280, 800}; }
    QSize minimumSizeHint() const override { return {800, 600}; }

    // ---- DealResultScreen ----
    void setDealID(const std::optional<QString>& dealID) override { m_dealID = dealID; }
    void setCategoryID(qint64 categoryID) override { m_categoryID = categoryID; }
    void setAuthor(const AuthorCommentsPtr& author) override { m_author = author; }
    void setIsClosedOrPlayed(bool closedOrPlayed) override { m_isClosedOrPlayed = closedOrPlayed; }
    void setIsFromArchive(bool fromArchive) override { m_fromArchive = fromArchive; }
    void setFromGame(bool fromGame) override { m_fromGame = fromGame; }
    void setPlayVoice(bool playVoice) override { m_playVoice = playVoice; }
    void setDontUpdateTraining(bool dontUpdate) override { m_dontUpdateTraining = dontUpdate; }

    const std::optional<QString>& dealID() const { return m_dealID; }
    qint64 categoryID() const { return m_categoryID; }
    bool isClosedOrPlayed() const { return m_isClosedOrPlayed; }
    bool fromGame() const { return m_fromGame; }
    const std::optional<DealResultSummary>& data() const { return m_data; }
    const std::optional<DealResult>& dealResult() const { return m_dealResult; }
    qint32 dealIndex() const { return m_dealIndex; }
    double fontSize1() const { return m_fontSize1; }
    TournamentPtr tournament() const;
    DealPlayButtonRule::Action playAction() const { return m_playAction; }

    // ---- Lifecycle ----
    void viewDidAppear() override;
    void viewWillDisappear() override;

    // ---- Loading and display ----
    void loadDeal(const QString& dealID, qint64 category);
    void update(bool reload);
    void updateCumul(const std::optional<TrainingSummary>& summary);
    void updateFontLabel();
    void setupPlayButton(const TournamentPtr& tournament);

    // ---- Navigation ----
    void onPlay();
    void onNext();
    void onHome();
    void noMoreCommented();
    void openNextInstantTournaments();
    void openNextFederalTournaments();
    void popupToFederalTournamentHome();
    void onReplay();
    void replay(bool skipBids);
    void onViewGame();
    void showGameForResult(const std::optional<QString>& gameID);
    // A most-played-contract row: by its game, or by deal, score and contract without one.
    void showGameForResult(const TournamentResultPtr& row, const QString& dealID);
    // The viewed game at the table, or the error of its answer.
    void openViewedGame(const std::optional<GameView>& view, const ErrorPtr& error);
    void onRanking();
    void onViewAllContracts();
    void onViewAllPlayers();
    void openDealRanking(const char* defaultTab);
    void onComments();
    void onReport();
    void onClose();
    void onParHelp();

    // ---- Injection for tests ----
    void setLoader(Loader loader) { m_loader = std::move(loader); }
    void setInfoPopup(InfoPopup popup) { m_infoPopup = std::move(popup); }
    void setSpeechSink(SpeechSink* sink) { m_synthesizer = sink; }
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

protected:
    void initView() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeResultBox(const QString& name, QLabel*& title, DealFigureLabel*& result,
                           DealFigureLabel*& rank, QWidget*& topBand);
    QWidget* makeBlock(const QString& name, const QString& titleKey, QLabel*& title);
    QTextEdit* makeTextView(const QString& name);
    QVXRoundedButton* makeButton(const QString& name, const QString& titleKey, const QColor& color, bool big);
    void showEmptyState();
    void fillContracts();
    void fillDeals();
    void selectShownDeal();
    void contractsSelectionChanged();
    void dealsSelectionChanged();
    void speakResult();
    void openTable(const std::optional<TableTournament>& answer, const ErrorPtr& error, bool keepBelow,
                   bool replayDisabled = false);
    void pushScreen(QVXViewController* screen);
    void fitSmallButtons();
    void showInfo(const QString& title, const QString& message, const QString& button,
                  std::function<void()> handler);
    void showOverlay();
    void hideOverlay();
    void handleError(const ErrorPtr& error);
    QString language() const;

    // Opening properties.
    std::optional<QString> m_dealID;
    qint64 m_categoryID = -1;
    AuthorCommentsPtr m_author;
    bool m_isClosedOrPlayed = false;
    bool m_fromArchive = false;
    bool m_fromGame = false;
    bool m_playVoice = false;
    bool m_dontUpdateTraining = false;

    // Loaded state; changed only by a successful answer.
    std::optional<DealResultSummary> m_data;
    qint32 m_dealIndex = -1;
    std::optional<DealResult> m_dealResult;
    double m_fontSize1 = 28;
    quint64 m_loadGeneration = 0;
    // Selecting the shown deal in code must not load it.
    bool m_selectingInCode = false;
    bool m_observesTraining = false;
    DealPlayButtonRule::Action m_playAction = DealPlayButtonRule::Action::none;

    // Views.
    QLabel* m_titleLabel = nullptr;
    QWidget* m_dealZone = nullptr;
    QLabel* m_dealNumLabel = nullptr;
    QLabel* m_dealResultDeclLabel = nullptr;
    QLabel* m_dealResultLabel = nullptr;
    QLabel* m_dealResultContract = nullptr;
    QLabel* m_generalDealTitle = nullptr;
    DealFigureLabel* m_generalDealResult = nullptr;
    DealFigureLabel* m_generalDealRank = nullptr;
    QWidget* m_dealResultBg2 = nullptr;
    QLabel* m_generalTournamentTitle = nullptr;
    DealFigureLabel* m_generalTournamentResult = nullptr;
    DealFigureLabel* m_generalTournamentRank = nullptr;
    QAbstractButton* m_rankingButton = nullptr;
    QTableWidget* m_contractsTableView = nullptr;
    QLabel* m_contractsInfoNotAvailable = nullptr;
    QVXRoundedButton* m_buttonSeeAllContracts = nullptr;
    QVXRoundedButton* m_buttonSeeAllPlayers = nullptr;
    QTableWidget* m_dealsTableView = nullptr;
    QTextEdit* m_cardPlay = nullptr;
    QTextEdit* m_par = nullptr;
    QTextEdit* m_analysis = nullptr;
    QVXRoundedButton* m_parHelpButton = nullptr;
    QVXClickView* m_commentsBg = nullptr;
    QLabel* m_commentsLabel = nullptr;
    QVXBadgeView* m_commentsBadge = nullptr;
    QFrame* m_commentsSep = nullptr;
    QWidget* m_bottomButtonsView = nullptr;
    QHBoxLayout* m_bottomButtonsLayout = nullptr;
    QBoxLayout* m_tablesLayout = nullptr;
    QVXRoundedButton* m_buttonJouer = nullptr;
    QVXRoundedButton* m_buttonClose = nullptr;
    QVXRoundedButton* m_buttonRejouer = nullptr;
    QVXRoundedButton* m_buttonRevoir = nullptr;
    QVXRoundedButton* m_buttonSignaler = nullptr;

    Loader m_loader;
    InfoPopup m_infoPopup;
    SpeechSink* m_synthesizer = nullptr;
    std::function<QDateTime()> m_now;
};

} // namespace qv
