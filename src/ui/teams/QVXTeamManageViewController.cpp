/*
 * Runs the team management screen as a table whose rows TeamManageRows computes and reloadTable()
 * refills whole. update() takes the session's summary and copies the members into m_lists;
 * switches edit those copies, onValidate() sends them, and the session's team changes after the
 * server has accepted. Excluding, handing over and dissolving run as chains: a popup, a server
 * call, a new summary, then a refresh or the way out of the screen. m_saved tells whether switches
 * are pending, the two heights place the validate button, and m_reloadWhenLeft postpones a refill.
 * Callbacks of popups and server calls hold the screen through a QPointer and test it before
 * touching a member.
 */
#include "ui/teams/QVXTeamManageViewController.h"

#include "calls/TeamService.h"
#include "chat/QVChatController.h"
#include "events/EventNotifications.h"
#include "platform/ActivityToken.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "server/QVErrors.h"
#include "session/QVCore.h"
#include "ui/kit/ListTable.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXSwitch.h"
#include "ui/kit/QVXTCLineCell.h"
#include "ui/kit/TeamArt.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupButtonData.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/TeamInvitesSetup.h"
#include "ui/teams/QVXManagePlayerCell.h"
#include "ui/teams/QVXTeamHeaderCompositionCell.h"
#include "ui/teams/QVXTeamSeparatorCell.h"
#include "ui/teams/TeamHeaderBand.h"
#include "ui/teams/TeamScreens.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPointer>
#include <QSpacerItem>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace qv {

namespace {

constexpr int kMaxTableWidth = 900;
constexpr qint64 kPlayerPlayingTour = 10218;
using Kind = TeamManageRows::Kind;
using Self = QPointer<QVXTeamManageViewController>;

// Shared, because a chain of two server calls keeps one token: the outer callback passes it on to
// the inner one, and whichever ends the chain releases it.
std::shared_ptr<ActivityToken> holdOverlay() {
    return std::make_shared<ActivityToken>(QVXMainWindowController::wController().holdActivity());
}

void warn(const QString& message) {
    QVXPopupManager::sharedManager().showInfoPopup(L(QStringLiteral("Warning")), message,
                                                   L(QStringLiteral("Ok")), {});
}

void handleError(const ErrorPtr& error) {
    QVXMainWindowController::wController().handleError(error);
}

} // namespace

// The setup only seeds the two members. m_lists stays empty until the first update(), which also
// replaces both seeds with what the session holds by then.
QVXTeamManageViewController::QVXTeamManageViewController(const TeamManageSetup& setup, QWidget* parent)
    : QVXViewController(parent)
    , m_team(setup.team)
    , m_data(setup.data) {}

QVXTeamManageViewController::~QVXTeamManageViewController() = default;

