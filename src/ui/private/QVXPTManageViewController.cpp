/*
 * Lists the player's own tournament settings, with a placeholder or a create button where the row
 * rules ask for one. Each appearance starts a server read; its answer replaces m_properties and
 * rebuilds the table. rows() decides the kinds of row, cellFor turns each into a widget, and
 * updateRowHeights sizes them, again on every viewport resize. A settings cell calls back into
 * loadProperties after a deletion, which closes the loop.
 */
#include "ui/private/QVXPTManageViewController.h"

#include "calls/TournamentService.h"
#include "platform/ActivityToken.h"
#include "platform/Localization.h"
#include "session/QVCore.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/private/PTScreens.h"
#include "ui/private/QVXPTManageCell.h"
#include "ui/private/QVXPTManageCreateCell.h"
#include "ui/private/QVXPTNoResultCell.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

namespace qv {

namespace {

// Limits both the table's width and the width used to measure row heights, so the two stay in
// step.
constexpr int kTableWidth = 900;

} // namespace

QVXPTManageViewController::QVXPTManageViewController(const PrivateTournamentsSetup& setup, QWidget* parent)
    : QVXViewController(parent)
    , m_data(setup.data) {}

void QVXPTManageViewController::initView() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_bgHeader = new QWidget(this);
    m_bgHeader->setObjectName(QStringLiteral("bgHeader"));
    m_bgHeader->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(m_bgHeader, QPalette::Window, *UIDefs::colorForCategory(kCategory, false));
    m_bgHeader->setFixedHeight(60);
    auto* headerRow = new QHBoxLayout(m_bgHeader);
    m_titleLabel = new QLabel(L(QStringLiteral("MyTournaments")), m_bgHeader);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(UIDefs::lightFontOfSize(22));
    ViewUtils::setPaletteColor(m_titleLabel, QPalette::WindowText, QVColors::textOnBackground());
    headerRow->addStretch(1);
    headerRow->addWidget(m_titleLabel);
    headerRow->addStretch(1);
    column->addWidget(m_bgHeader);
    column->addSpacing(12);

    m_table = new QListWidget(this);
    m_table->setObjectName(QStringLiteral("tableview"));
    // Selecting a row opens nothing and leaves no highlight.
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setResizeMode(QListView::Adjust);
    m_table->setMaximumWidth(kTableWidth);
    // The viewport is watched because its width is what the rows really get: it also changes when
    // a scroll bar appears.
    m_table->viewport()->installEventFilter(this);
    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(16, 0, 16, 0);
    // The table takes the width first, up to its maximum, and the side stretches share what is
    // left. In a 1280 wide screen 1248 remain inside the margins: 900 for the table and about 174
    // on each side.
    middle->addStretch(0);
    middle->addWidget(m_table, 1);
    middle->addStretch(0);
    column->addLayout(middle, 1);
    // Fills the table from what is known so far, before any answer has arrived.
    reloadTable();
}

// The view must exist before the read starts, so that the answer has a table to fill. Reading on
// each appearance picks up changes made on other screens.
void QVXPTManageViewController::viewWillAppear() {
    QVXViewController::viewWillAppear();
    loadViewIfNeeded();
    loadProperties();
}

// Without a tournaments record no create row is offered.
bool QVXPTManageViewController::offerCreate() const {
    return m_data &&
           PTTournamentRows::offerCreate(m_data->nbPlayerTournaments(), m_data->nbTournamentPerPlayer());
}

// An absent count means that no list has been received yet, while 0 means the player has none;
// manageRows is given the difference.
QList<PTTournamentRows::ManageRow> QVXPTManageViewController::rows() const {
    return PTTournamentRows::manageRows(
        m_properties ? std::optional<qsizetype>(m_properties->size()) : std::nullopt, offerCreate());
}

