/*
 * Declares the deal result screen, which owns its views and table models, keeps the deal in a
 * DealResultState and leaves the ways out of the screen to a DealResultNavigator. The inline
 * setters and getters mostly pass straight through to these two, so there is one copy of how the
 * screen was opened and of what is loaded. A deal comes in through viewDidAppear() or loadDeal()
 * and is drawn by update(). The view pointers are null until initView() has run, so code that can
 * run earlier tests them first.
 */
#pragma once

#include "records/DealResultSummary.h"
#include "records/TrainingSummary.h"
#include "results/DealPlayButtonRule.h"
#include "results/DealResultState.h"
#include "ui/results/DealResultNavigator.h"
#include "ui/shell/DealResultScreen.h"
#include "ui/shell/QVXViewController.h"

#include <QDateTime>
#include <QModelIndex>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QTextEdit;
class QFrame;
class QBoxLayout;
class QScrollArea;
class QHBoxLayout;

namespace qv {

class DealFigureLabel;
class ModelTableView;
class MostPlayedContractsModel;
class TournamentDealsModel;
class QVXBadgeView;
class QVXClickView;
class QVXRoundedButton;
class SpeechQueue;

// The result of one deal of one tournament, for every category: the deal band, the player's result
// and standing (or the free-training totals), the most played contracts, the tournament's deals,
// the three deal texts and the buttons that lead on.
class QVXDealViewController : public QVXViewController {
    Q_OBJECT
public:
    using SummaryHandler = DealResultState::SummaryHandler;
    using Loader = DealResultState::Loader;
    using InfoPopup = DealResultNavigator::InfoPopup;

    // The default setup lets a screen be made first and described through the setters below. The
    // deal id then has to be set before viewDidAppear(), which loads the deal.
    explicit QVXDealViewController(const DealResultSetup& setup = {}, QWidget* parent = nullptr);
    ~QVXDealViewController() override;

    static void registerScreen();
    QString screenClass() const override { return DealResultScreen::kScreenClass; }
    bool readsAgainWhenServerBack() const override { return true; }
    QSize sizeHint() const override { return {1280, 800}; }
    QSize minimumSizeHint() const override { return {800, 600}; }

    // ---- How it was opened ----
    void setDealID(const std::optional<QString>& dealID) { m_state->setDealID(dealID); }
    // To be called before the views are built: initView() reads the category once for the band's
    // colour, the comment bar and the help anchor. A later change reaches what update() draws but
    // not those.
    void setCategoryID(qint64 categoryID) { m_state->setCategoryID(categoryID); }
    void setAuthor(const AuthorCommentsPtr& author) { m_state->setAuthor(author); }
    void setIsClosedOrPlayed(bool closedOrPlayed) { m_state->setIsClosedOrPlayed(closedOrPlayed); }
    void setIsFromArchive(bool fromArchive) { m_state->setIsFromArchive(fromArchive); }
    void setFromGame(bool fromGame) { m_state->setFromGame(fromGame); }
    // Speech also needs the player's own voice setting; if either is off, the result is not
    // spoken.
    void setPlayVoice(bool playVoice) { m_state->setPlayVoice(playVoice); }
    // Read when the screen appears. Setting it later does not remove a training observer already
    // registered.
    void setDontUpdateTraining(bool dontUpdate) { m_state->setDontUpdateTraining(dontUpdate); }

    DealResultState& state() const { return *m_state; }
    DealResultNavigator& navigator() const { return *m_navigator; }
    const std::optional<QString>& dealID() const { return m_state->dealID(); }
    qint64 categoryID() const { return m_state->categoryID(); }
    bool isClosedOrPlayed() const { return m_state->isClosedOrPlayed(); }
    bool fromGame() const { return m_state->fromGame(); }
    // Absent while no deal is loaded, so it has to be tested before use.
    const std::optional<DealResultSummary>& data() const { return m_state->data(); }
    const std::optional<DealResult>& dealResult() const { return m_state->dealResult(); }
    // Counts from 1, unlike the rows of the deals table.
    qint32 dealIndex() const { return m_state->dealIndex(); }
    double fontSize1() const { return m_fontSize1; }
    TournamentPtr tournament() const { return m_state->tournament(); }
    DealPlayButtonRule::Action playAction() const { return m_navigator->playAction(); }

