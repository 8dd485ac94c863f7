/*
 * Runs a member's teams home: a header, a play button with a countdown, and one or two tables
 * whose rows are decided by TeamHomeRules. Summary data comes in through updateContent, which
 * rebuilds the entries, refills the tables and asks for the archives; their answer refills the
 * tables again. Drawing and clicking both turn a row number into a RowItem through layoutNow, so
 * the tables must be refilled whenever its inputs change. Server callbacks hold a QPointer, since
 * the view may be gone when they run, and an activity token that they must release. A passed
 * countdown date or a successful leave goes through reloadSummary to the parent home.
 */
#include "ui/teams/QVXTeamMemberViewController.h"

#include "calls/ResultService.h"
#include "calls/TeamService.h"
#include "chat/QVChatController.h"
#include "model/NumberFormat.h"
#include "model/QVHelper.h"
#include "platform/ActivityToken.h"
#include "platform/Localization.h"
#include "records/Team.h"
#include "records/TeamPlayer.h"
#include "records/TeamTour.h"
#include "records/TournamentArchive.h"
#include "server/Error.h"
#include "session/QVCore.h"
#include "ui/kit/DateUtils.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXScrollView.h"
#include "ui/kit/QVXTCLineCell.h"
#include "ui/kit/TeamArt.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/CategorySetup.h"
#include "ui/shell/ChatConversationSetup.h"
#include "ui/shell/DealResultScreen.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/ModePlay.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/TeamManageSetup.h"
#include "ui/teams/QVXTCTeamMemberCell.h"
#include "ui/teams/QVXTeamArchiveCell.h"
#include "ui/teams/QVXTeamArchiveMoreCell.h"
#include "ui/teams/QVXTeamChampionshipMemberHeader.h"
#include "ui/teams/QVXTeamDivisionHistoryCell.h"
#include "ui/teams/QVXTeamHeaderArchiveCell.h"
#include "ui/teams/QVXTeamHeaderTitleCell.h"
#include "ui/teams/QVXTeamNoPeriodCell.h"
#include "ui/teams/QVXTeamNoResultCell.h"
#include "ui/teams/QVXTeamSeparatorCell.h"
#include "ui/teams/QVXTeamsHomeViewController.h"
#include "ui/teams/TeamCellLabel.h"
#include "ui/teams/TeamScreens.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

using Row = TeamHomeRules::Row;

namespace {

// The secondary table is fixed to this width; the main table is only capped by it and may get
// narrower.
constexpr int kColumnWidth = 600;

// Gives -1 when the session has no player, so the rules still receive an id to compare with.
qint64 myID() {
    const auto player = QVCore::sharedCore().player();
    return player ? player->playerID() : -1;
}

} // namespace

QVXTeamMemberViewController::QVXTeamMemberViewController(QWidget* parent)
    : QVXTeamsHomeViewControllerBase(parent) {}

QVXTeamMemberViewController::~QVXTeamMemberViewController() = default;