// Returns before the answer arrives. The callback keeps the activity token but only a guarded
// pointer to the screen, so closing the screen drops the result and still ends the activity.
void QVXPTManageViewController::loadProperties() {
    auto busy = std::make_shared<ActivityToken>(QVXMainWindowController::wController().holdActivity());
    const QPointer<QVXPTManageViewController> self(this);
    TournamentService(QVCore::sharedCore().coreServer())
        .getPlayerPrivateTournaments(
            [self, busy](const std::optional<QList<PrivateTournamentPropertiesPtr>>& list,
                         const ErrorPtr& error) {
                busy->release();
                if (!self)
                    return;
                // On failure the previous list and its rows stay as they were.
                if (!list) {
                    QVXMainWindowController::wController().handleError(error);
                    return;
                }
                self->m_properties = list;
                self->reloadTable();
            });
}

// For a settings row the table row is also the index into m_properties, so those rows must come
// first: with three records, rows 0 to 2 show records 0 to 2. Other kinds ignore the index.
QWidget* QVXPTManageViewController::cellFor(int row, PTTournamentRows::ManageRow kind) {
    switch (kind) {
    case PTTournamentRows::ManageRow::placeholder:
        return new QVXPTNoResultCell;
    case PTTournamentRows::ManageRow::create: {
        auto* cell = new QVXPTManageCreateCell;
        const QPointer<QVXPTManageViewController> self(this);
        cell->btn()->setClickHandler([self](QVXRoundedButton*) {
            if (self)
                self->createTournament();
        });
        return cell;
    }
    case PTTournamentRows::ManageRow::settings: {
        auto* cell = new QVXPTManageCell;
        // Gives the cell the screen it asks to reload once a deletion has succeeded.
        cell->setVc(this);
        cell->setupWithProperties(m_properties->at(row));
        return cell;
    }
    }
    return new QWidget;
}

// Rebuilds every row from scratch, so cell pointers obtained earlier must not be used afterwards.
// Before initView there is no table and nothing happens.
void QVXPTManageViewController::reloadTable() {
    if (!m_table)
        return;
    m_table->clear();
    const QList<PTTournamentRows::ManageRow> kinds = rows();
    for (int r = 0; r < kinds.size(); ++r) {
        auto* item = new QListWidgetItem(m_table);
        // The table takes ownership of the widget, which is why cellFor creates cells without a
        // parent.
        m_table->setItemWidget(item, cellFor(r, kinds.at(r)));
    }
    updateRowHeights();
}

// Expects m_table to be set; both callers check it first.
void QVXPTManageViewController::updateRowHeights() {
    // Keeps the measuring width between 300 and 900: a viewport of 250 is measured as 300, one of
    // 700 as 700.
    const int width = qBound(300, m_table->viewport()->width(), kTableWidth);
    for (int r = 0; r < m_table->count(); ++r) {
        QWidget* cell = cellAt(r);
        if (!cell)
            continue;
        // The height the cell's layout needs at the table's width.
        const int height =
            cell->hasHeightForWidth() ? cell->heightForWidth(width) : cell->sizeHint().height();
        // The cell's minimum height is the floor, so a smaller measured height cannot squash its
        // contents.
        m_table->item(r)->setSizeHint(QSize(0, qMax(height, cell->minimumSizeHint().height())));
    }
}

// The event is only observed: it goes on to the base class, so the viewport still handles its own
// resize.
bool QVXPTManageViewController::eventFilter(QObject* watched, QEvent* event) {
    if (m_table && watched == m_table->viewport() && event->type() == QEvent::Resize)
        updateRowHeights();
    return QVXViewController::eventFilter(watched, event);
}

QWidget* QVXPTManageViewController::cellAt(int row) const {
    if (!m_table || row < 0 || row >= m_table->count())
        return nullptr;
    return m_table->itemWidget(m_table->item(row));
}

// Permission is checked at the click, not when the row is built, so the button can be visible and
// still lead to the warning.
void QVXPTManageViewController::createTournament() {
    if (m_data && m_data->tournamentCreationAllowed()) {
        MainScreen* main = mainScreenFor(this);
        // The new screen is created only when there is a main screen to show it, so none is left
        // without a place to go.
        QVXViewController* screen = main ? ScreenFactory::create(PTScreens::kCreate) : nullptr;
        if (main && screen)
            main->showViewController(screen);
        return;
    }
    QVXPopupManager::sharedManager().showInfoPopup(L(QStringLiteral("Warning")),
                                                   L(QStringLiteral("playerCannotCreateTournament")),
                                                   L(QStringLiteral("Ok")), {});
}

} // namespace qv