    // ---- Lifecycle ----
    void viewDidAppear() override;
    void viewWillDisappear() override;

    // ---- Loading and display ----
    void loadDeal(const QString& dealID, qint64 category) { m_state->load(dealID, category); }
    void update(bool reload);
    void updateCumul(const std::optional<TrainingSummary>& summary);
    void updateFontLabel();
    void setupPlayButton(const TournamentPtr& tournament);

    // ---- Injection for tests ----
    void setLoader(Loader loader) { m_state->setLoader(std::move(loader)); }
    void setInfoPopup(InfoPopup popup) { m_navigator->setInfoPopup(std::move(popup)); }
    void setClock(std::function<QDateTime()> now) { m_navigator->setClock(std::move(now)); }

protected:
    void initView() override;
    void resizeEvent(QResizeEvent* event) override;
    // Follows the resizes of views whose contents are sized by hand: the standing's box, the five
    // fitted buttons and the body's viewport.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showLoaded();
    void showEmptyState();
    void fillContracts();
    void fillDeals();
    void selectShownDeal();
    void contractClicked(const QModelIndex& index);
    void dealsSelectionChanged();
    void speakResult();
    void fitSmallButtons();
    void fitContractsTable();
    void showOwnContract();
    // A title too long for its big button is written smaller, down to the small buttons' size.
    void fitBigButton(QVXRoundedButton* button);
    void fitSmallButton(QVXRoundedButton* button);
    QString language() const;

    // Declared before the navigator, and that order has to stay: members are initialised in the
    // order of declaration, and the navigator is built on a reference to the state.
    DealResultState* m_state;
    DealResultNavigator* m_navigator;
    MostPlayedContractsModel* m_contracts;
    TournamentDealsModel* m_deals;
    // 28 stands until updateFontLabel() works out a size from the screen's own.
    double m_fontSize1 = 28;
    // Selecting the shown deal in code must not load it.
    bool m_selectingInCode = false;
    // Set together with the training observer and not reset, as the observer stays registered
    // until the screen is destroyed.
    bool m_observesTraining = false;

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
    // Stays null in category 1 and, elsewhere, until the first update with a loaded deal.
    QAbstractButton* m_rankingButton = nullptr;
    ModelTableView* m_contractsTableView = nullptr;
    QLabel* m_contractsInfoNotAvailable = nullptr;
    QVXRoundedButton* m_buttonSeeAllContracts = nullptr;
    QVXRoundedButton* m_buttonSeeAllPlayers = nullptr;
    ModelTableView* m_dealsTableView = nullptr;
    QTextEdit* m_cardPlay = nullptr;
    QTextEdit* m_par = nullptr;
    QTextEdit* m_analysis = nullptr;
    QVXRoundedButton* m_parHelpButton = nullptr;
    QVXClickView* m_commentsBg = nullptr;
    QLabel* m_commentsLabel = nullptr;
    QVXBadgeView* m_commentsBadge = nullptr;
    QFrame* m_commentsSep = nullptr;
    QWidget* m_bottomButtonsView = nullptr;
    // Emptied and filled again each time setupPlayButton() runs, so a widget added to it elsewhere
    // would not keep its place.
    QHBoxLayout* m_bottomButtonsLayout = nullptr;
    // Its direction is also the record of whether the tables are stacked: fitSmallButtons() sets
    // it and fitContractsTable() reads it.
    QBoxLayout* m_tablesLayout = nullptr;
    QScrollArea* m_bodyScroller = nullptr;
    QVXRoundedButton* m_buttonJouer = nullptr;
    QVXRoundedButton* m_buttonClose = nullptr;
    QVXRoundedButton* m_buttonRejouer = nullptr;
    QVXRoundedButton* m_buttonRevoir = nullptr;
    QVXRoundedButton* m_buttonSignaler = nullptr;

    // The sound layer's voice, made with the screen's views.
    SpeechQueue* m_synthesizer = nullptr;
};

} // namespace qv
