/*
 * Builds the rankings screen and turns the four selectors' choices into one paged list. m_choices
 * is the shared state: an entry picked in a popover edits it, then reloadRanking derives the
 * table's key from it, selects that list and asks for the page around the player. The table calls
 * back into loadPage, which sends the request and passes the answer to the table's completion, and
 * configureCell fills the cells from those items. updateLegends and updateSelectors bring headings
 * and buttons in line. They use widgets made by initView, so the view must be loaded before them.
 */
#include "ui/teams/QVXTeamRankingViewController.h"

#include "calls/TeamService.h"
#include "platform/Localization.h"
#include "records/TeamResult.h"
#include "records/TournamentResultForPlayer.h"
#include "server/QVErrors.h"
#include "session/QVCore.h"
#include "teams/DivisionCodes.h"
#include "teams/TeamResultRows.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXTableView.h"
#include "ui/kit/ScreenTitle.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupButtonData.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/teams/QVXButtonCellTeamRanking.h"
#include "ui/teams/QVXPlayerRankingCell.h"
#include "ui/teams/QVXTeamRankingCell.h"
#include "ui/teams/TeamLink.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

namespace {

const QString kColumn = QStringLiteral("Column1");
// Set on the common parent of legends and table, so both stop growing together; the green band
// above keeps the full width.
constexpr int kMaxTableWidth = 900;

// An empty string in the setup means that nothing was chosen. It becomes nullopt, so unset has a
// single form in m_choices and m_currentPeriod.
std::optional<QString> given(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

QColor disabledColor() {
    return QColor::fromRgbF(1, 1, 1, 0.5f);
}

// Plain text keeps a translation with markup-like characters from being drawn as rich text.
// Vertical centring is added here, so callers pass the horizontal part alone.
QLabel* legendLabel(QWidget* parent, const QString& text, Qt::Alignment alignment) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(UIDefs::legendFont());
    label->setAlignment(alignment | Qt::AlignVCenter);
    ViewUtils::setPaletteColor(label, QPalette::WindowText, QVColors::textOnBackground());
    return label;
}

} // namespace

// Takes division and period from the setup and leaves tour and group alone. No widget is made
// here; that waits for initView.
QVXTeamRankingViewController::QVXTeamRankingViewController(const TeamRankingSetup& setup, QWidget* parent)
    : QVXViewController(parent)
    , m_currentPeriod(given(setup.currentPeriod))
    , m_periodIDs(setup.periodIDs)
    , m_teamData(setup.teamData) {
    m_choices.division = given(setup.division);
    m_choices.periodID = given(setup.periodID);
}

QVXTeamRankingViewController::~QVXTeamRankingViewController() = default;

// An unknown key gives null, and so does a known one before initView has made the rows.
QWidget* QVXTeamRankingViewController::legendRow(const QString& key) const {
    if (key == TeamRankingRules::kPeriodKey)
        return m_lgdPeriod;
    if (key == TeamRankingRules::kTourKey)
        return m_lgdTour;
    return key == TeamRankingRules::kGroupKey ? m_lgdGroup : nullptr;
}

// Makes one legend line whose widths mirror the cells below it. texts must hold three entries, as
// they are read with at(): name, middle column, total. players makes room for one more column
// before the name and widens the middle one; trend reserves room at the right end.
QWidget* QVXTeamRankingViewController::makeLegendRow(const QStringList& texts, bool players, bool trend) {
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(10, 0, 10, 0);
    line->setSpacing(10);
    // The columns of the cells below: rank, name(s), then the figures.
    line->addSpacing(70 + 10 + (players ? 44 + 10 : 0));
    // The room before the name is 70 + 10 = 80 for teams and 80 + 44 + 10 = 134 for players. The
    // stretch of 1 gives the name whatever the fixed columns leave.
    line->addWidget(legendLabel(row, texts.at(0), Qt::AlignLeft), 1);
    if (players) {
        line->addWidget(legendLabel(row, texts.at(1), Qt::AlignCenter));
        // The label just added is the last item of the line, so this sets the width of the middle
        // text and not of the name.
        line->itemAt(line->count() - 1)->widget()->setFixedWidth(110);
    } else {
        // Centred over the flag, which stands 30 points before the total.
        auto* country = legendLabel(row, texts.at(1), Qt::AlignCenter);
        country->setFixedWidth(70);
        line->addWidget(country);
        line->addSpacing(10);
    }
    auto* total = legendLabel(row, texts.at(2), Qt::AlignCenter);
    total->setFixedWidth(90);
    line->addWidget(total);
    if (trend)
        line->addSpacing(40 + 10);
    // Collapsed until updateLegends gives the shown key's row its height.
    row->setFixedHeight(0);
    return row;
}