// None of the widgets exist until this has run. That is why updateContent and viewWillAppear call
// loadViewIfNeeded first, and why adjustToWindowSize, updateButton and stopTimer test for null.
void QVXTeamMemberViewController::initView() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_header = new QVXTeamChampionshipMemberHeader(this);
    m_header->loadViewIfNeeded();
    m_header->setFixedHeight(m_header->sizeHint().height());
    // The view may be built before a summary is there; updateContent then fills the header later.
    if (data())
        m_header->update(*data());
    column->addWidget(m_header);

    m_playButton = new QVXRoundedButton(this);
    m_playButton->setObjectName(QStringLiteral("playButton"));
    // A neutral look without texts, kept until updateButton has data to work from.
    m_playButton->setColor(disabledBtnColor());
    m_playButton->setTitleColor(Qt::white);
    m_playButton->setFont(UIDefs::buttonFontBig());
    m_playButton->setTitle(QString());
    m_playButton->setSubtitle(QString());
    m_playButton->setSubtitleColor(Qt::white);
    m_playButton->setSubtitleFont(UIDefs::fontOfSize(18));
    m_playButton->setCommon(true);
    m_playButton->setFixedSize(420, kPlayButtonHeight);
    connect(m_playButton, &QAbstractButton::clicked, this, &QVXTeamMemberViewController::onPlay);
    column->addWidget(m_playButton, 0, Qt::AlignHCenter);

    m_mainTableView = makeTable(this);
    m_mainTableView->setObjectName(QStringLiteral("mainTableView"));
    m_mainTableView->setMaximumWidth(kColumnWidth);
    m_secondaryTableView = makeTable(this);
    m_secondaryTableView->setObjectName(QStringLiteral("secondaryTableView"));
    m_secondaryTableView->setFixedWidth(kColumnWidth);
    m_vSeparator = new QWidget(this);
    m_vSeparator->setFixedWidth(1);
    m_vSeparator->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(m_vSeparator, QPalette::Window, QVColors::outlineGrey());
    // Starts as one column; adjustToWindowSize shows both once it has measured the width.
    m_vSeparator->hide();
    m_secondaryTableView->hide();
    m_columns = new QHBoxLayout;
    m_columns->setContentsMargins(0, 0, 0, 0);
    m_columns->setSpacing(0);
    // The outer stretches weigh 1 each against 100 for the main table, so the table gets nearly
    // all the spare width until it reaches its maximum. What is left then goes to the two
    // stretches in equal parts, which centres the columns.
    m_columns->addStretch(1);
    m_columns->addWidget(m_mainTableView, 100);
    m_columns->addWidget(m_vSeparator);
    m_columns->addWidget(m_secondaryTableView);
    m_columns->addStretch(1);
    column->addLayout(m_columns, 1);
    // Clicks are taken from selection changes. The table is captured because the same row number
    // means different things in the two tables.
    for (QTableWidget* table : {m_mainTableView, m_secondaryTableView})
        connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this, table] { tableViewSelectionDidChange(table); });

    m_timer = new QTimer(this);
    // Only the interval is set here; updateContent starts the timer, and only while the home is
    // shown.
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &QVXTeamMemberViewController::updateButton);
    buildEntries();
}

// Without a team the entries set earlier stay in place. layoutNow counts these entries, so a call
// here has to be followed by a refill of the tables.
void QVXTeamMemberViewController::buildEntries() {
    if (!data() || !data()->team())
        return;
    setEntries(TeamHomeRules::memberEntries(*data(), myID()));
}

// Worked out afresh on each call from the summary, the column mode, the number of entries and the
// archives held. A click is therefore resolved correctly only while the tables still show the
// result of the same inputs. Without data it is a default layout.
TeamHomeRules::MemberLayout QVXTeamMemberViewController::layoutNow() const {
    if (!data())
        return {};
    // The number of archives in the loaded page, as against totalSize, which comes with the page.
    // Both are 0 until the first answer.
    const int held = m_archives && m_archives->archives() ? int(m_archives->archives()->size()) : 0;
    TeamHomeRules::MemberLayout l = TeamHomeRules::memberLayout(
        *data(), myID(), m_wide, int(entries().size()), held, m_archives ? m_archives->totalSize() : 0);
    // Added after the rules have run, because it depends on the font and on the current width of
    // the main table.
    l.noticeHeight = noticeHeight();
    return l;
}

// The order matters: the view must exist before the header is used, and the entries must be set
// before adjustToWindowSize lays out the tables that count them.
void QVXTeamMemberViewController::updateContent() {
    loadViewIfNeeded();
    buildEntries();
    adjustToWindowSize();
    updateButton();
    if (data())
        m_header->update(*data());
    // Stopped in any case, so a timer left running does not go on when the home is no longer
    // shown.
    stopTimer();
    // An answer that arrives once the home has left must not start a countdown nobody sees.
    if (m_shown)
        m_timer->start();
    // Asked for on each update. Until the answer comes, the tables keep the page from before.
    requestArchives();
}

// Also serves as the plain refill when the archives arrive, not just when the size changes.
void QVXTeamMemberViewController::adjustToWindowSize() {
    if (!m_mainTableView)
        return;
    // The home's width: this view fills it.
    const int width = parentWidget() ? parentWidget()->width() : this->width();
    // Two full columns and the line between them take 600 + 1 + 600 = 1201, so a kWideFrom below
    // that would squeeze the main table.
    m_wide = width >= TeamHomeRules::kWideFrom;
    m_vSeparator->setVisible(m_wide);
    m_secondaryTableView->setVisible(m_wide);
    // Two columns sit side by side around the centre; one column keeps the middle.
    m_mainTableView->setMaximumWidth(kColumnWidth);
    // Comes last, since the layout reads m_wide to share the rows out between the tables.
    reloadTables();
}