void QVXTeamManageViewController::initView() {
    const TeamHeaderBand header = TeamHeaderBand::install(this, L(QStringLiteral("manageTeam")));
    m_bgHeader = header.band;
    m_titleLabel = header.title;
    QVBoxLayout* column = header.column;

    m_tableView = new QTableWidget(0, 1, this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    ListTable::setUp(m_tableView);
    // Selection serves here as the signal for a click and is cleared at once, so its highlight is
    // made invisible.
    m_tableView->setStyleSheet(QStringLiteral("QTableView { selection-background-color: transparent; }"));
    m_tableView->setMaximumWidth(kMaxTableWidth);
    // Leave events go to the viewport, not to the table itself, so eventFilter() has to listen
    // there.
    m_tableView->viewport()->installEventFilter(this);
    connect(m_tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList rows = m_tableView->selectionModel()->selectedRows();
        // clearSelection() below fires this same signal again with nothing selected; this return
        // ends that second round. For the same reason the row number is read before the selection
        // is cleared.
        if (rows.isEmpty())
            return;
        const int r = rows.first().row();
        // Never left selected, so that the same row can be chosen again.
        m_tableView->clearSelection();
        select(r);
    });
    // The 1 : 100 : 1 stretches give the table nearly the whole width until it reaches
    // kMaxTableWidth; what is left goes to the sides in equal parts. With 1200 pixels between the
    // margins the table takes 900 and about 150 stay free on either side.
    auto* centre = new QHBoxLayout;
    centre->setContentsMargins(20, 0, 20, 0);
    centre->addStretch(1);
    centre->addWidget(m_tableView, 100);
    centre->addStretch(1);
    column->addLayout(centre, 1);

    // The layout owns the spacer; the member is kept so that applyValidateHeights() can resize the
    // gap together with the button.
    m_validateGap = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->addSpacerItem(m_validateGap);
    m_validateButton = new QVXRoundedButton(this);
    m_validateButton->setObjectName(QStringLiteral("validateButton"));
    m_validateButton->setColor(QVColors::green());
    m_validateButton->setTitleColor(Qt::white);
    m_validateButton->setFont(UIDefs::buttonFontBig());
    m_validateButton->setTitle(L(QStringLiteral("Valider")));
    m_validateButton->setCommon(true);
    m_validateButton->setFixedWidth(320);
    connect(m_validateButton, &QAbstractButton::clicked, this, &QVXTeamManageViewController::onValidate);
    column->addWidget(m_validateButton, 0, Qt::AlignHCenter);
    column->addSpacing(15);
    // Applies the heights the members hold now: 0 hides the button, while a setModified(true) that
    // came before the view was built takes effect here.
    applyValidateHeights();

    // For the screen's whole life: a summary that changes while it is hidden is read at the next
    // appearance anyway.
    NotificationCenter::defaultCenter().addObserver(kNotifTeamSummaryChanged, this,
                                                    [this](const Notification&) { update(); });
}

void QVXTeamManageViewController::viewWillAppear() {
    QVXViewController::viewWillAppear();
    // The table has to exist before update(), since reloadTable() returns without doing anything
    // when there is none.
    loadViewIfNeeded();
    update();
}

void QVXTeamManageViewController::viewWillDisappear() {
    // Without a team the layout reports hasTeam as false and the rows are rebuilt on that basis.
    // switchClicked() and changeCaptain() also stop at a null team. The next appearance fetches
    // the team again through update().
    m_team = nullptr;
    reloadTable();
    QVXViewController::viewWillDisappear();
}

// Drives the validate button and, when switched on, the rows. It leaves m_saved alone, so callers
// set both flags: switchClicked() marks the screen modified and unsaved, reloadSummary() does the
// reverse.
void QVXTeamManageViewController::setModified(bool modified) {
    m_modified = modified;
    if (modified) {
        if (m_validateButtonH == 0) {
            m_validateButtonTop = 5;
            m_validateButtonH = 50;
        }
        // A pending refill means the pointer is over the list; rebuilding now would move the rows
        // under it. switchClicked() therefore has to set m_reloadWhenLeft before it calls this
        // method.
        if (!m_reloadWhenLeft)
            reloadTable();
    } else {
        m_validateButtonH = 0;
    }
    applyValidateHeights();
}