// Builds title, selector band and list from top to bottom. It fills the pointers that
// updateSelectors, reloadRanking and updateLegends use unchecked, so those must not run earlier.
// No ranking is asked for here; viewWillAppear does that.
void QVXTeamRankingViewController::initView() {
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, QVColors::lightBackground());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 10, 0, 0);
    column->setSpacing(0);

    m_titleLabel = ScreenTitle::make(this, L(QStringLiteral("Rankings")));
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setFont(UIDefs::lightFontOfSize(22));
    ViewUtils::setPaletteColor(m_titleLabel, QPalette::WindowText, QVColors::textOnBackground());
    column->addWidget(m_titleLabel);
    column->addSpacing(10);

    m_bgHeader = new QWidget(this);
    m_bgHeader->setObjectName(QStringLiteral("bgHeader"));
    m_bgHeader->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(m_bgHeader, QPalette::Window, QVColors::green());
    auto* band = new QGridLayout(m_bgHeader);
    band->setContentsMargins(20, 10, 20, 12);
    band->setHorizontalSpacing(16);
    band->setVerticalSpacing(6);
    // This order gives the indexes their meaning: buttons.at(0) to at(3) below and
    // m_captions.at(0) to at(3) in updateSelectors both follow it, so a change here has to be
    // carried to those places.
    const QStringList captions{L(QStringLiteral("Division")), L(QStringLiteral("period")),
                               L(QStringLiteral("Tour")), L(QStringLiteral("Group"))};
    QList<QVXButtonCellTeamRanking*> buttons;
    for (int i = 0; i < captions.size(); ++i) {
        auto* caption = new QLabel(captions.at(i), m_bgHeader);
        caption->setTextFormat(Qt::PlainText);
        caption->setFont(UIDefs::fontOfSize(18));
        caption->setAlignment(Qt::AlignCenter);
        ViewUtils::setPaletteColor(caption, QPalette::WindowText, Qt::white);
        m_captions.append(caption);
        auto* button = new QVXButtonCellTeamRanking(m_bgHeader);
        button->setMinimumWidth(110);
        button->setFixedHeight(36);
        buttons.append(button);
        band->addWidget(caption, 0, i);
        band->addWidget(button, 1, i);
        band->setColumnStretch(i, 1);
    }
    m_btnDivision = buttons.at(0);
    m_btnPeriod = buttons.at(1);
    m_btnTour = buttons.at(2);
    m_btnGroup = buttons.at(3);
    m_btnDivision->setObjectName(QStringLiteral("btnDivision"));
    m_btnPeriod->setObjectName(QStringLiteral("btnPeriod"));
    m_btnTour->setObjectName(QStringLiteral("btnTour"));
    m_btnGroup->setObjectName(QStringLiteral("btnGroup"));
    connect(m_btnDivision, &QAbstractButton::clicked, this, &QVXTeamRankingViewController::onBtnDivision);
    connect(m_btnPeriod, &QAbstractButton::clicked, this, &QVXTeamRankingViewController::onBtnPeriod);
    connect(m_btnTour, &QAbstractButton::clicked, this, &QVXTeamRankingViewController::onBtnTour);
    connect(m_btnGroup, &QAbstractButton::clicked, this, &QVXTeamRankingViewController::onBtnGroup);
    column->addWidget(m_bgHeader);

    auto* list = new QWidget(this);
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 6, 0, 0);
    listColumn->setSpacing(0);
    const QString team = L(QStringLiteral("team"));
    m_lgdPeriod =
        makeLegendRow({team, L(QStringLiteral("Country")), L(QStringLiteral("Total"))}, false, false);
    m_lgdTour = makeLegendRow({team, L(QStringLiteral("Country")), L(QStringLiteral("Total"))}, false, true);
    m_lgdGroup = makeLegendRow({QStringLiteral("%1 %2").arg(L(QStringLiteral("PlayerMaj")), team),
                                L(QStringLiteral("Result")), L(QStringLiteral("Points"))},
                               true, false);
    m_lgdPeriod->setObjectName(QStringLiteral("lgdPeriod"));
    m_lgdTour->setObjectName(QStringLiteral("lgdTour"));
    m_lgdGroup->setObjectName(QStringLiteral("lgdGroup"));
    // Adding the rows to listColumn makes list their parent in place of the controller. They lie
    // one above the other, and updateLegends collapses those that do not fit the key.
    for (QWidget* row : {m_lgdPeriod, m_lgdTour, m_lgdGroup})
        listColumn->addWidget(row);

    m_tableView = new QVXTableView(list);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->initialize();
    // A ranking's lines are read, not chosen: a click beside a team's name marks nothing.
    m_tableView->setSelectionMode(QAbstractItemView::NoSelection);
    if (m_teamData && m_teamData->team())
        m_tableView->setMyTeamID(m_teamData->team()->ID());
    ViewUtils::setPaletteColor(m_tableView, QPalette::Base, Qt::white);
    m_tableView->setDefaultRowHeight(kTeamRowHeight);
    m_tableView->setColumnIdentifiers({kColumn});
    m_tableView->registerCell(kPeriodCell, [] { return new QVXTeamRankingCell(false); });
    m_tableView->registerCell(kTourCell, [] { return new QVXTeamRankingCell(true); });
    m_tableView->registerCell(kPlayerCell, [] { return new QVXPlayerRankingCell; });
    // The table keeps the loading blocks and may call them late, so they hold a guarded pointer
    // and not this.
    const QPointer<QVXTeamRankingViewController> self(this);
    // Period and tour list teams, in cells that differ by a flag; group lists players. loadPage
    // and configureCell rely on the same split.
    const QList<QPair<QString, QString>> keys{{TeamRankingRules::kPeriodKey, kPeriodCell},
                                              {TeamRankingRules::kTourKey, kTourCell},
                                              {TeamRankingRules::kGroupKey, kPlayerCell}};
    for (const auto& [key, cell] : keys) {
        m_tableView->addKey(key, {{kColumn, cell}}, QHash<QString, QString>{{kColumn, QString()}},
                            L(QStringLiteral("No results...")), QVColors::textOnBackground());
        m_tableView->setLoadingBlock(
            [self, key = key](qint64 offset, qint64, PagedWindow::Completion completion) {
                // With the controller gone the completion is still called, without items, so
                // whoever waits for the page gets an answer. The block's second number is not
                // used, because TeamRankingRules::request sets the count.
                if (self)
                    self->loadPage(key, offset, completion);
                else
                    completion(std::nullopt, 0, 0, {});
            },
            key);
    }
    listColumn->addWidget(m_tableView, 1);
    // The rows are as wide as the viewport: the legends keep clear of the scroller too.
    m_tableView->viewport()->installEventFilter(this);
    list->setMaximumWidth(kMaxTableWidth);
    auto* centre = new QHBoxLayout;
    centre->setContentsMargins(10, 0, 10, 0);
    centre->addWidget(list, 1);
    column->addLayout(centre, 1);
    // Prepares the tour list for the period given in the setup; from then on a pick in the period
    // popover refreshes it.
    updateTours();
}

