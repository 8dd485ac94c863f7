/*
 * Shows the number of players per country in a one-column table, sorted by either of two legend
 * buttons. The list and its sort type belong to the session's SessionPlayers; m_countries is this
 * screen's copy, taken when the view is built, refreshed when it appears and replaced after a
 * fetch or a sort. A changed list reaches the table only through reloadData, and a changed sort
 * type reaches the button titles only through updateButtons.
 */
#include "ui/community/QVXCountriesViewController.h"

#include "community/PlayerListRules.h"
#include "model/NumberFormat.h"
#include "platform/NotificationCenter.h"
#include "session/QVCore.h"
#include "session/SessionPlayers.h"
#include "ui/community/ListColumn.h"
#include "ui/community/QVXCountryCell.h"
#include "ui/kit/ActivityOverlay.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/UINotifications.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/QVXMainWindowController.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

QVXRoundedButton* legendButton(QWidget* parent, const QString& name) {
    auto* button = new QVXRoundedButton(parent);
    button->setObjectName(name);
    button->setCommon(true);
    button->setDrawShadow(false);
    button->setTitleColor(QVColors::textOnBackground());
    button->setFont(UIDefs::fontOfSize(16));
    button->setColor(Qt::transparent);
    button->setFixedHeight(30);
    return button;
}

} // namespace

QVXCountriesViewController::QVXCountriesViewController(QWidget* parent)
    : QVXViewController(parent) {}

void QVXCountriesViewController::initView() {
    NotificationCenter::defaultCenter().addObserver(
        kWindowDidResize, this, [this](const Notification&) { updateTableViewFrame(false); });
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, Qt::white);

    QVBoxLayout* column = nullptr;
    m_column = ListColumn::make(this, &column);
    column->setSpacing(4);

    auto* legends = new QHBoxLayout;
    legends->setContentsMargins(0, 0, 0, 0);
    m_lgdCountry = legendButton(m_column, QStringLiteral("lgdCountry"));
    m_lgdNumber = legendButton(m_column, QStringLiteral("lgdNumber"));
    m_lgdCountry->setMinimumWidth(140);
    m_lgdNumber->setMinimumWidth(110);
    connect(m_lgdCountry, &QAbstractButton::clicked, this, &QVXCountriesViewController::onCountry);
    connect(m_lgdNumber, &QAbstractButton::clicked, this, &QVXCountriesViewController::onPlayerNumber);
    legends->addWidget(m_lgdCountry);
    legends->addStretch(1);
    legends->addWidget(m_lgdNumber);
    column->addLayout(legends);

    // Starts with no rows; the single stretched column lets each row's cell widget fill the
    // table's width.
    m_tableView = new QTableWidget(0, 1, m_column);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->horizontalHeader()->hide();
    m_tableView->verticalHeader()->hide();
    m_tableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_tableView->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_tableView->setShowGrid(false);
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_tableView->setSelectionMode(QAbstractItemView::NoSelection);
    m_tableView->setFocusPolicy(Qt::NoFocus);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ViewUtils::setPaletteColor(m_tableView, QPalette::Base, Qt::white);
    column->addWidget(m_tableView, 1);
    // Only a starting value: each later fit receives the previous width and returns the new one.
    m_tableViewWidth = PlayerListRules::kMaxTableWidth;

    // May be unset if the session has no list yet; viewWillAppear then fetches one. The button
    // titles need only the sort type, so they can be set already.
    m_countries = QVCore::sharedCore().players().playersByCountry();
    updateButtons();
}