// Setting m_shown does not start the countdown; it lets the next updateContent do so. The button
// is refreshed here so that it does not show the state from before the home was left.
void QVXTeamMemberViewController::viewWillAppear() {
    QVXTeamsHomeViewControllerBase::viewWillAppear();
    loadViewIfNeeded();
    m_shown = true;
    m_mainTableView->scrollToTop();
    m_secondaryTableView->scrollToTop();
    if (data())
        updateButton();
}

void QVXTeamMemberViewController::viewWillDisappear() {
    // Cleared as well as stopping the timer, so that an updateContent arriving later leaves it
    // stopped.
    m_shown = false;
    stopTimer();
    QVXTeamsHomeViewControllerBase::viewWillDisappear();
}

void QVXTeamMemberViewController::stopTimer() {
    if (m_timer)
        m_timer->stop();
}

// ---- Tables ----

void QVXTeamMemberViewController::reloadTables() {
    // One layout for both tables, so their rows come from the same state.
    const TeamHomeRules::MemberLayout l = layoutNow();
    const auto fill = [this, &l](QTableWidget* table, int rows, bool main) {
        const auto rowAt = [l, main](int r) {
            return main ? TeamHomeRules::mainRow(l, r) : TeamHomeRules::secondaryRow(l, r);
        };
        // Without data both tables get 0 rows, which empties them. The cell callback refers to the
        // local layout, so it may only be called while this method runs.
        fillTable(
            table, data() ? rows : 0, [rowAt](int r) { return rowAt(r).height; },
            [this, rowAt, &l](int r) { return cellFor(rowAt(r), l); });
    };
    fill(m_mainTableView, TeamHomeRules::mainRows(l), true);
    fill(m_secondaryTableView, TeamHomeRules::secondaryRows(l), false);
}

// Each call makes a new cell without a parent, so the receiver has to take ownership. A null
// result stands for a row without a widget.
QWidget* QVXTeamMemberViewController::cellFor(const TeamHomeRules::RowItem& row,
                                              const TeamHomeRules::MemberLayout& l) {
    const TeamChampionshipDataPtr& d = data();
    if (!d || !d->team())
        return nullptr;
    switch (row.kind) {
    case Row::none:
        return nullptr;
    case Row::separator:
        return new QVXTeamSeparatorCell;
    case Row::heading: {
        auto* cell = new QVXTeamHeaderTitleCell;
        cell->titleLabel()->setText(L(row.key));
        return cell;
    }
    case Row::notice:
        return noticeCell();
    case Row::starter:
        return memberCell(row.index, row.index == l.lead - 1, l);
    case Row::substitute:
        // Substitutes follow the starters in the player list: with l.lead at 4, substitute row 1
        // is player index 5. select uses the same sum, and the two must stay in step.
        return memberCell(l.lead + row.index, row.index == l.substitutes - 1, l);
    case Row::history: {
        auto* cell = new QVXTeamDivisionHistoryCell;
        cell->setHistory(d->team()->history());
        cell->scrollView()->setSuperScrollView(m_mainTableView);
        return cell;
    }
    case Row::entry:
        // The last entry has no line below it: with 3 entries, rows 0 and 1 get one and row 2 does
        // not.
        return entryCell(row.index, row.index < l.entries - 1);
    case Row::archiveHeading:
        return new QVXTeamHeaderArchiveCell;
    case Row::noArchive: {
        auto* cell = new QVXTeamNoResultCell;
        cell->label()->setText(L(QStringLiteral("NoArchives")));
        return cell;
    }
    case Row::archive: {
        auto* cell = new QVXTeamArchiveCell;
        // Neither m_archives nor the index is checked here, so the layout may give archive rows
        // only for archives that are held.
        cell->configure(*m_archives->archives()->at(row.index));
        cell->setDrawSeparator(row.index < TeamHomeRules::archiveRows(l) - 1);
        return cell;
    }
    case Row::archiveMore: {
        auto* cell = new QVXTeamArchiveMoreCell;
        connect(cell->btn(), &QAbstractButton::clicked, this, &QVXTeamMemberViewController::onArchives);
        return cell;
    }
    case Row::allTeams: {
        auto* cell = new QVXTCLineCell;
        cell->label()->setText(QStringLiteral("%1 (%2)").arg(L(QStringLiteral("SeeAllTeams")),
                                                             formatGroupedNumber(d->nbTeams())));
        cell->icon()->setPixmap(TeamArt::named(QStringLiteral("icon-voir-equipe"), QSizeF(30, 30)));
        cell->setDrawSeparator(!l.captain);
        return cell;
    }
    case Row::leave: {
        auto* cell = new QVXTCLineCell;
        cell->label()->setText(L(QStringLiteral("leaveTeam")));
        cell->icon()->setPixmap(TeamArt::named(QStringLiteral("icon-quitter-equipe"), QSizeF(30, 30)));
        cell->setDrawSeparator(false);
        return cell;
    }
    }
    // The switch has no default, so a compiler can warn when a new row kind is not handled.
    return nullptr;
}

