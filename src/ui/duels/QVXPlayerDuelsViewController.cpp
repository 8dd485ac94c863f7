/*
 * Shows a player's duel totals and one row per opponent, in a table whose cells are widgets.
 * Building the view also sends the single request for the opponents; its answer fills
 * m_duelsResult, and reloadData then makes every row from that list and from m_player. Until the
 * answer comes, or if it fails, the table has its headers but no rows.
 */
#include "ui/duels/QVXPlayerDuelsViewController.h"

#include "calls/PlayerService.h"
#include "duels/PlayerDuelsRows.h"
#include "platform/Localization.h"
#include "session/QVCore.h"
#include "ui/duels/QVXPlayerDuelsCell.h"
#include "ui/kit/ActivityOverlay.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/QVXPlayerPseudo.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/QVXMainWindowController.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr int kRowHeight = 64;

} // namespace

// A null player is replaced by a new record, so the rest of the class uses m_player unchecked. The
// view is loaded after m_player is set because initView reads it for the title and the request.
QVXPlayerDuelsViewController::QVXPlayerDuelsViewController(QVQuaPlayerPtr player, QWidget* parent)
    : QVXViewController(parent)
    , m_player(player ? std::move(player) : QVQuaPlayer::create()) {
    loadViewIfNeeded();
}

void QVXPlayerDuelsViewController::initView() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(20, 16, 20, 16);
    root->setSpacing(12);
    m_titleLabel =
        new QLabel(LF(QStringLiteral("playerDuels"), m_player->pseudo().value_or(QString())), this);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(UIDefs::lightFontOfSize(22));
    QPalette palette = m_titleLabel->palette();
    palette.setColor(QPalette::WindowText, QVColors::textOnBackground());
    m_titleLabel->setPalette(palette);
    // Centred, clear of the back button.
    m_titleLabel->setAlignment(Qt::AlignCenter);
    // Equal margins on both sides keep the text centred in the whole width while leaving 76 pixels
    // free on the left.
    m_titleLabel->setContentsMargins(76, 0, 76, 0);
    root->addWidget(m_titleLabel);

    m_tableView = new QTableWidget(0, kColumnCount, this);
    m_tableView->setHorizontalHeaderLabels({QString(), L(QStringLiteral("Adversaires")),
                                            L(QStringLiteral("Sesvictoires")), L(QStringLiteral("Sesnuls")),
                                            L(QString::fromUtf8("Sesdéfaites"))});
    QHeaderView* header = m_tableView->horizontalHeader();
    header->setStyleSheet(QStringLiteral("QHeaderView::section { background: %1; color: %2; border: none; "
                                         "padding: 4px; }")
                              .arg(QVColors::QVColorLightGrey().name(), QVColors::textOnBackground().name()));
    // The minimum is lowered to suit the 12-pixel border column. Column 1 stretches over what the
    // fixed columns leave: they take 12 + 3 × 120 = 372 pixels, so a table 1000 wide gives it 628.
    header->setMinimumSectionSize(12);
    header->resizeSection(0, 12);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    for (int c = 2; c < kColumnCount; ++c)
        header->resizeSection(c, 120);
    m_tableView->verticalHeader()->hide();
    // Rows added later take this height; the cells' own size hints do not set it.
    m_tableView->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_tableView->setShowGrid(false);
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_tableView->setSelectionMode(QAbstractItemView::NoSelection);
    m_tableView->setFocusPolicy(Qt::NoFocus);
    m_tableView->setStyleSheet(QStringLiteral("QTableWidget { background: transparent; }"));
    root->addWidget(m_tableView, 1);

    ActivityOverlay::showActivityIndicator(m_tableView, QVColors::orange(), false, 2);
    // The answer may arrive after the screen is gone, so the callback holds a guarded pointer and
    // not a bare this.
    const QPointer<QVXPlayerDuelsViewController> self(this);
    PlayerService(QVCore::sharedCore().coreServer())
        .getPlayerDuelsWithPlayerID(
            m_player->playerID(), 0, PlayerDuelsRows::kPageSize,
            [self](const std::optional<QList<PlayerDuelData>>& items, qint64, qint64, const ErrorPtr& error) {
                if (!self)
                    return;
                // Hidden before the result is looked at, so that a failure does not leave the
                // indicator turning.
                ActivityOverlay::hideActivityIndicator(self->m_tableView);
                // No list means failure, which is reported and leaves the table as it was. An
                // empty list is a valid answer and still goes to reloadData.
                if (!items) {
                    QVXMainWindowController::wController().handleError(error);
                    return;
                }
                self->m_duelsResult = *items;
                self->reloadData();
            });
}

// Returns null for a position outside the table or one that holds no cell widget.
QVXPlayerDuelsCell* QVXPlayerDuelsViewController::cell(int row, int column) const {
    return qobject_cast<QVXPlayerDuelsCell*>(m_tableView->cellWidget(row, column));
}

// Rebuilds all the rows from scratch. The table takes ownership of each cell passed to
// setCellWidget, so the cells are created without a parent and never deleted here.
void QVXPlayerDuelsViewController::reloadData() {
    using Kind = QVXPlayerDuelsCell::Kind;
    const int rows = PlayerDuelsRows::rowCount(m_duelsResult.size());
    m_tableView->clearContents();
    m_tableView->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        const bool totals = r == 0;
        // Row 0 holds the totals and has no entry. The pointer goes into m_duelsResult, which must
        // not change while the loop runs.
        const PlayerDuelData* entry = totals ? nullptr : &m_duelsResult.at(PlayerDuelsRows::opponentIndex(r));
        // The totals come from the player's own record and are not a sum of the rows, which may
        // cover only part of the opponents. The order, wins, draws, losses, must match the
        // headers.
        const QString values[3] = {totals ? PlayerDuelsRows::total(m_player->nbDuelWin())
                                          : PlayerDuelsRows::count(entry->nbDuelWin()),
                                   totals ? PlayerDuelsRows::total(m_player->nbDuelDraw())
                                          : PlayerDuelsRows::count(entry->nbDuelDraw()),
                                   totals ? PlayerDuelsRows::total(m_player->nbDuelLost())
                                          : PlayerDuelsRows::count(entry->nbDuelLost())};
        m_tableView->setCellWidget(r, 0, new QVXPlayerDuelsCell(Kind::border));
        auto* first = new QVXPlayerDuelsCell(totals ? Kind::all : Kind::opponent);
        if (entry) {
            first->avatar()->setPlayerID(entry->playerID(), entry->hasAvatar());
            first->avatar()->setCountryCode(entry->countryCode());
            first->avatar()->setConnected(entry->connected());
            first->pseudo()->setPlayerID(entry->playerID());
            first->pseudo()->setText(entry->pseudo().value_or(QString()));
        }
        m_tableView->setCellWidget(r, 1, first);
        for (int c = 0; c < 3; ++c) {
            auto* cell = new QVXPlayerDuelsCell(Kind::value);
            cell->value()->setText(values[c]);
            // The counts start after the border and name columns: wins, index 0, go to column 2
            // and losses, index 2, to column 4.
            m_tableView->setCellWidget(r, c + 2, cell);
        }
    }
}

} // namespace qv