// The view has to be loaded first, since initView sets m_countries and creates the table used
// below. A list already present is read again from the session, which may have changed it since;
// only a missing one is requested.
void QVXCountriesViewController::viewWillAppear() {
    loadViewIfNeeded();
    SessionPlayers& players = QVCore::sharedCore().players();
    if (m_countries) {
        m_countries = players.playersByCountry();
        reloadData();
        return;
    }
    ActivityOverlay::showActivityIndicator(m_tableView, QVColors::textOnBackground(), false, 1);
    // The answer can arrive after the screen is destroyed. The lambda holds this guarded pointer
    // instead of a raw this, and does nothing once it is null.
    const QPointer<QVXCountriesViewController> self(this);
    players.getListCountryPlayer(
        [self](const std::optional<QList<ListCountryPtr>>& list, const ErrorPtr& error) {
            if (!self)
                return;
            ActivityOverlay::hideActivityIndicator(self->m_tableView);
            // An empty list counts as success: the table has no rows and the next appearance does
            // not fetch again. On an error m_countries stays unset, so the next appearance
            // retries.
            if (list) {
                self->m_countries = list;
                self->reloadData();
                self->updateButtons();
                return;
            }
            QVXMainWindowController::wController().handleError(error);
        });
}

void QVXCountriesViewController::viewDidAppear() {
    updateTableViewFrame(false);
}

void QVXCountriesViewController::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    updateTableViewFrame(false);
}

void QVXCountriesViewController::updateTableViewFrame(bool animated) {
    // Resize events can come before the view is built, while there is no column to fit.
    if (isViewLoaded())
        m_tableViewWidth = ListColumn::fit(this, m_column, m_tableViewWidth, animated);
}

void QVXCountriesViewController::onCountry() {
    sortBy(PlayerListRules::kByName);
}

void QVXCountriesViewController::onPlayerNumber() {
    sortBy(PlayerListRules::kByPlayers);
}

// Does nothing without a list or when the order is already the requested one, so a second click on
// the same legend does not reverse it.
void QVXCountriesViewController::sortBy(qint32 sortType) {
    SessionPlayers& players = QVCore::sharedCore().players();
    if (!players.playersByCountry() || players.playersByCountrySortType() == sortType)
        return;
    const QList<ListCountryPtr> sorted = PlayerListRules::sorted(*players.playersByCountry(), sortType);
    // Type and list are stored together, so the session never keeps a list under the wrong order,
    // and updateButtons below reads the new type.
    players.setPlayersByCountrySortType(sortType);
    players.setPlayersByCountry(sorted);
    m_countries = sorted;
    reloadData();
    updateButtons();
}

void QVXCountriesViewController::updateButtons() {
    const PlayerListRules::Legends legends =
        PlayerListRules::legends(QVCore::sharedCore().players().playersByCountrySortType());
    m_lgdCountry->setTitle(legends.country);
    m_lgdNumber->setTitle(legends.players);
    m_lgdCountry->update();
    m_lgdNumber->update();
}

// Null when the row is out of range or holds no country cell.
QVXCountryCell* QVXCountriesViewController::cellAt(int row) const {
    return qobject_cast<QVXCountryCell*>(m_tableView->cellWidget(row, 0));
}

// Rebuilds each row from scratch; an unset list is treated as empty and leaves no rows.
void QVXCountriesViewController::reloadData() {
    ++m_reloads;
    const QList<ListCountryPtr> list = m_countries.value_or(QList<ListCountryPtr>());
    m_tableView->clearContents();
    m_tableView->setRowCount(int(list.size()));
    for (int row = 0; row < list.size(); ++row) {
        auto* cell = new QVXCountryCell;
        const ListCountryPtr& entry = list.at(row);
        // A null entry still gets a blank cell, which keeps row numbers equal to list positions.
        // An entry without a country code shows its number but gets no name or flag.
        if (entry) {
            if (entry->countryCode()) {
                cell->nameLabel()->setText(entry->displayName().value_or(QString()));
                cell->flag()->setFlag(*entry->countryCode());
            }
            cell->numberLabel()->setText(formatInt(entry->nbPlayers()));
        }
        // No line under the last row: with three entries, rows 0 and 1 get a separator and row 2
        // does not.
        cell->setDrawSeparator(row != list.size() - 1);
        // The table takes ownership of the cell, which is why it is created without a parent.
        m_tableView->setCellWidget(row, 0, cell);
    }
}

} // namespace qv
