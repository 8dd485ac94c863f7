/*
 * Hosts the team championship screen and swaps the view under its title as the player gains or
 * loses a team. Summaries arrive from the session cache, from the server or after a notification,
 * are stored in m_data and are drawn by showCurrentView. That method keeps the current child while
 * its kind still matches and replaces it otherwise. m_shown tells it whether a child must also get
 * the appearance calls, which this screen otherwise passes on from its own.
 */
#include "ui/teams/QVXTeamsHomeViewController.h"

#include "events/EventNotifications.h"
#include "platform/ActivityToken.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "server/Error.h"
#include "server/QVErrors.h"
#include "session/QVCore.h"
#include "teams/TeamHomeRules.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/UINotifications.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/teams/QVXTeamMemberViewController.h"
#include "ui/teams/QVXTeamlessViewController.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

QVXTeamsHomeViewController::QVXTeamsHomeViewController(QWidget* parent)
    : QVXViewController(parent) {}

// The observers capture this directly, so they must be gone before the object is, even if the
// screen is destroyed without disappearing first.
QVXTeamsHomeViewController::~QVXTeamsHomeViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

void QVXTeamsHomeViewController::initView() {
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, QVColors::lightBackground());
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 5, 0, 0);
    m_layout->setSpacing(10);
    m_titleLabel = new ElidedLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setText(L(QStringLiteral("teamChampionship")));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setFont(UIDefs::lightFontOfSize(22));
    ViewUtils::setPaletteColor(m_titleLabel, QPalette::WindowText, QVColors::textOnBackground());
    m_layout->addWidget(m_titleLabel);
    // Fills index 1 of the layout, under the title, until showCurrentView puts the first child
    // view there.
    m_layout->addStretch(1);
    addHelpButton(QStringLiteral("&q=team_tournament"));
}

// Starts by removing everything registered for this object, so calling it twice with true still
// leaves one set. An observer added elsewhere for this object would be removed here as well.
void QVXTeamsHomeViewController::observe(bool on) {
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.removeObserver(this);
    if (!on)
        return;
    const auto refresh = [this](const Notification&) { updateDataAndUI(); };
    center.addObserver(kNotifTeamSummaryChanged, this, refresh);
    center.addObserver(kNotifChatroomMessageReceived, this,
                       [this](const Notification&) { chatMessageReceived(); });
    center.addObserver(kWindowDidResize, this, [this](const Notification&) { windowDidResized(); });
}

void QVXTeamsHomeViewController::viewWillAppear() {
    QVXViewController::viewWillAppear();
    loadViewIfNeeded();
    // Set before reloadTeamSummary, which may create a child at once from the cached summary;
    // showCurrentView then sees that the child needs viewWillAppear.
    m_shown = true;
    observe(true);
    // Covers a child kept from an earlier showing. A child created later gets this call from
    // showCurrentView.
    if (m_current) {
        m_current->setParentVC(this);
        m_current->viewWillAppear();
    }
    reloadTeamSummary();
}

void QVXTeamsHomeViewController::viewDidAppear() {
    QVXViewController::viewDidAppear();
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setBool(kNewTeamsKey, true);
    defaults.synchronize();
}

void QVXTeamsHomeViewController::viewWillDisappear() {
    // The child is told first, while it still has its parent, and is detached afterwards.
    if (m_current) {
        m_current->viewWillDisappear();
        m_current->setParentVC(nullptr);
    }
    // A summary reply may still arrive while the screen is hidden. It can replace the child, but
    // with this flag off no appearance calls are sent.
    m_shown = false;
    observe(false);
    QVXViewController::viewWillDisappear();
}

void QVXTeamsHomeViewController::showEvent(QShowEvent* event) {
    QVXViewController::showEvent(event);
    keepTitleClear();
}

void QVXTeamsHomeViewController::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    keepTitleClear();
    windowDidResized();
}

void QVXTeamsHomeViewController::keepTitleClear() {
    // Resize events can come before initView has made the title.
    if (!m_titleLabel)
        return;
    m_titleLabel->keepClearOf(this, mainBackButton(), helpButton());
    // On the back button's line, as the other screens' titles are, not above it.
    keepOnBackButtonLine(m_titleLabel, m_layout);
}

// Does nothing until a first summary has produced a child view.
void QVXTeamsHomeViewController::windowDidResized() {
    if (m_current)
        m_current->adjustToWindowSize();
}

void QVXTeamsHomeViewController::updateDataAndUI() {
    m_data = QVCore::sharedCore().teamData();
    // Without a summary there is nothing to draw, so the player gets a warning, and closing it
    // leads to the main screen's home.
    if (m_data) {
        showCurrentView();
        return;
    }
    const QPointer<QVXTeamsHomeViewController> self(this);
    QVXPopupManager::sharedManager().showInfoPopup(
        L(QStringLiteral("Warning")), QVErrors::stringForError(10217), L(QStringLiteral("Close")), [self] {
            if (!self)
                return;
            if (MainScreen* main = mainScreenFor(self))
                main->showHome(false);
        });
}

