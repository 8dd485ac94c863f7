/*
 * Shows a team's results, for one tour if m_tourID is set and otherwise for the period in
 * m_periodID. initView builds the widgets and a table still without results; viewWillAppear and
 * choose then call loadResults, whose reply stores the list and rebuilds the table. The
 * championship data taken from QVCore when the screen appears feeds the title, the choices of the
 * selector and the opening of the rankings.
 */
#include "ui/teams/QVXTeamTourViewController.h"

#include "calls/TeamService.h"
#include "platform/ActivityToken.h"
#include "platform/Localization.h"
#include "server/QVErrors.h"
#include "session/QVCore.h"
#include "teams/TeamResultRows.h"
#include "ui/kit/ListTable.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/ScreenTitle.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupButtonData.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/TeamRankingSetup.h"
#include "ui/teams/QVXButtonCellTeamRanking.h"
#include "ui/teams/QVXTeamNoResultCell.h"
#include "ui/teams/QVXTeamTourCell.h"
#include "ui/teams/QVXTeamTourHeaderCell.h"
#include "ui/teams/TeamCellLabel.h"
#include "ui/teams/TeamLink.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr int kRankingHeight = 50;
constexpr int kMaxTableWidth = 900;

} // namespace

// Just stores the setup; the widgets are made in initView and stay null until then.
QVXTeamTourViewController::QVXTeamTourViewController(const TeamScreens::TeamTourSetup& setup, QWidget* parent)
    : QVXViewController(parent)
    , m_period(setup.period)
    , m_teamID(setup.teamID)
    , m_teamName(setup.teamName)
    , m_tourID(setup.tourID)
    , m_hideRanking(setup.hideRanking) {}

QVXTeamTourViewController::~QVXTeamTourViewController() = default;

void QVXTeamTourViewController::initView() {
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, QVColors::lightBackground());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 14, 20, 16);
    column->setSpacing(10);

    m_titleLabel = ScreenTitle::make(this, L(QStringLiteral("myTeamResults")));
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setFont(UIDefs::lightFontOfSize(22));
    ViewUtils::setPaletteColor(m_titleLabel, QPalette::WindowText, QVColors::textOnBackground());
    column->addWidget(m_titleLabel);

    m_btn = new QVXButtonCellTeamRanking(this);
    m_btn->setObjectName(QStringLiteral("btn"));
    m_btn->setBorderColor(QVColors::outlineGrey());
    m_btn->setFixedHeight(38);
    m_btn->setMinimumWidth(320);
    connect(m_btn, &QAbstractButton::clicked, this, &QVXTeamTourViewController::onBtn);
    column->addWidget(m_btn, 0, Qt::AlignHCenter);

    // A single column without items: reloadTable puts one widget into each row.
    m_tableview = new QTableWidget(0, 1, this);
    m_tableview->setObjectName(QStringLiteral("tableview"));
    ListTable::setUp(m_tableview);
    m_tableview->setSelectionMode(QAbstractItemView::NoSelection);
    m_tableview->setMaximumWidth(kMaxTableWidth);
    // Centred, as wide as the screen allows up to its maximum.
    auto* centre = new QHBoxLayout;
    centre->addStretch(1);
    // The stretch of 100 against 1 on either side gives the table nearly all the width until it
    // reaches its maximum. On a screen 1300 wide, 1260 remain inside the margins: the table stops
    // at 900 and about 180 goes to each side.
    centre->addWidget(m_tableview, 100);
    centre->addStretch(1);
    column->addLayout(centre, 1);

    m_rankingBtn = new QVXRoundedButton(this);
    m_rankingBtn->setObjectName(QStringLiteral("rankingBtn"));
    m_rankingBtn->setColor(QVColors::buttonGrey());
    m_rankingBtn->setTitleColor(Qt::white);
    m_rankingBtn->setFont(UIDefs::buttonFontBig());
    m_rankingBtn->setTitle(L(QStringLiteral("Rankings")));
    m_rankingBtn->setCommon(true);
    m_rankingBtn->setFixedSize(300, kRankingHeight);
    connect(m_rankingBtn, &QAbstractButton::clicked, this, &QVXTeamTourViewController::onRanking);
    column->addWidget(m_rankingBtn, 0, Qt::AlignHCenter);

    // Gives loadResults a period to ask for when no tour is set. Without a period, m_periodID
    // stays empty.
    if (m_period)
        m_periodID = m_period->periodID();
    updateTourButton();
    // Nothing is loaded yet, so this shows the legend and the line for no results until a reply
    // comes.
    reloadTable();
}