// The index counts through the whole player list, starters first. An index past its end is a free
// seat: with 3 players, indexes 0 to 2 show members and index 3 an open place.
QWidget* QVXTeamMemberViewController::memberCell(int index, bool last, const TeamHomeRules::MemberLayout& l) {
    auto* cell = new QVXTCTeamMemberCell;
    cell->arrow()->hide();
    cell->setDrawSeparator(!last);
    const QList<TeamPlayerPtr>& players = data()->team()->players();
    if (index < players.size()) {
        const TeamPlayer& member = *players.at(index);
        cell->showPlayer(member);
        // The id is optional; a member without one is never marked as the session's player.
        const bool me = member.playerID() && *member.playerID() == myID();
        cell->setAutoFillBackground(me);
        if (me) {
            // In the table the cell would take the list's own role and fill with its white.
            cell->setBackgroundRole(QPalette::Window);
            ViewUtils::setPaletteColor(cell, QPalette::Window, QVColors::QVColorMainGreenLight());
        }
        return cell;
    }
    // The search text and the arrow appear for the captain alone, matching select, where a free
    // seat reacts only to a captain's click.
    if (l.captain) {
        cell->showFreeSeat(L(QStringLiteral("teamAvailableSpot")) + QStringLiteral(" - ") +
                           L(QStringLiteral("Search")));
        cell->arrow()->show();
    } else {
        cell->showFreeSeat(L(QStringLiteral("teamAvailableSpot")));
    }
    return cell;
}

// An empty result means that no warning is due: there is no team, or it has at least
// nbLeadPlayersPerTeam players. noticeHeight and noticeCell both rely on this, so they agree on
// whether the warning is there.
QString QVXTeamMemberViewController::noticeWarning() const {
    const TeamChampionshipDataPtr& d = data();
    if (!d || !d->team() || d->team()->players().size() >= d->nbLeadPlayersPerTeam())
        return {};
    return Localization::shared().labelled(L(QStringLiteral("Warning")).toUpper()) +
           L(d->team()->hasDivision() ? QStringLiteral("teamNeeds4PlayersPeriodEnd")
                                      : QStringLiteral("teamNeeds4Players"));
}

// Predicts the height of the notice row from the text alone, without building the cell. For a
// warning 20 high with a next tour date, the badge decides: max(20 + 0, 40) + 2 * 10 = 60. Without
// that date, room for the title is added: max(20 + 29, 40) + 20 = 69.
int QVXTeamMemberViewController::noticeHeight() const {
    const QString warning = noticeWarning();
    if (warning.isEmpty() || !m_mainTableView)
        return 36;
    const QScrollBar* bar = m_mainTableView->verticalScrollBar();
    // A main table 600 wide leaves 550 for the text, or 535 with its scroll bar visible. The lower
    // bound of 1 keeps the width positive while the table is still very narrow.
    const int width = std::max(1, m_mainTableView->width() - (bar && bar->isVisible() ? 15 : 0) - 50);
    // The rectangle is far taller than the text needs, so only its width shapes the wrapping.
    const int text = QFontMetrics(UIDefs::fontOfSize(16))
                         .boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, warning)
                         .height();
    // A one-line warning under no title would cut the badge beside it.
    return std::max(text + (data()->dateNextTour() ? 0 : 29),
                    static_cast<int>(QVXTeamNoPeriodCell::kBadgeSide)) +
           2 * QVXTeamNoPeriodCell::kMargin;
}

