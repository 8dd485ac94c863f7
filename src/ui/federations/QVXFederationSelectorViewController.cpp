/*
 * Fetches the federations from the server, keeps them, and from then on narrows them in memory as
 * the user types. Both viewWillAppear() and the search timer lead to update(), where the presence
 * of m_federations decides between a request and a local filter. The result goes to
 * m_filteredFederations, from which reloadTable() rebuilds the rows. A choice goes to the server,
 * then to the session, and at last to the host, which replaces this screen. Answers may arrive
 * after the screen has gone, so the callbacks check a QPointer before touching it.
 */
#include "ui/federations/QVXFederationSelectorViewController.h"

#include "calls/ClubService.h"
#include "federations/FederationRules.h"
#include "platform/ActivityToken.h"
#include "platform/Localization.h"
#include "session/QVCore.h"
#include "ui/federations/FederationSelectorViewControllerCell.h"
#include "ui/federations/FederationViews.h"
#include "ui/federations/QVXFederationViewController.h"
#include "ui/kit/FocusRingTextfield.h"
#include "ui/kit/ListTable.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/QVXMainWindowController.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace qv {

namespace {
// Pause after the last keystroke before the search runs. Keys at 0, 200 and 400 ms give a single
// update at about 900 ms.
constexpr int kSearchDelayMs = 500;
} // namespace

// Creates no widgets. The field, table and timer are null until initView() has run, and the appear
// and disappear methods use them unchecked.
QVXFederationSelectorViewController::QVXFederationSelectorViewController(
    QVXFederationViewController* parentVC, QWidget* parent)
    : QVXViewController(parent)
    , m_parentVC(parentVC) {}

void QVXFederationSelectorViewController::initView() {
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, QVColors::lightBackground());
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(30, 20, 30, 10);
    root->setSpacing(12);
    m_titleLabel =
        FederationViews::label(this, UIDefs::boldFontOfSize(16), L(QStringLiteral("chooseFederation")));
    root->addWidget(m_titleLabel);
    m_searchField = new FocusRingTextfield(this);
    m_searchField->setMinimumHeight(30);
    ViewUtils::setCentereredplaceholder(m_searchField, L(QStringLiteral("Search")));
    root->addWidget(m_searchField);
    m_tableView = new QTableWidget(0, 1, this);
    ListTable::setUp(m_tableView);
    // Rows can be neither selected nor focused, because the choice is made through the widget
    // inside the row.
    m_tableView->setSelectionMode(QAbstractItemView::NoSelection);
    m_tableView->setFocusPolicy(Qt::NoFocus);
    m_tableView->verticalHeader()->setDefaultSectionSize(FederationSelectorViewControllerCell::kHeight);
    ViewUtils::setPaletteColor(m_tableView, QPalette::Base, QVColors::lightBackground());
    ViewUtils::setPaletteColor(m_tableView->viewport(), QPalette::Base, QVColors::lightBackground());
    root->addWidget(m_tableView, 1);

    m_timer = new QTimer(this);
    // Without single shot the timer would go on rebuilding the table at each interval after one
    // edit.
    m_timer->setSingleShot(true);
    m_timer->setInterval(kSearchDelayMs);
    connect(m_timer, &QTimer::timeout, this, &QVXFederationSelectorViewController::update);
    // Starting a running timer restarts it, which is what makes the delay count from the last key.
    // textEdited reports typing but not setText(), so text set by code starts no search.
    connect(m_searchField, &QLineEdit::textEdited, m_timer, qOverload<>(&QTimer::start));
}

void QVXFederationSelectorViewController::viewWillAppear() {
    QVXViewController::viewWillAppear();
    update();
}

void QVXFederationSelectorViewController::viewWillDisappear() {
    QVXViewController::viewWillDisappear();
    // Drops a search still waiting, so none starts on a screen that is going away. The text stays
    // in the field and the next appearance applies it.
    m_timer->stop();
}

void QVXFederationSelectorViewController::update() {
    // An empty list from the server still counts as loaded. After a failed request the optional
    // stays unset, so the next update() asks again.
    if (m_federations) {
        m_filteredFederations = FederationRules::filter(*m_federations, m_searchField->text());
        reloadTable();
        return;
    }
    // Shared so that the callback can be copied and still refer to one token.
    const auto hold = std::make_shared<ActivityToken>(QVXMainWindowController::wController().holdActivity());
    const QPointer<QVXFederationSelectorViewController> self(this);
    ClubService(QVCore::sharedCore().coreServer())
        .getFederationsWithSearch(
            QString(), [self, hold](const std::optional<QList<FederationPtr>>& list, const ErrorPtr& error) {
                // Comes before the check of self, so that the activity ends at once even when the
                // screen was destroyed meanwhile.
                hold->release();
                if (!self)
                    return;
                if (!list) {
                    QVXMainWindowController::wController().handleError(error);
                    return;
                }
                self->m_federations = *list;
                self->m_filteredFederations = *list;
                self->reloadTable();
            });
}

void QVXFederationSelectorViewController::reloadTable() {
    // Before the first successful load there is no list, and the table is then simply empty.
    const QList<FederationPtr> rows = m_filteredFederations.value_or(QList<FederationPtr>());
    m_tableView->clearContents();
    m_tableView->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        auto* cell = new FederationSelectorViewControllerCell;
        cell->setParentVC(this);
        cell->configure(rows.at(row));
        // The table takes ownership of the cell here, which is why the cell is created without a
        // parent and not deleted by hand.
        m_tableView->setCellWidget(row, 0, cell);
        m_tableView->setRowHeight(row, FederationSelectorViewControllerCell::kHeight);
    }
}

void QVXFederationSelectorViewController::selectFederation(const FederationPtr& federation) {
    if (!federation)
        return;
    const auto hold = std::make_shared<ActivityToken>(QVXMainWindowController::wController().holdActivity());
    const QPointer<QVXFederationSelectorViewController> self(this);
    // The callback captures the federation by value, so it is still there when the answer comes,
    // even if the table was rebuilt.
    ClubService(QVCore::sharedCore().coreServer())
        .setFederationForPlayerWithFederationID(
            federation->ID(), [self, hold, federation](bool result, const ErrorPtr& error) {
                hold->release();
                if (!self)
                    return;
                if (!result) {
                    QVXMainWindowController::wController().handleError(error);
                    return;
                }
                // Must come before updateContent(), which reads the federation from the session
                // again and would otherwise find the old one.
                QVCore::sharedCore().setFederation(federation);
                // The session already holds the choice if the host has gone; just the rebuild is
                // left out.
                QVXFederationViewController* host = self->m_parentVC;
                if (!host)
                    return;
                host->setFederation(federation);
                // The flag is an input to the choice of child, so it is cleared before the
                // rebuild.
                host->setInFederationEdit(false);
                // Retires this screen through deleteLater(), so the object survives until this
                // callback has returned.
                host->updateContent();
            });
}

} // namespace qv