void QVXTeamTourViewController::viewWillAppear() {
    // The title and button used below are created by initView, so the view has to be loaded first.
    loadViewIfNeeded();
    loadResults();
    // Read again at each appearance, so that title and choices follow the current session data; it
    // may be null.
    m_data = QVCore::sharedCore().teamData();
    if (m_data) {
        m_titleLabel->setText(L(TeamResultRows::titleKey(m_data.get(), m_teamID)));
    } else {
        TeamLink::warnWithoutSummary(this, false);
    }
    if (m_hideRanking) {
        // Collapsed: a hidden button keeps neither its height nor the space above it.
        m_rankingBtn->setFixedHeight(0);
        m_rankingBtn->hide();
    }
}

// Requests the list for the current mode. In period mode without a period ID there is nothing to
// ask for, and the table stays as it is.
void QVXTeamTourViewController::loadResults() {
    if (!tourMode() && !m_periodID)
        return;
    // The reply can come after the screen is gone; the QPointer is then null and the reply is
    // dropped.
    const QPointer<QVXTeamTourViewController> self(this);
    // Shared because the callback has to be copyable. The token is released before the check on
    // self, so that the busy state ends even if the screen was closed meanwhile.
    auto busy = std::make_shared<ActivityToken>(QVXMainWindowController::wController().holdActivity());
    TeamService service(QVCore::sharedCore().coreServer());
    const QString teamID = m_teamID.value_or(QString());
    if (tourMode()) {
        // tourMode() is true exactly when m_tourID has a value, which makes the dereference valid.
        service.getTourResultWithTeamID(
            teamID, *m_tourID,
            [self, busy](const std::optional<QList<TourResultPtr>>& list, const ErrorPtr& error) {
                busy->release();
                if (!self)
                    return;
                // Stored even when the request failed: an empty optional replaces the earlier
                // results, and the table falls back to its line for no results before the error is
                // handled.
                self->m_tourResults = list;
                self->reloadTable();
                if (!list)
                    QVXMainWindowController::wController().handleError(error);
            });
        return;
    }
    // Reached in period mode alone, where the check at the top has made sure of m_periodID. The
    // reply is treated as for a tour, but goes to m_periodResults.
    service.getPeriodResultWithTeamID(
        teamID, *m_periodID,
        [self, busy](const std::optional<QList<PeriodResultPtr>>& list, const ErrorPtr& error) {
            busy->release();
            if (!self)
                return;
            self->m_periodResults = list;
            self->reloadTable();
            if (!list)
                QVXMainWindowController::wController().handleError(error);
        });
}