// Uses the data unchecked; cellFor has already made sure of it.
QWidget* QVXTeamMemberViewController::noticeCell() {
    const TeamChampionshipDataPtr& d = data();
    auto* cell = new QVXTeamNoPeriodCell;
    // Converted to local time before the date is taken: 23:30 UTC on the 1st reads as the 2nd in a
    // zone one hour ahead. A missing date becomes an empty string in the title.
    const auto date = [](const std::optional<QDateTime>& when) {
        return when ? QLocale().toString(when->toLocalTime().date(), QLocale::ShortFormat) : QString();
    };
    // Once the championship has started, a known next tour needs no title and otherwise the next
    // period is announced. Before the start, that same period date is given as the championship's
    // start.
    if (d->championshipStarted() && d->dateNextTour())
        cell->titleLabel()->hide();
    else if (d->championshipStarted())
        cell->titleLabel()->setText(LF(QStringLiteral("teamNextPeriodeDate"), date(d->dateNextPeriod())));
    else
        cell->titleLabel()->setText(LF(QStringLiteral("championshipStartDate"), date(d->dateNextPeriod())));
    const QString warning = noticeWarning();
    // The "WARNING: " lead in bold; both parts are escaped, so the label shows them as written.
    const QString lead = Localization::shared().labelled(L(QStringLiteral("Warning")).toUpper());
    cell->subtitleLabel()->setTextFormat(Qt::RichText);
    // noticeWarning begins with the very same lead, so cutting off lead.size() characters leaves
    // just the message. If the lead were built differently in the two places, the cut would fall
    // in the wrong spot.
    cell->subtitleLabel()->setText(
        warning.isEmpty() ? QString()
                          : QStringLiteral("<b>%1</b>%2")
                                .arg(lead.toHtmlEscaped(), warning.mid(lead.size()).toHtmlEscaped()));
    // Without a warning the badge goes too, which lets the row manage with the 36 that
    // noticeHeight returns.
    cell->subtitleLabel()->setVisible(!warning.isEmpty());
    cell->img()->setVisible(!warning.isEmpty());
    return cell;
}

void QVXTeamMemberViewController::tableViewSelectionDidChange(QTableWidget* table) {
    const QModelIndexList selected = table->selectionModel()->selectedRows();
    // Clearing the selection below emits the signal again; that nested call finds nothing selected
    // and ends here.
    if (selected.isEmpty())
        return;
    const int r = selected.first().row();
    // Never left selected, so that the same row can be clicked again.
    table->clearSelection();
    // The row number alone is ambiguous, so it is looked up in the mapping of the table it came
    // from.
    const TeamHomeRules::MemberLayout l = layoutNow();
    select(table == m_mainTableView ? TeamHomeRules::mainRow(l, r) : TeamHomeRules::secondaryRow(l, r));
}

void QVXTeamMemberViewController::select(const TeamHomeRules::RowItem& row) {
    const TeamChampionshipDataPtr d = data();
    if (!d || !d->team())
        return;
    const TeamHomeRules::MemberLayout l = layoutNow();
    switch (row.kind) {
    case Row::starter:
    case Row::substitute: {
        const int index = row.kind == Row::starter ? row.index : l.lead + row.index;
        const QList<TeamPlayerPtr>& players = d->team()->players();
        if (index < players.size()) {
            if (const auto id = players.at(index)->playerID())
                if (MainScreen* main = mainScreenFor(this))
                    main->showCDV(*id);
        } else if (l.captain) {
            // Reached only for a free seat. A member who is not captain gets no reaction there.
            showScreen(ScreenFactory::create(TeamScreens::kSearchPlayer));
        }
        break;
    }
    case Row::entry:
        runEntry(row.index);
        break;
    case Row::archive: {
        const TournamentArchivePtr archive = m_archives->archives()->at(row.index);
        // An archive without played deals has no results to open, so the click does what the play
        // button would do.
        if (!archive->listPlayedDeals() || archive->listPlayedDeals()->isEmpty())
            onPlay();
        else if (MainScreen* main = mainScreenFor(this))
            main->showTournamentArchive(archive, nullptr);
        break;
    }
    case Row::archiveMore:
        onArchives();
        break;
    case Row::allTeams:
        openTeamSearch();
        break;
    case Row::leave:
        confirmLeave();
        break;
    // Headings, separators, the notice and the history have no action of their own.
    default:
        break;
    }
}

// ---- Play button ----

