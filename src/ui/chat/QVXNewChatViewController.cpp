/*
 * Lets the player start a chat, either by finding another player or by going on to the group
 * screen. Typing starts a timer that runs search, whose result goes to showPlayers, which rebuilds
 * the table from m_players. A click on a row asks for the room with that player, and openChat
 * hands the room over and returns to the previous screen. m_players stays unset until the first
 * result, and m_opening holds off further clicks while a lookup is running.
 */
#include "ui/chat/QVXNewChatViewController.h"

#include "chat/NewChatRoom.h"
#include "chat/QVChatController.h"
#include "platform/Localization.h"
#include "records/PlayerInfo.h"
#include "session/QVCore.h"
#include "ui/chat/ChatHeaderBand.h"
#include "ui/chat/ChatPlayerSearch.h"
#include "ui/chat/QVXChatUserCell.h"
#include "ui/kit/ActivityOverlay.h"
#include "ui/kit/FocusRingTextfield.h"
#include "ui/kit/ListTable.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXScroller.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/EditChatSetup.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXClickView.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/ScreenFactory.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr int kGroupIconSide = 36;

// The group row's icon: a green disc with a white plus.
QPixmap groupIcon() {
    // Drawn at 72 by 72 pixels with a ratio of 2, so it covers 36 by 36 on screen and stays sharp
    // on dense displays. The ratio is set before the painter opens, which lets the drawing below
    // use the 36-unit scale.
    QPixmap pixmap(kGroupIconSide * 2, kGroupIconSide * 2);
    pixmap.setDevicePixelRatio(2);
    // A new pixmap has undefined content, which would otherwise show in the corners around the
    // disc.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QVColors::green());
    p.drawEllipse(QRectF(0, 0, kGroupIconSide, kGroupIconSide));
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
    // The centre is 18, so each arm of the plus runs from 10 to 26.
    const qreal c = kGroupIconSide / 2.0;
    p.drawLine(QPointF(c - 8, c), QPointF(c + 8, c));
    p.drawLine(QPointF(c, c - 8), QPointF(c, c + 8));
    return pixmap;
}

} // namespace

QVXNewChatViewController::QVXNewChatViewController(QWidget* parent)
    : QVXViewController(parent)
    , m_timer(new QTimer(this)) {
    m_timer->setSingleShot(true);
    // A zero interval fires once control is back in the event loop, so several edits made in one
    // go lead to one search.
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &QVXNewChatViewController::search);
}

QWidget* QVXNewChatViewController::separator() {
    auto* line = new QWidget(this);
    line->setFixedHeight(1);
    // Without this the palette colour set below would not be painted and the line would be
    // invisible.
    line->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(line, QPalette::Window, QVColors::outlineGrey());
    return line;
}

// Puts a layout on the controller itself, and a widget takes only one, so this must run once.
void QVXNewChatViewController::initView() {
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, QVColors::lightBackground());
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    m_headerView = ChatHeaderBand::make(this, L(QStringLiteral("newChat")), &m_titleLabel);
    root->addWidget(m_headerView);

    // One column, centred, no wider than reads well.
    auto* centring = new QHBoxLayout;
    centring->setContentsMargins(20, 20, 20, 20);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    auto* columnBox = new QWidget(this);
    columnBox->setMaximumWidth(kColumnMaxWidth);
    columnBox->setLayout(column);
    column->setContentsMargins(0, 0, 0, 0);

    m_searchField = ChatPlayerSearch::makeField(columnBox);
    // textEdited reports only what the user types, so a text set from code does not start a
    // search.
    connect(m_searchField, &QLineEdit::textEdited, this, [this] { m_timer->start(); });
    column->addWidget(m_searchField);
    column->addSpacing(14);
    column->addWidget(separator());

    m_newGroupChatView = new QVXClickView(columnBox);
    m_newGroupChatView->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(m_newGroupChatView, QPalette::Window, Qt::white);
    m_newGroupChatView->setFixedHeight(QVXChatUserCell::kHeight);
    m_newGroupChatView->setCursor(Qt::PointingHandCursor);
    auto* groupRow = new QHBoxLayout(m_newGroupChatView);
    groupRow->setContentsMargins(15, 0, 15, 0);
    groupRow->setSpacing(10);
    m_newGroupChatIcon = new QLabel(m_newGroupChatView);
    m_newGroupChatIcon->setPixmap(groupIcon());
    m_newGroupChatIcon->setFixedSize(kGroupIconSide, kGroupIconSide);
    groupRow->addWidget(m_newGroupChatIcon);
    m_newGroupChatLabel = new QLabel(L(QStringLiteral("groupChat")), m_newGroupChatView);
    m_newGroupChatLabel->setFont(UIDefs::fontOfSize(14));
    ViewUtils::setPaletteColor(m_newGroupChatLabel, QPalette::WindowText, QVColors::textOnBackground());
    groupRow->addWidget(m_newGroupChatLabel, 1);
    // Guards the handler, which the click view stores, against a controller that has been
    // destroyed.
    const QPointer<QVXNewChatViewController> self(this);
    m_newGroupChatView->setHandler([self] {
        if (self)
            self->openGroupChat();
    });
    column->addWidget(m_newGroupChatView);
    column->addWidget(separator());
    column->addSpacing(14);
    column->addWidget(separator());

    m_tableview = ChatPlayerSearch::makeTable(columnBox);
    column->addWidget(m_tableview, 1);

    // The box has the only stretch, so it grows first, up to its maximum width; the two spacers
    // share what is left and keep it centred.
    centring->addStretch(0);
    centring->addWidget(columnBox, 1);
    centring->addStretch(0);
    root->addLayout(centring, 1);
}