// Keeps the legends over their columns when the scroll bar comes or goes. The table's width less
// its viewport's is the part to keep clear: with 900 and 886 it is 14, and the right margin
// becomes 24. qMax stops a negative difference from shrinking the margin. The event goes on to the
// base class, so the table still gets its resize.
bool QVXTeamRankingViewController::eventFilter(QObject* watched, QEvent* event) {
    if (m_tableView && watched == m_tableView->viewport() && event->type() == QEvent::Resize) {
        const int scroller = m_tableView->width() - m_tableView->viewport()->width();
        for (QWidget* row : {m_lgdPeriod, m_lgdTour, m_lgdGroup})
            row->layout()->setContentsMargins(10, 0, 10 + qMax(0, scroller), 0);
    }
    return QVXViewController::eventFilter(watched, event);
}

// Asks for the ranking anew at each appearance. loadViewIfNeeded has to come first, because the
// two calls after it use widgets that initView makes.
void QVXTeamRankingViewController::viewWillAppear() {
    loadViewIfNeeded();
    updateSelectors();
    reloadRanking();
    // The session's data replaces what the setup gave. If there is none, the ranking has been
    // asked for all the same and the warning follows.
    m_teamData = QVCore::sharedCore().teamData();
    if (m_teamData)
        return;
    TeamLink::warnWithoutSummary(this, true);
}