// Brings the widgets in line with m_validateButtonTop and m_validateButtonH. Before initView()
// there is no button; the values then simply wait in the members.
void QVXTeamManageViewController::applyValidateHeights() {
    if (!m_validateButton)
        return;
    m_validateGap->changeSize(0, m_validateButtonTop, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_validateButton->setFixedHeight(m_validateButtonH);
    m_validateButton->setVisible(m_validateButtonH > 0);
    // QSpacerItem::changeSize() does not tell the layout about the new size; without the
    // invalidation the old gap could stay.
    if (QLayout* column = layout())
        column->invalidate();
}

// Starters and substitutes are counted in the edited copies, the player total in the session's
// team. Without a team the total is 0, but the list sizes still follow m_lists, so hasTeam has to
// be looked at as well.
TeamManageRows::Layout QVXTeamManageViewController::layoutNow() const {
    TeamManageRows::Layout l;
    l.hasTeam = m_team != nullptr;
    l.starters = int(m_lists.titulaires.size());
    l.substitutes = int(m_lists.remplacants.size());
    l.players = m_team ? int(m_team->players().size()) : 0;
    l.maxPlayers = m_data ? int(m_data->nbMaxPlayersPerTeam()) : 0;
    return l;
}

void QVXTeamManageViewController::update() {
    m_data = QVCore::sharedCore().teamData();
    m_team = m_data ? m_data->team() : nullptr;
    // Both lists become empty when the summary or the team is absent. Otherwise they are built
    // anew from the session's team, which discards switches that were not validated.
    m_lists = m_data && m_team ? TeamCompositionRules::lists(*m_team) : TeamCompositionRules::Lists{};
    if (!m_data) {
        const Self self(this);
        QVXPopupManager::sharedManager().showInfoPopup(
            L(QStringLiteral("Warning")), QVErrors::stringForError(10217), L(QStringLiteral("Close")),
            [self] {
                // Should the screen be destroyed while the popup is open, the way home goes
                // through the global main screen instead of the one this screen belongs to.
                if (MainScreen* main = self ? mainScreenFor(self) : mainScreen())
                    main->showHome(false);
            });
    }
    sortLists();
    reloadTable();
}

void QVXTeamManageViewController::sortLists() {
    TeamCompositionRules::sortLists(m_lists);
}

bool QVXTeamManageViewController::eventFilter(QObject* watched, QEvent* event) {
    // Moving from the viewport onto a cell widget sends no Leave, as the cells are its children;
    // the event comes when the pointer really quits the list. Nothing is rebuilt unless a switch
    // has asked for it.
    if (m_tableView && watched == m_tableView->viewport() && event->type() == QEvent::Leave &&
        m_reloadWhenLeft)
        reloadTable();
    return QVXViewController::eventFilter(watched, event);
}

void QVXTeamManageViewController::reloadTable() {
    if (!m_tableView)
        return;
    // This rebuild settles any postponed one, so the flag goes down first; otherwise the next
    // Leave would build the same rows again.
    m_reloadWhenLeft = false;
    const TeamManageRows::Layout l = layoutNow();
    // Stored together with the rows it describes. select() reads this copy, because layoutNow()
    // may already follow a changed m_lists while the old rows are still on screen.
    m_shownLayout = l;
    const int rows = TeamManageRows::rowCount(l);
    // Resets the table and drops the old cell widgets. Otherwise a row for which cellFor() returns
    // null would go on showing the widget it had before.
    m_tableView->clearContents();
    m_tableView->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        const TeamManageRows::Row row = TeamManageRows::row(l, r);
        m_tableView->setRowHeight(r, row.height);
        if (QWidget* cell = cellFor(row))
            m_tableView->setCellWidget(r, 0, cell);
    }
}

// Builds a new widget for one row; null leaves the row empty at its set height. The result has no
// parent, and setCellWidget() hands it to the table.
QWidget* QVXTeamManageViewController::cellFor(const TeamManageRows::Row& row) {
    switch (row.kind) {
    case Kind::none:
        return nullptr;
    case Kind::separator:
        return new QVXTeamSeparatorCell;
    case Kind::header: {
        auto* cell = new QVXTeamHeaderCompositionCell;
        cell->titleLabel()->setText(L(row.key));
        cell->lgdLabel()->setVisible(row.legend);
        return cell;
    }
    case Kind::starter:
    case Kind::substitute: {
        const auto& list = row.kind == Kind::starter ? m_lists.titulaires : m_lists.remplacants;
        if (row.index < 0 || row.index >= list.size())
            return nullptr;
        auto* cell = new QVXManagePlayerCell;
        cell->setPlayer(list.at(row.index), this);
        cell->setDrawSeparator(row.separator);
        return cell;
    }
    // The remaining kinds are the action lines and share the icon, text and badge cell built
    // below; what sets them apart comes from the row itself.
    default:
        break;
    }
    auto* cell = new QVXTCLineCell;
    cell->badgeview()->setNumber(0);
    cell->label()->setText(L(row.key));
    const QColor colour = row.greyed ? QVColors::averageGrey() : QVColors::textOnBackground();
    ViewUtils::setPaletteColor(cell->label(), QPalette::WindowText, colour);
    // The table's style sheet would otherwise give the label its own text colour.
    cell->label()->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    const QPixmap icon = TeamArt::named(row.icon, QSizeF(30, 30));
    cell->icon()->setPixmap(row.greyed ? QVXHelper::ipMaskedImage(icon, QVColors::averageGrey()) : icon);
    if (row.kind == Kind::invitations && m_data)
        cell->badgeview()->setNumber(m_data->nbRequests());
    cell->setDrawSeparator(row.separator);
    return cell;
}