// Rebuilds all rows from the list of the current mode. The count is an optional so that rowCount
// can tell a list that is absent from one with no entries; both end up as the legend and a line
// for no results.
void QVXTeamTourViewController::reloadTable() {
    const bool tour = tourMode();
    const std::optional<qsizetype> count =
        tour ? (m_tourResults ? std::optional<qsizetype>(m_tourResults->size()) : std::nullopt)
             : (m_periodResults ? std::optional<qsizetype>(m_periodResults->size()) : std::nullopt);
    const int rows = TeamResultRows::rowCount(count);
    const bool empty = !count || *count == 0;
    const QString teamName = m_teamName.value_or(QString());
    m_tableview->clearContents();
    m_tableview->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        m_tableview->setRowHeight(r, TeamResultRows::rowHeight(r));
        QWidget* cell = nullptr;
        if (r == 0) {
            cell = new QVXTeamTourHeaderCell(tour);
        } else if (empty) {
            auto* none = new QVXTeamNoResultCell;
            none->label()->setText(L(QStringLiteral("No results...")));
            cell = none;
        } else {
            // Row 0 is the legend, so row r shows result r - 1: row 3 takes entry 2 of the list.
            auto* line = new QVXTeamTourCell(tour);
            if (tour)
                line->setTourResult(*m_tourResults->at(r - 1), teamName);
            else
                line->setPeriodResult(*m_periodResults->at(r - 1), teamName);
            // The last row has no line below it: with 5 rows, rows 1 to 3 draw a separator and row
            // 4 does not.
            line->setDrawSeparator(r < rows - 1);
            cell = line;
        }
        // The table takes ownership of the widget, which is why the cells are created without a
        // parent.
        m_tableview->setCellWidget(r, 0, cell);
    }
}

// Writes the current choice on the selector, at half opacity while the button is disabled, and
// closes an open popover.
void QVXTeamTourViewController::updateTourButton() {
    const QString title = TeamResultRows::selectorTitle(m_period.get(), m_tourID, m_periodID);
    QColor color = QVColors::textOnBackground();
    if (!m_btn->isEnabled())
        color.setAlphaF(0.5f);
    m_btn->setAttributedTitle(title, color);
    QVXMainWindowController::wController().closePopover();
}

void QVXTeamTourViewController::choose(const std::optional<qint64>& tour,
                                       const std::optional<QString>& periodID) {
    // The tour is always overwritten, since an empty one is what switches to period mode. The
    // period ID is replaced only if one is given, so picking a tour without one keeps the period
    // known so far.
    m_tourID = tour;
    if (periodID)
        m_periodID = periodID;
    updateTourButton();
    // Must follow the assignments above, because loadResults reads the mode and the IDs from the
    // members. The rows change when its reply calls reloadTable.
    loadResults();
    QVXMainWindowController::wController().closePopover();
}

// Offers the tours and recaps of the period in a popover under the button; without a period there
// is nothing to choose from.
void QVXTeamTourViewController::onBtn() {
    if (!m_period)
        return;
    auto* popup = new QVXPopupBasic;
    popup->popoverBtnListAspect();
    popup->width = 280;
    const QPointer<QVXTeamTourViewController> self(this);
    QList<QVXPopupButtonDataPtr> buttons;
    // Each button keeps its own copy of the choice, as the loop variable is gone by the time of
    // the click; self covers a screen closed before then.
    for (const TeamResultRows::Choice& c : TeamResultRows::choices(*m_period, m_data.get()))
        buttons << QVXPopupButtonData::make(
            c.title,
            [self, c](QVXRoundedButton*) {
                if (self)
                    self->choose(c.tourID, c.periodID);
            },
            QVColors::buttonGrey(), Qt::white);
    buttons << QVXPopupButtonData::make(
        L(QStringLiteral("Cancel")),
        [](QVXRoundedButton*) { QVXMainWindowController::wController().closePopover(); }, QVColors::red(),
        Qt::white);
    popup->btnStaticDatas = buttons;
    m_popover = popup;
    QVXMainWindowController::wController().showPopover(popup, m_btn, false);
}

void QVXTeamTourViewController::onRanking() {
    // Empty when the data offers no ranking to open; the click then has no effect.
    const auto opening = TeamResultRows::rankingOpening(m_data.get());
    if (!opening)
        return;
    MainScreen* main = mainScreenFor(this);
    QVXViewController* screen = ScreenFactory::create(
        TeamScreens::kTeamRanking, TeamRankingSetup{opening->division, opening->periodID, m_data,
                                                    opening->periodIDs, opening->currentPeriod});
    // Showing hands the screen over. If there is no main screen it is deleted here, since nothing
    // else would own it; deleting null does no harm when the factory returned none.
    if (main && screen)
        main->showViewController(screen);
    else
        delete screen;
}

} // namespace qv