void QVXTeamsHomeViewController::chatMessageReceived() {
    // Only the team room's count is shown; a message elsewhere changes nothing here.
    const TeamChampionshipDataPtr session = QVCore::sharedCore().teamData();
    // Skips the rebuild when the session still holds the same summary object and its count is the
    // one last drawn. With 3 shown, a message that leaves the count at 3 changes nothing, while a
    // count of 4 refreshes the view. A replaced summary refreshes it whatever its count.
    if (session == m_data && (!session || session->nbMessages() == m_shownMessages))
        return;
    updateDataAndUI();
}

void QVXTeamsHomeViewController::reloadTeamSummary() {
    QVCore& core = QVCore::sharedCore();
    m_data = core.teamData();
    // Draws the cached summary straight away, so the screen needn't wait for the server when the
    // session already has one.
    if (m_data)
        showCurrentView();
    const QPointer<QVXTeamsHomeViewController> self(this);
    // The callback owns the activity token and has to be mutable because it releases it. The
    // screen is held weakly, as the reply may outlive it.
    core.getTeamSummary([self, busy = QVXMainWindowController::wController().holdActivity()](
                            const TeamChampionshipDataPtr& summary, const ErrorPtr& error) mutable {
        if (self) {
            // A summary replaces the cached one, code 10217 shows the team change warning, and any
            // other failure goes to the common handler while the view drawn from the cache stays.
            if (summary) {
                self->m_data = summary;
                self->showCurrentView();
            } else if (error && error->code() == 10217) {
                self->showTeamChangeWarning(error);
            } else {
                QVXMainWindowController::wController().handleError(error);
            }
        }
        // Last, also when the home has gone.
        busy.release();
    });
}

// Closing this warning goes back to the previous screen, unlike the one in updateDataAndUI, which
// goes home. Without an error object the text for 10217 is used.
void QVXTeamsHomeViewController::showTeamChangeWarning(const ErrorPtr& error) {
    const QPointer<QVXTeamsHomeViewController> self(this);
    QVXPopupManager::sharedManager().showInfoPopup(
        L(QStringLiteral("Warning")), error ? error->localizedDescription() : QVErrors::stringForError(10217),
        L(QStringLiteral("Close")), [self] {
            if (!self)
                return;
            if (MainScreen* main = mainScreenFor(self))
                main->showPrevious();
        });
}

void QVXTeamsHomeViewController::showCurrentView() {
    loadViewIfNeeded();
    // A local copy, so the whole method works on one summary even if m_data is changed by a call
    // made on the way.
    const TeamChampionshipDataPtr summary = m_data;
    if (summary) {
        // Recorded with each drawing, as chatMessageReceived compares against it.
        m_shownMessages = summary->nbMessages();
        const TeamHomeRules::ViewKind kind = TeamHomeRules::viewKind(summary.get());
        m_titleLabel->setText(TeamHomeRules::title(summary.get()));
        // Same kind of view: the existing child is refreshed in place and not rebuilt.
        if (m_current && m_current->kind() == kind) {
            m_current->setData(summary);
            m_current->setParentVC(this);
            m_current->updateContent();
        } else {
            QVXTeamsHomeViewControllerBase* next = nullptr;
            if (kind == TeamHomeRules::ViewKind::member)
                next = new QVXTeamMemberViewController(this);
            else
                next = new QVXTeamlessViewController(this);
            // Data and parent are given before the view is loaded and updated, so both are there
            // for the child to read.
            next->setData(summary);
            next->setParentVC(this);
            if (m_current) {
                // A child on a hidden screen was already told in viewWillDisappear and mustn't be
                // told twice.
                if (m_shown)
                    m_current->viewWillDisappear();
                m_layout->removeWidget(m_current);
                m_current->hide();
                // The old view may be inside one of its own completions.
                m_current->deleteLater();
            }
            // Switched before the new view is loaded, so a call back into this screen from there
            // finds the new child and not the outgoing one.
            m_current = next;
            next->loadViewIfNeeded();
            // In place of the stretch under the title.
            delete m_layout->takeAt(1);
            // The first time, the line above removes the stretch. On a later swap the old view has
            // already left index 1, so takeAt returns null and nothing is deleted. Either way the
            // new view lands right under the title and takes the spare height.
            m_layout->insertWidget(1, next, 1);
            next->show();
            // While the screen is hidden this is left to its own viewWillAppear.
            if (m_shown)
                next->viewWillAppear();
            next->updateContent();
        }
    }
    // Fits the child to the present window size, whether it was just created or only refreshed.
    windowDidResized();
}

} // namespace qv