void QVXTeamMemberViewController::updateButton() {
    const TeamChampionshipDataPtr d = data();
    if (!d || !m_playButton)
        return;
    // Under another screen (the shell does not always say so): the next refresh starts it again.
    if (m_timer->isActive() && !isVisible()) {
        // Applies to a running timer only, so viewWillAppear can still refresh the button with the
        // timer stopped, even before the widget counts as visible.
        stopTimer();
        return;
    }
    const TeamHomeRules::PlayButton b = TeamHomeRules::playButton(*d, myID(), &DateUtils::timeLeftText);
    m_playButton->setEnabled(b.enabled);
    m_playButton->setColor(b.green ? QVColors::green() : disabledBtnColor());
    m_playButton->setFont(UIDefs::fontOfSize(22));
    m_playButton->setTitle(b.title);
    m_playButton->setSubtitle(b.subtitle);
    // Never reset: once a substitute state has been shown, the button keeps the height 60 instead
    // of 70 for as long as this view lives.
    if (b.substitute)
        m_substituteShown = true;
    m_playButton->setFixedHeight(m_substituteShown ? kSubstituteButtonHeight : kPlayButtonHeight);
    // Each target date triggers one reload. If the answer still carries the same date, the
    // restarted timer finds it equal to m_reloadedFor and does nothing; a new date can trigger
    // again once it has passed.
    if (b.target && QVHelper::dateHasPassed(*b.target, true) && m_reloadedFor != b.target) {
        m_reloadedFor = b.target;
        // No ticks are needed while the summary is on its way; the next updateContent starts the
        // timer again.
        stopTimer();
        reloadSummary(std::make_shared<ActivityToken>(QVXMainWindowController::wController().holdActivity()),
                      false);
    }
    m_playButton->update();
}

// The token is shared because sendLeaveTeam passes on the one its own callback holds, so a single
// token spans both requests.
void QVXTeamMemberViewController::reloadSummary(std::shared_ptr<ActivityToken> busy, bool homeReloads) {
    const QPointer<QVXTeamMemberViewController> self(this);
    QVCore::sharedCore().getTeamSummary(
        [self, busy, homeReloads](const TeamChampionshipDataPtr& summary, const ErrorPtr& error) {
            // Released before the view is checked, so the activity ends even if the view has gone.
            busy->release();
            if (!self || !self->parentVC())
                return;
            // The summary serves only as a sign of success here, as neither home method takes it.
            // Error 10217 goes to the home's team change warning, other failures to the general
            // handler.
            if (summary && homeReloads)
                self->parentVC()->reloadTeamSummary();
            else if (summary)
                self->parentVC()->updateDataAndUI();
            else if (error && error->code() == 10217)
                self->parentVC()->showTeamChangeWarning(error);
            else
                QVXMainWindowController::wController().handleError(error);
        });
}

void QVXTeamMemberViewController::onPlay() {
    const TeamChampionshipDataPtr d = data();
    if (!d)
        return;
    // The rules decide from the summary what a press means; this method only carries it out.
    // select also comes here for an archive without played deals.
    const TeamHomeRules::PlayAction action = TeamHomeRules::playAction(*d);
    switch (action.kind) {
    case TeamHomeRules::PlayAction::Kind::nothing:
        return;
    case TeamHomeRules::PlayAction::Kind::play:
        playTeamTour();
        return;
    case TeamHomeRules::PlayAction::Kind::dealResult: {
        DealResultSetup setup;
        setup.categoryID = kTeamCategory;
        setup.isClosedOrPlayed = action.isClosedOrPlayed;
        setup.dealID = action.dealID;
        showScreen(ScreenFactory::create(DealResultScreen::kScreenClass, setup));
        return;
    }
    }
}

void QVXTeamMemberViewController::playTeamTour() {
    ModePlay::start(this, [](GameStarters& starters, GameStarters::TableTournamentHandler completion) {
        starters.playTeamTournament(std::move(completion));
        return true;
    });
}

// ---- Actions ----

void QVXTeamMemberViewController::requestArchives() {
    // One page is enough for the block; onArchives opens the screen for the rest.
    const QPointer<QVXTeamMemberViewController> self(this);
    ResultService(QVCore::sharedCore().coreServer())
        .getTournamentArchivesWithCategoryID(
            kTeamCategory, 0, kArchivesPage, std::nullopt,
            [self, busy = QVXMainWindowController::wController().holdActivity()](
                const std::optional<Archives>& page, const ErrorPtr&) mutable {
                // A failure keeps what the block shows.
                if (self && page) {
                    self->m_archives = page;
                    // A new page changes the number of rows, so the tables must be refilled before
                    // a click is resolved against it.
                    self->adjustToWindowSize();
                }
                // Outside the condition, so a failed request or a closed view also ends the
                // activity.
                busy.release();
            });
}