// Must be repeated after a change of period, or the tour popover would go on offering the former
// period's tours.
void QVXTeamRankingViewController::updateTours() {
    m_tours = TeamRankingRules::tours(m_teamData.get(), m_choices.periodID, m_currentPeriod);
}

// Carries m_choices over to the table. selectKey has to precede updateLegends, which reads the key
// back from the table. The row height goes with the key: 60 for a group's players, 44 for teams.
void QVXTeamRankingViewController::reloadRanking() {
    const QString key = TeamRankingRules::key(m_choices);
    m_tableView->selectKey(key);
    m_tableView->setDefaultRowHeight(key == TeamRankingRules::kGroupKey ? kPlayerRowHeight : kTeamRowHeight);
    m_tableView->loadAround(PagedWindow::kAroundPlayer);
    updateLegends();
}

// Reads the key from the table and not from m_choices, so the legend belongs to the list on show
// even when a choice was edited and not reloaded yet.
void QVXTeamRankingViewController::updateLegends() {
    const TeamRankingRules::LegendHeights h = TeamRankingRules::legendHeights(m_tableView->getKey());
    m_lgdPeriod->setFixedHeight(h.period);
    m_lgdTour->setFixedHeight(h.tour);
    m_lgdGroup->setFixedHeight(h.group);
    m_lgdPeriod->setVisible(h.period > 0);
    m_lgdTour->setVisible(h.tour > 0);
    m_lgdGroup->setVisible(h.group > 0);
}

// Border, title and caption get one colour, so a selector that is disabled fades as a whole.
// caption may be null, button may not.
void QVXTeamRankingViewController::paintSelector(QVXButtonCellTeamRanking* button, QLabel* caption,
                                                 const TeamRankingRules::Selector& s) {
    const QColor color = s.enabled ? QColor(Qt::white) : disabledColor();
    // The state first: the title takes the colours of the state it is shown in.
    button->setEnabled(s.enabled);
    button->setBorderColor(color);
    if (caption)
        ViewUtils::setPaletteColor(caption, QPalette::WindowText, color);
    button->setAttributedTitle(s.title, color);
}

// State and title of the selectors come from m_choices alone. It closes an open popover too, which
// is how one goes away after a pick.
void QVXTeamRankingViewController::updateSelectors() {
    const TeamRankingRules::Selectors s = TeamRankingRules::selectors(m_choices);
    paintSelector(m_btnDivision, m_captions.at(0), s.division);
    paintSelector(m_btnPeriod, m_captions.at(1), s.period);
    paintSelector(m_btnTour, m_captions.at(2), s.tour);
    paintSelector(m_btnGroup, m_captions.at(3), s.group);
    QVXMainWindowController::wController().closePopover();
}

// Makes a popover button from each entry. A width of 0 leaves the popup its own width; the period
// and tour lists pass 250 and 200.
void QVXTeamRankingViewController::showEntries(const QList<Entry>& entries, QWidget* sender, double width) {
    auto* popup = new QVXPopupBasic;
    popup->popoverBtnListAspect();
    if (width > 0)
        popup->width = width;
    const QPointer<QVXTeamRankingViewController> self(this);
    QList<QVXPopupButtonDataPtr> buttons;
    for (const Entry& entry : entries)
        buttons << QVXPopupButtonData::make(
            entry.title,
            [self, choose = entry.choose](QVXRoundedButton*) {
                // The popover can outlast the controller, and choose needs a live one.
                if (!self)
                    return;
                // The choice is applied first, since both calls after it read m_choices.
                // updateSelectors comes last because it closes the popover whose button is being
                // handled.
                choose(*self);
                self->reloadRanking();
                self->updateSelectors();
            },
            QVColors::buttonGrey(), Qt::white);
    popup->btnStaticDatas = buttons;
    m_popover = popup;
    QVXMainWindowController::wController().showPopover(popup, sender, false);
}

// An entry shows the division's number but stores its code, the form that m_choices keeps.
void QVXTeamRankingViewController::onBtnDivision() {
    QList<Entry> entries;
    for (const QString& code : TeamRankingRules::divisions())
        entries.append({DivisionCodes::numberForDivision(code),
                        [code](QVXTeamRankingViewController& s) { s.m_choices.division = code; }});
    showEntries(entries, m_btnDivision, 0);
}