// Takes ownership of the screen: it goes to the main screen or, if there is none to show it, is
// deleted here. A null from the factory is accepted, so callers can pass the result straight on.
void QVXTeamManageViewController::showScreen(QVXViewController* screen) {
    if (!screen)
        return;
    if (MainScreen* main = mainScreenFor(this))
        main->showViewController(screen);
    else
        delete screen;
}

void QVXTeamManageViewController::select(int r) {
    // The clicked number belongs to the rows as they were last built, hence the stored layout and
    // not a fresh one.
    const TeamManageRows::Row row = TeamManageRows::row(m_shownLayout, r);
    if (!TeamManageRows::selectable(row))
        return;
    switch (row.kind) {
    case Kind::searchPlayer:
        showScreen(ScreenFactory::create(TeamScreens::kSearchPlayer));
        break;
    case Kind::editDescription:
        if (QVXViewController* popup = ScreenFactory::create(TeamScreens::kEditDescription))
            QVXMainWindowController::wController().showPopup(popup);
        break;
    case Kind::invitations:
        // The summary goes along because the invites screen writes its received count into it. On
        // return viewWillAppear() rebuilds the rows, and the badge picks up nbRequests().
        showScreen(ScreenFactory::create(TeamScreens::kTeamInvites, TeamInvitesSetup{false, m_data}));
        break;
    case Kind::starter:
    case Kind::substitute: {
        // The player the row shows, also while the list waits to be sorted.
        const auto* cell = qobject_cast<QVXManagePlayerCell*>(m_tableView->cellWidget(r, 0));
        if (cell && cell->player())
            if (const auto id = cell->player()->playerID())
                if (MainScreen* main = mainScreenFor(this))
                    main->showCDV(*id);
        break;
    }
    case Kind::handOver:
        changeCaptain();
        break;
    case Kind::dissolve:
        dissolveTeam();
        break;
    default:
        break;
    }
}

// ---- Composition ----

void QVXTeamManageViewController::switchClicked(QVXSwitch* sw, const TeamPlayerPtr& player) {
    if (!m_team || !player || !sw)
        return;
    if (!TeamCompositionRules::switchAllowed(m_team->players().size())) {
        warn(L(QStringLiteral("teamNeeds4Titulaires")));
        return;
    }
    // The switch is flipped here and not by the click itself, so a refused click leaves it as it
    // was. setStarter() then reads the new position, which is why the flip comes first.
    sw->setOn(!sw->isOn(), true);
    TeamCompositionRules::setStarter(m_lists, player, sw->isOn());
    // With the pointer on the list only the data changes now, and the rows wait for the Leave
    // event. Otherwise the table can be refilled immediately.
    if (m_tableView && m_tableView->viewport()->underMouse())
        m_reloadWhenLeft = true;
    else
        reloadTable();
    setModified(true);
    setSaved(false);
}

void QVXTeamManageViewController::onValidate() {
    // No value means the lists do not form a composition that can be sent; the captain gets a
    // warning and no server call is made.
    const auto composition = TeamCompositionRules::composition(m_lists);
    if (!composition) {
        warn(L(QStringLiteral("select4Titulaires")));
        return;
    }
    const Self self(this);
    const auto busy = holdOverlay();
    // The callback keeps its own copy of what was sent, because m_lists can change before the
    // answer arrives.
    TeamService(QVCore::sharedCore().coreServer())
        .changeComposition(*composition, [self, busy, sent = *composition](
                                             bool result, const std::optional<QStringList>& listPseudo,
                                             const ErrorPtr& error) {
            // Released before the screen is tested, so the overlay also goes away when the screen
            // was destroyed during the call.
            busy->release();
            if (!self)
                return;
            const TeamCompositionRules::Answer answer = TeamCompositionRules::answer(result, listPseudo);
            switch (answer.outcome) {
            case TeamCompositionRules::Outcome::accepted:
                self->setSaved(true);
                self->setModified(false);
                // Only now does the session's team take the composition the server holds.
                if (const TeamChampionshipDataPtr d = QVCore::sharedCore().teamData(); d && d->team())
                    TeamCompositionRules::apply(*d->team(), sent);
                // Has to follow apply(): update() rebuilds m_lists from the session's team and
                // would otherwise bring back the composition from before the switches.
                self->update();
                // setModified(false) takes back the button's height but not the 5 pixels above it;
                // here the gap closes too.
                self->m_validateButtonTop = 0;
                self->m_validateButtonH = 0;
                self->applyValidateHeights();
                break;
            // In this case and the next the lists and m_saved stay untouched, so the captain can
            // change the selection and validate again.
            case TeamCompositionRules::Outcome::busyPlayers:
                warn(answer.warning);
                break;
            case TeamCompositionRules::Outcome::error:
                handleError(error);
                break;
            }
        });
}