void QVXTeamMemberViewController::onArchives() {
    showScreen(
        ScreenFactory::create(QStringLiteral("QVXArchiveViewController"), CategorySetup{kTeamCategory}));
}

void QVXTeamMemberViewController::openTeamChat() {
    const TeamChampionshipDataPtr d = data();
    if (!d)
        return;
    QVChatController& chat = QVChatController::shared();
    // A room the chat controller already knows opens at once, without a request or an activity
    // token.
    if (const ChatRoomPtr cached = chat.chatroomWithID(d->chatroomID())) {
        showChatRoom(cached);
        return;
    }
    const QPointer<QVXTeamMemberViewController> self(this);
    chat.getChatroomWithChatroomID(d->chatroomID(), false,
                                   [self, busy = QVXMainWindowController::wController().holdActivity()](
                                       const ChatRoomPtr& room, const ErrorPtr& error) mutable {
                                       busy.release();
                                       if (!self)
                                           return;
                                       if (room)
                                           self->showChatRoom(room);
                                       else
                                           QVXMainWindowController::wController().handleError(error);
                                   });
}

void QVXTeamMemberViewController::showChatRoom(const ChatRoomPtr& room) {
    ChatConversationSetup setup;
    setup.chatroom = room;
    setup.isPopup = true;
    // If the factory gives no screen, nothing is opened.
    if (QVXViewController* popup =
            ScreenFactory::create(QStringLiteral("QVXMultiChatViewController"), std::move(setup)))
        QVXMainWindowController::wController().showPopup(popup);
}

void QVXTeamMemberViewController::openTeamManagement() {
    const TeamChampionshipDataPtr d = data();
    if (d && d->team())
        showScreen(ScreenFactory::create(TeamScreens::kTeamManage, TeamManageSetup{d->team(), d}));
}

void QVXTeamMemberViewController::showCurrentPeriodResults() {
    const TeamChampionshipDataPtr d = data();
    // The tour screen is built from the period and the team, so without either there is nothing to
    // open.
    if (!d || !d->team() || !d->period())
        return;
    showScreen(ScreenFactory::create(
        TeamScreens::kTeamTour, TeamScreens::TeamTourSetup{d->period(), d->team()->ID(), d->team()->name(),
                                                           d->period()->currentTourID(), false}));
}

void QVXTeamMemberViewController::confirmLeave() {
    const QPointer<QVXTeamMemberViewController> self(this);
    QVXPopupManager::sharedManager().showChoicePopup(
        L(QStringLiteral("Warning")), L(QStringLiteral("leaveTeamConfirmation")),
        L(QStringLiteral("confirm")), L(QStringLiteral("Cancel")),
        [self] {
            // The popup is closed even when the view has gone; only the leave request needs the
            // view.
            QVXPopupManager::sharedManager().closePopup();
            if (self)
                self->sendLeaveTeam();
        },
        {});
}

void QVXTeamMemberViewController::sendLeaveTeam() {
    const QPointer<QVXTeamMemberViewController> self(this);
    auto busy = std::make_shared<ActivityToken>(QVXMainWindowController::wController().holdActivity());
    // He leaves the team's room with it, by his own choice.
    const QString room = data() ? data()->chatroomID() : QString();
    // Must come before the request and be matched by endLeaving, which the callback calls on
    // success and on failure with the same room. The room id is copied because the summary may
    // have changed by then.
    QVChatController::shared().beginLeaving(room);
    TeamService(QVCore::sharedCore().coreServer())
        .leaveTeam([self, busy, room](bool left, const ErrorPtr& error) {
            QVChatController::shared().endLeaving(room, left);
            if (!left) {
                busy->release();
                QVXMainWindowController::wController().handleError(error);
                return;
            }
            // On success the token is handed on instead of released, so the activity lasts until
            // the new summary has arrived. Without the view nobody would release it later, so it
            // is done here.
            if (self)
                self->reloadSummary(busy, true);
            else
                busy->release();
        });
}

} // namespace qv