void QVXNewChatViewController::viewWillAppear() {
    loadViewIfNeeded();
    // Coming back from the group screen keeps the list and the text as they were.
    if (!m_players)
        search();
}

void QVXNewChatViewController::viewDidAppear() {
    // The screen is there to find a player: a nickname typed at once goes to the search.
    if (m_searchField && window() && window()->isVisible())
        m_searchField->setFocus();
}

void QVXNewChatViewController::viewWillDisappear() {
    // A search still waiting for its turn is dropped with the screen.
    m_timer->stop();
}

void QVXNewChatViewController::search() {
    loadViewIfNeeded();
    // A direct call takes the place of a waiting one, which would otherwise run the same search
    // again.
    m_timer->stop();
    m_search.run(m_tableview, m_searchField->text(),
                 [this](const QList<QVPlayerLightPtr>& players) { showPlayers(players); });
}

void QVXNewChatViewController::showPlayers(const QList<QVPlayerLightPtr>& players) {
    // Replaced before anything else, as numberOfRows and the click handlers read it.
    m_players = players;
    const int rows = numberOfRows();
    m_tableview->clearContents();
    m_tableview->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        auto* cell = new QVXChatUserCell;
        cell->setType(QVXChatUserCell::AccessoryType::arrow);
        cell->setParentVC(this);
        cell->configure(m_players->at(row), false);
        cell->setCursor(Qt::PointingHandCursor);
        // The row number is captured by value. It stays right because the cells are made anew
        // together with the list they index.
        connect(cell, &QVXChatUserCell::clicked, this, [this, row] { shouldSelectRow(row); });
        m_tableview->setCellWidget(row, 0, cell);
        m_tableview->setRowHeight(row, QVXChatUserCell::kHeight);
    }
}

int QVXNewChatViewController::numberOfRows() const {
    return m_players ? int(m_players->size()) : 0;
}

QVXChatUserCell* QVXNewChatViewController::rowView(int row) const {
    // Null before the table exists, for a row outside it, and for a row without a user cell.
    return m_tableview ? qobject_cast<QVXChatUserCell*>(m_tableview->cellWidget(row, 0)) : nullptr;
}

void QVXNewChatViewController::shouldSelectRow(int row) {
    // A double click therefore starts one lookup, not two, and a row number past the end of the
    // list is ignored.
    if (m_opening || row < 0 || row >= numberOfRows())
        return;
    // Holds its own pointer, since a new search may replace the list before the answer comes.
    const QVPlayerLightPtr player = m_players->at(row);
    if (!player)
        return;
    // Set before the request: were the answer to come at once, setting it afterwards would leave
    // the rows blocked.
    m_opening = true;
    const QPointer<QVXNewChatViewController> self(this);
    // A failed lookup is not shown: the chat opens on a room made here instead.
    const auto found = [self, player](const ChatRoomPtr& room, const ErrorPtr&) {
        if (!self)
            return;
        // Cleared before the visibility test, so that rows can be chosen again when the player
        // comes back to this screen.
        self->m_opening = false;
        // Left meanwhile (the group screen over it): the answer no longer steps back from here.
        if (self->isVisible())
            self->openChat(room, player);
    };
    QVChatController::shared().chatroomWithPlayer(player->playerID(), found);
}

void QVXNewChatViewController::openChat(const ChatRoomPtr& room, const QVPlayerLightPtr& player) {
    // May be null, in which case the hand-over gets no own player. The room may be null as well,
    // after a failed lookup.
    const PlayerInfoPtr me = QVCore::sharedCore().player();
    NewChatRoom::handOver(QVChatController::shared(), room, player,
                          me ? QVPlayerLight::playerWitPlayerInfo(*me) : nullptr,
                          QDateTime::currentDateTimeUtc());
    // Comes last, once the room has been handed over, because it takes the player away from this
    // screen.
    if (MainScreen* main = mainScreenFor(this))
        main->showPrevious();
}

void QVXNewChatViewController::openGroupChat() {
    MainScreen* main = mainScreenFor(this);
    if (!main)
        return;
    EditChatSetup setup;
    setup.mode = EditChatSetup::QVXEditChatScreenMode::create;
    // If the factory gives no screen, this one stays in place.
    if (QVXViewController* screen = ScreenFactory::create(QStringLiteral("QVXEditChatViewController"), setup))
        main->showViewController(screen);
}

} // namespace qv