// The tours depend on the period, so m_tours is refreshed as part of the pick.
void QVXTeamRankingViewController::onBtnPeriod() {
    QList<Entry> entries;
    for (const QString& id : m_periodIDs)
        entries.append({TeamResultRows::periodName(id), [id](QVXTeamRankingViewController& s) {
                            s.m_choices.periodID = id;
                            s.updateTours();
                        }});
    showEntries(entries, m_btnPeriod, 250);
}

// Taking the tour back drops the group with it, since a group belongs to a tour and would
// otherwise stay in m_choices without one.
void QVXTeamRankingViewController::onBtnTour() {
    QList<Entry> entries{{QStringLiteral("---"), [](QVXTeamRankingViewController& s) {
                              s.m_choices.tour.reset();
                              s.m_choices.group.reset();
                          }}};
    for (const qint64 n : m_tours)
        entries.append({LF(QStringLiteral("turn"), QString::number(n)),
                        [n](QVXTeamRankingViewController& s) { s.m_choices.tour = n; }});
    showEntries(entries, m_btnTour, 200);
}

void QVXTeamRankingViewController::onBtnGroup() {
    QList<Entry> entries{
        {QStringLiteral("---"), [](QVXTeamRankingViewController& s) { s.m_choices.group.reset(); }}};
    for (const QString& letter : TeamRankingRules::groups())
        entries.append({letter, [letter](QVXTeamRankingViewController& s) { s.m_choices.group = letter; }});
    showEntries(entries, m_btnGroup, 0);
}

// Asks for one page of the list that key names and answers through completion. The request is
// built from m_choices as they stand at the call, and players is fixed from key then, so a late
// answer is still read as the kind it was asked for.
void QVXTeamRankingViewController::loadPage(const QString& key, qint64 offset,
                                            const PagedWindow::Completion& completion) {
    const TeamRankingRules::Request r = TeamRankingRules::request(m_choices, key, offset);
    const bool players = key == TeamRankingRules::kGroupKey;
    TeamService(QVCore::sharedCore().coreServer())
        .getTeamRanking(
            r.division, r.periodID, r.tourID, r.group, r.offset, r.nbMaxResult,
            [completion, players](const TeamRankingResultPtr& page, const ErrorPtr& error) {
                if (!page) {
                    // The completion hears of the failure before the error is shown; nullopt tells
                    // it apart from a page that is merely empty.
                    completion(std::nullopt, 0, 0, {});
                    if (error)
                        QVXMainWindowController::wController().handleError(error);
                    return;
                }
                QVariantList items;
                // The page holds player rows by value, so each is copied behind a shared pointer,
                // the form configureCell asks the variant for. Team rows are pointers already.
                if (players && page->playerRanking())
                    for (const TournamentResultForPlayer& row : *page->playerRanking())
                        items.append(QVariant::fromValue(std::make_shared<TournamentResultForPlayer>(row)));
                if (!players && page->teamRanking())
                    for (const TeamResultPtr& row : *page->teamRanking())
                        items.append(QVariant::fromValue(row));
                // The offset handed on is the page's own and not the one requested.
                completion(items, page->offset(), page->totalSize(), QVariant::fromValue(page));
            });
}

// The key tells which cell class and which item type to expect. A mismatch turns into null,
// through qobject_cast or QVariant::value, and the cell is then left as it was.
void QVXTeamRankingViewController::configureCell(QWidget* cell, const QVariant& item, const QString& key,
                                                 const QString&, qint64, QVXTableView*) {
    if (key == TeamRankingRules::kPeriodKey || key == TeamRankingRules::kTourKey) {
        auto* teamCell = qobject_cast<QVXTeamRankingCell*>(cell);
        const auto row = item.value<TeamResultPtr>();
        if (teamCell && row)
            teamCell->setupWithResult(*row);
    } else if (key == TeamRankingRules::kGroupKey) {
        auto* playerCell = qobject_cast<QVXPlayerRankingCell*>(cell);
        const auto row = item.value<TournamentResultForPlayerPtr>();
        if (playerCell && row)
            playerCell->setupWithResult(*row);
    }
}

} // namespace qv