// ---- Team actions ----

void QVXTeamManageViewController::excludePlayer(const TeamPlayerPtr& player) {
    if (!player || !player->playerID())
        return;
    const Self self(this);
    // Id and name are copied out now, so the callbacks do not depend on the player object or its
    // row still being there after a refill.
    const qint64 playerID = *player->playerID();
    const QString pseudo = player->pseudo();
    QVXPopupManager::sharedManager().showChoicePopup(
        L(QStringLiteral("Warning")), LF(QStringLiteral("teamExcludePlayerConfirmation"), pseudo),
        L(QStringLiteral("Ok")), L(QStringLiteral("Cancel")),
        [self, playerID, pseudo] {
            QVXPopupManager::sharedManager().closePopup();
            if (!self)
                return;
            const auto busy = holdOverlay();
            TeamService(QVCore::sharedCore().coreServer())
                .removePlayerWithPlayerID(playerID, [self, busy, pseudo](bool done, const ErrorPtr& error) {
                    if (!done) {
                        busy->release();
                        if (!self)
                            return;
                        // This one code gets a message with the player's name; other failures take
                        // the general error path.
                        if (error && error->code() == kPlayerPlayingTour)
                            warn(LF(QStringLiteral("teamChangeCompositionWarning"), pseudo));
                        else
                            handleError(error);
                        return;
                    }
                    // The overlay stays up through this second call. The answer's summary is
                    // tested for null here, while update() reads the session's.
                    QVCore::sharedCore().getTeamSummary(
                        [self, busy](const TeamChampionshipDataPtr& summary, const ErrorPtr& error) {
                            busy->release();
                            if (!self)
                                return;
                            if (summary)
                                self->update();
                            else
                                handleError(error);
                        });
                });
        },
        {});
}

void QVXTeamManageViewController::changeCaptain() {
    const Self self(this);
    // The warning's first callback drops the changes and enters this method again. If the main
    // screen is not a QVXMainViewController, no popup appears and the hand-over ends here.
    if (!m_saved) {
        // Unsaved switches go: the hand-over starts from the team the server holds.
        if (auto* main = dynamic_cast<QVXMainViewController*>(mainScreenFor(this)))
            main->showNotSavedWarning(
                [self] {
                    if (!self)
                        return;
                    // Sets m_saved to true before it sends its request, so the call on the next
                    // line passes the check at the top instead of raising the warning again.
                    self->reloadSummary();
                    self->changeCaptain();
                },
                {});
        return;
    }
    if (!m_team)
        return;
    auto* popup = new QVXPopupBasic;
    popup->titleStr = L(QStringLiteral("selectNewCaptain"));
    popup->nbBtnByLine = 1;
    popup->nbStaticBtnByLine = 1;
    // Candidates come from the session's team, not from the edited lists. A member without an id
    // is left out, as the server call needs one.
    for (const TeamPlayerPtr& candidate : TeamCompositionRules::handOverCandidates(*m_team)) {
        if (!candidate->playerID())
            continue;
        const qint64 playerID = *candidate->playerID();
        const QString pseudo = candidate->pseudo();
        popup->btnDatas.append(QVXPopupButtonData::make(
            pseudo,
            [self, playerID, pseudo](QVXRoundedButton*) {
                QVXPopupManager::sharedManager().closePopup();
                if (self)
                    self->handOverTo(playerID, pseudo);
            },
            QVColors::buttonGrey(), Qt::white));
    }
    popup->btnStaticDatas.append(QVXPopupButtonData::make(
        L(QStringLiteral("Cancel")),
        [](QVXRoundedButton*) { QVXMainWindowController::wController().closePopup(); }, QVColors::red(),
        Qt::white));
    QVXPopupManager::sharedManager().showPopup(popup);
}

void QVXTeamManageViewController::handOverTo(qint64 playerID, const QString& pseudo) {
    const Self self(this);
    const auto busy = holdOverlay();
    TeamService(QVCore::sharedCore().coreServer())
        .changeCaptainWithPlayerID(playerID, [self, busy, pseudo](bool done, const ErrorPtr& error) {
            if (!done) {
                busy->release();
                if (self)
                    handleError(error);
                return;
            }
            // Without a new summary the captain change still stands on the server; the error is
            // shown and the screen stays open with its old rows.
            QVCore::sharedCore().getTeamSummary([self, busy, pseudo](const TeamChampionshipDataPtr& summary,
                                                                     const ErrorPtr& error) {
                busy->release();
                if (!self)
                    return;
                if (!summary) {
                    handleError(error);
                    return;
                }
                self->update();
                // The way back hangs on the Ok button, so the new captain's name can be read
                // first. If the screen has gone by then, nothing more happens.
                QVXPopupManager::sharedManager().showInfoPopup(
                    L(QStringLiteral("Information")), LF(QStringLiteral("teamLeaderShipTransfered"), pseudo),
                    L(QStringLiteral("Ok")), [self] {
                        if (MainScreen* main = self ? mainScreenFor(self) : nullptr)
                            main->showPrevious();
                    });
            });
        });
}

void QVXTeamManageViewController::reloadSummary() {
    // Both flags are reset before the request, not in its answer; changeCaptain() relies on that.
    // The rows themselves change when update() runs.
    setSaved(true);
    setModified(false);
    const Self self(this);
    QVCore::sharedCore().getTeamSummary(
        [self](const TeamChampionshipDataPtr& summary, const ErrorPtr& error) {
            if (!self)
                return;
            if (summary)
                self->update();
            else
                handleError(error);
        });
}

void QVXTeamManageViewController::dissolveTeam() {
    const Self self(this);
    QVXPopupManager::sharedManager().showChoicePopup(
        L(QStringLiteral("Warning")), L(QStringLiteral("deleteTeamWarning")), L(QStringLiteral("Yes")),
        L(QStringLiteral("Cancel")),
        [self] {
            QVXPopupManager::sharedManager().closePopup();
            if (!self)
                return;
            const auto busy = holdOverlay();
            // The captain's own act: the team's room goes with it, and that is no news to him.
            const QString room = self->data() ? self->data()->chatroomID() : QString();
            // Has to precede the request, so that the chat already knows of the leaving if the
            // room disappears before the answer comes. The id is captured because the summary may
            // have changed by then.
            QVChatController::shared().beginLeaving(room);
            TeamService(QVCore::sharedCore().coreServer())
                .deleteTeam([self, busy, room](bool done, const ErrorPtr& error) {
                    // Closes the bracket opened by beginLeaving() on success and failure alike,
                    // and ahead of the screen test, so it also runs when the screen no longer
                    // exists.
                    QVChatController::shared().endLeaving(room, done);
                    if (!done) {
                        busy->release();
                        if (self)
                            handleError(error);
                        return;
                    }
                    QVCore::sharedCore().getTeamSummary(
                        [self, busy](const TeamChampionshipDataPtr& summary, const ErrorPtr& error) {
                            busy->release();
                            if (!self)
                                return;
                            // No update() here: with the team dissolved the screen has nothing
                            // left to manage, so it goes back as soon as the new summary is in.
                            if (!summary)
                                handleError(error);
                            else if (MainScreen* main = mainScreenFor(self))
                                main->showPrevious();
                        });
                });
        },
        {});
}

} // namespace qv
