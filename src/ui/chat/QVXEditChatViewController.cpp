/*
 * Lets the user pick people for a group chat, for a new group or as further participants or
 * administrators of an existing one. initView settles who already belongs, in m_originalPlayers,
 * and builds the widgets; later picks go into m_selectedPlayers alone. The grid and the count are
 * redrawn from those two lists, the table from them and m_searchResult. Typing starts a timer that
 * runs search, whose answer reaches the table through showPlayers. validate hands a new room to
 * the options screen, or sends the picks to the chat controller with m_sending blocking a second
 * confirmation until the answer arrives.
 */
#include "ui/chat/QVXEditChatViewController.h"

#include "chat/ChatOptionsRules.h"
#include "chat/QVChatController.h"
#include "platform/Localization.h"
#include "records/PlayerInfo.h"
#include "session/QVCore.h"
#include "ui/chat/ChatHeaderBand.h"
#include "ui/chat/ChatOptionsPanel.h"
#include "ui/chat/ChatPlayerSearch.h"
#include "ui/chat/QVChatEditItemCell.h"
#include "ui/chat/QVXChatUserCell.h"
#include "ui/kit/FocusRingTextfield.h"
#include "ui/kit/ListTable.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXCheckToggleButton.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXScroller.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/ScreenFactory.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace qv {

namespace {

// Compares by player ID, so two different objects for the same person match. A null player is in
// no list, and null entries are skipped.
bool containsPlayer(const QList<QVPlayerLightPtr>& players, const QVPlayerLightPtr& player) {
    return player && std::any_of(players.begin(), players.end(), [&](const QVPlayerLightPtr& p) {
               return p && p->playerID() == player->playerID();
           });
}

// There is no default case, so a compiler can warn when a mode is added; administrator leaves the
// switch to reach the return that ends every path.
ChatOptionsRules::EditMode rulesMode(EditChatSetup::QVXEditChatScreenMode mode) {
    switch (mode) {
    case EditChatSetup::QVXEditChatScreenMode::create:
        return ChatOptionsRules::EditMode::create;
    case EditChatSetup::QVXEditChatScreenMode::edit:
        return ChatOptionsRules::EditMode::edit;
    case EditChatSetup::QVXEditChatScreenMode::administrator:
        break;
    }
    return ChatOptionsRules::EditMode::administrator;
}

// Gives a localization key, not a text; initView passes it through L.
QString titleKey(EditChatSetup::QVXEditChatScreenMode mode) {
    switch (mode) {
    case EditChatSetup::QVXEditChatScreenMode::create:
        return QStringLiteral("newGroup");
    case EditChatSetup::QVXEditChatScreenMode::edit:
        return QStringLiteral("addParticipant");
    case EditChatSetup::QVXEditChatScreenMode::administrator:
        break;
    }
    return QStringLiteral("setAdministrator");
}

} // namespace

QVXEditChatViewController::QVXEditChatViewController(const EditChatSetup& setup, QWidget* parent)
    : QVXViewController(parent)
    , m_chatroom(setup.chatroom)
    , m_mode(setup.mode)
    , m_timer(new QTimer(this)) {
    m_timer->setSingleShot(true);
    // An interval of 0 fires when the event loop gets control again, and start() restarts a
    // pending shot, so edits handled in one go lead to one search.
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &QVXEditChatViewController::search);
}

void QVXEditChatViewController::initView() {
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, QVColors::lightBackground());

    // A new group starts with its maker as its one participant and administrator.
    if (!m_chatroom) {
        m_chatroom = std::make_shared<ChatRoom>();
        m_chatroom->setType(ChatRoom::ChatRoomType::group);
        // Without a player record neither list is set, and the new room stays as ChatRoom creates
        // it.
        if (const PlayerInfoPtr me = QVCore::sharedCore().player()) {
            const QVPlayerLightPtr light = QVPlayerLight::playerWitPlayerInfo(*me);
            m_chatroom->setParticipants({light});
            m_chatroom->setAdministrators({light->playerID()});
        }
    }
    const bool administrators = m_mode == Mode::administrator;
    if (administrators) {
        // Here the original players are those who are administrators already. Of 5 participants
        // with 2 administrators, the grid starts with 2 and the table lists all 5, two of them
        // without a toggle.
        for (const QVPlayerLightPtr& p : m_chatroom->participants())
            if (p && m_chatroom->isAdministrator(p->playerID()))
                m_originalPlayers << p;
        // The participants themselves are the rows to pick from, as search returns early in this
        // mode.
        m_searchResult = m_chatroom->participants();
    } else {
        // m_searchResult stays unset here, so the table is empty until the first search answers.
        m_originalPlayers = m_chatroom->participants();
    }

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(ChatHeaderBand::make(this, L(titleKey(m_mode)), &m_titleLabel));

    auto* centring = new QHBoxLayout;
    centring->setContentsMargins(20, 16, 20, 20);
    auto* columnBox = new QWidget(this);
    columnBox->setMaximumWidth(kColumnMaxWidth);
    auto* column = new QVBoxLayout(columnBox);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* countRow = new QHBoxLayout;
    m_usersLabel = new QLabel(columnBox);
    m_usersLabel->setTextFormat(Qt::PlainText);
    m_usersLabel->setFont(UIDefs::boldFontOfSize(12));
    ViewUtils::setPaletteColor(m_usersLabel, QPalette::WindowText, QColor::fromRgbF(0.46f, 0.49f, 0.54f));
    countRow->addWidget(m_usersLabel, 1, Qt::AlignVCenter);
    m_validateButton = ChatHeaderBand::validateButton(columnBox);
    connect(m_validateButton, &QAbstractButton::clicked, this, &QVXEditChatViewController::validate);
    countRow->addWidget(m_validateButton);
    column->addLayout(countRow);
    column->addSpacing(8);

    m_gridView = new QListWidget(columnBox);
    m_gridView->setViewMode(QListView::IconMode);
    m_gridView->setFlow(QListView::LeftToRight);
    m_gridView->setWrapping(true);
    m_gridView->setResizeMode(QListView::Adjust);
    m_gridView->setMovement(QListView::Static);
    m_gridView->setGridSize(QVChatEditItemCell::kSize);
    m_gridView->setSpacing(0);
    // The grid only displays: no selection and no focus. A pick is taken out through the delete
    // handler of its cell.
    m_gridView->setSelectionMode(QAbstractItemView::NoSelection);
    m_gridView->setFocusPolicy(Qt::NoFocus);
    m_gridView->setFrameShape(QFrame::NoFrame);
    m_gridView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_gridView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_gridView->setStyleSheet(QStringLiteral("QListWidget { background: transparent; }"
                                             "QListWidget::item { background: transparent; border: none; }"));
    column->addWidget(m_gridView);
    column->addSpacing(16);

    m_selectUsersLabel =
        new QLabel(administrators ? QString() : L(QStringLiteral("selectChatParticipants")), columnBox);
    m_selectUsersLabel->setTextFormat(Qt::PlainText);
    m_selectUsersLabel->setFont(UIDefs::boldFontOfSize(14));
    ViewUtils::setPaletteColor(m_selectUsersLabel, QPalette::WindowText, QVColors::textOnBackground());
    // Hiding a widget does not remove the spacing added after it, so the spacings below are added
    // only when the label and the field are shown.
    m_selectUsersLabel->setVisible(!administrators);
    column->addWidget(m_selectUsersLabel);
    if (!administrators)
        column->addSpacing(8);

    m_searchField = ChatPlayerSearch::makeField(columnBox);
    m_searchField->setVisible(!administrators);
    // textEdited reports typing but not setText, so a text set by code starts no search.
    connect(m_searchField, &QLineEdit::textEdited, this, [this] { m_timer->start(); });
    column->addWidget(m_searchField);
    if (!administrators)
        column->addSpacing(12);

    m_tableview = ChatPlayerSearch::makeTable(columnBox);
    column->addWidget(m_tableview, 1);

    // The stretches have factor 0: the column takes the width first, up to kColumnMaxWidth, and
    // they share what is left.
    centring->addStretch(0);
    centring->addWidget(columnBox, 1);
    centring->addStretch(0);
    root->addLayout(centring, 1);

    // Must come after all widgets exist, since updateCounts uses the grid, the label and the
    // button without checking them.
    reloadGrid();
    reloadTable();
    updateCounts();
}

// Each appearance repeats the search with the text still in the field, so coming back to the
// screen refreshes the table.
void QVXEditChatViewController::viewWillAppear() {
    loadViewIfNeeded();
    search();
}

// Drops a search that was typed but has not run yet.
void QVXEditChatViewController::viewWillDisappear() {
    m_timer->stop();
}

void QVXEditChatViewController::search() {
    loadViewIfNeeded();
    // A direct call replaces the pending one, so the same text is not searched twice.
    m_timer->stop();
    if (m_mode == Mode::administrator)
        return;
    m_search.run(m_tableview, m_searchField->text(),
                 [this](const QList<QVPlayerLightPtr>& players) { showPlayers(players); });
}

void QVXEditChatViewController::showPlayers(const QList<QVPlayerLightPtr>& players) {
    m_searchResult = players;
    reloadTable();
}

// Rebuilds every row from m_searchResult; an unset result and an empty one both give 0 rows. The
// cells capture their row number, which is valid only until the next rebuild.
void QVXEditChatViewController::reloadTable() {
    if (!m_tableview)
        return;
    const int rows = m_searchResult ? int(m_searchResult->size()) : 0;
    m_tableview->clearContents();
    m_tableview->setRowCount(rows);
    const QPointer<QVXEditChatViewController> self(this);
    for (int row = 0; row < rows; ++row) {
        const QVPlayerLightPtr player = m_searchResult->at(row);
        auto* cell = new QVXChatUserCell;
        cell->setType(QVXChatUserCell::AccessoryType::toggle);
        cell->rightImage()->hide();
        cell->setParentVC(this);
        cell->setEnableAdminEdition(false);
        cell->toggle()->setHandler([self, row](QVXCheckToggleButton*) {
            // Deferred: the row and its toggle are rebuilt by the change.
            QTimer::singleShot(0, self, [self, row] { self->toggleRow(row); });
        });
        cell->configure(player, isSelected(player));
        // Someone who already belongs gets no toggle and no hand cursor; a click on the row still
        // reaches toggleRow, which ignores it.
        const bool original = isOriginal(player);
        cell->toggle()->setVisible(!original);
        if (!original)
            cell->setCursor(Qt::PointingHandCursor);
        connect(cell, &QVXChatUserCell::clicked, this, [this, row] { toggleRow(row); });
        m_tableview->setCellWidget(row, 0, cell);
        m_tableview->setRowHeight(row, QVXChatUserCell::kHeight);
    }
}

// Original players come first and cannot be removed; picks follow in the order they were made.
// addPlayer relies on this when it scrolls to the bottom to show the newest pick.
void QVXEditChatViewController::reloadGrid() {
    if (!m_gridView)
        return;
    m_gridView->clear();
    const QPointer<QVXEditChatViewController> self(this);
    const auto add = [&](const QVPlayerLightPtr& player, bool removable) {
        // Giving the grid as parent appends the item at once, so it already has its place when
        // setItemWidget needs it.
        auto* item = new QListWidgetItem(m_gridView);
        item->setSizeHint(QVChatEditItemCell::kSize);
        item->setFlags(Qt::NoItemFlags);
        auto* cell = new QVChatEditItemCell;
        cell->configure(player, removable);
        cell->setDeleteHandler([self](const QVPlayerLightPtr& p) {
            // Deferred: the item goes with the grid's reload.
            QTimer::singleShot(0, self, [self, p] { self->removePlayer(p); });
        });
        m_gridView->setItemWidget(item, cell);
    };
    for (const QVPlayerLightPtr& p : m_originalPlayers)
        add(p, false);
    for (const QVPlayerLightPtr& p : m_selectedPlayers)
        add(p, true);
}

// Null before the view is built and for a row that does not exist.
QVXChatUserCell* QVXEditChatViewController::rowView(int row) const {
    return m_tableview ? qobject_cast<QVXChatUserCell*>(m_tableview->cellWidget(row, 0)) : nullptr;
}

// The index follows the grid's order: with 3 original players, index 3 is the first pick.
QVChatEditItemCell* QVXEditChatViewController::gridItem(int index) const {
    if (!m_gridView || index < 0 || index >= m_gridView->count())
        return nullptr;
    return qobject_cast<QVChatEditItemCell*>(m_gridView->itemWidget(m_gridView->item(index)));
}

bool QVXEditChatViewController::isSelected(const QVPlayerLightPtr& player) const {
    return containsPlayer(m_selectedPlayers, player);
}

bool QVXEditChatViewController::isOriginal(const QVPlayerLightPtr& player) const {
    return containsPlayer(m_originalPlayers, player);
}

// Both the toggle and a click on the row end here. The toggle's call is deferred, so the result
// may have changed in between and the row is checked against the current size.
void QVXEditChatViewController::toggleRow(int row) {
    if (!m_searchResult || row < 0 || row >= m_searchResult->size())
        return;
    const QVPlayerLightPtr player = m_searchResult->at(row);
    if (!player || isOriginal(player))
        return;
    if (isSelected(player))
        removePlayer(player);
    else
        addPlayer(player);
}

// Appends without looking for a duplicate, which would count twice; toggleRow checks isSelected
// first, and any other caller has to do the same. The view must be loaded.
void QVXEditChatViewController::addPlayer(const QVPlayerLightPtr& player) {
    m_selectedPlayers << player;
    reloadGrid();
    // Scrolls only after the grid is rebuilt, when the new last item exists.
    m_gridView->scrollToBottom();
    reloadTable();
    updateCounts();
}

// Searches the picks alone, so an original player is never removed. A player who is not among the
// picks changes nothing, though the views are still redrawn. The player must not be null.
void QVXEditChatViewController::removePlayer(const QVPlayerLightPtr& player) {
    const auto it =
        std::find_if(m_selectedPlayers.begin(), m_selectedPlayers.end(),
                     [&](const QVPlayerLightPtr& p) { return p->playerID() == player->playerID(); });
    if (it != m_selectedPlayers.end())
        m_selectedPlayers.erase(it);
    reloadGrid();
    reloadTable();
    updateCounts();
}

// Counts original players and picks together: a new group's maker and 2 picks give 3. Grid height,
// label and button all depend on this number, so every change to the lists or to m_sending must be
// followed by this call.
void QVXEditChatViewController::updateCounts() {
    const qsizetype n = m_originalPlayers.size() + m_selectedPlayers.size();
    m_gridView->setFixedHeight(ChatOptionsRules::gridHeight(n));
    m_usersLabel->setText(LF(ChatOptionsRules::editCountKey(rulesMode(m_mode), n), qint64(n)).toUpper());
    m_validateButton->setEnabled(ChatOptionsRules::canConfirm(n) && !m_sending);
}

void QVXEditChatViewController::validate() {
    const qsizetype n = m_originalPlayers.size() + m_selectedPlayers.size();
    // Checks again what the button's state already expresses, as this method is public and can be
    // called without the button.
    if (m_sending || !ChatOptionsRules::canConfirm(n))
        return;
    MainScreen* main = mainScreenFor(this);
    if (m_mode == Mode::create) {
        // Builds the list anew from both parts instead of adding to the room's own. Coming back
        // from the options and confirming again with 1 maker and 3 picks still gives 4
        // participants.
        m_chatroom->setParticipants(m_originalPlayers + m_selectedPlayers);
        QVXViewController* screen = ScreenFactory::create(ChatOptionsPanel::kScreenClass);
        auto* options = dynamic_cast<ChatOptionsPanel*>(screen);
        if (!main || !options) {
            // The screen has not been handed to the main screen yet, so it has to be deleted here.
            delete screen;
            return;
        }
        options->setChatroom(m_chatroom);
        options->setIsChatCreation(true);
        main->showViewController(screen);
        return;
    }
    // Set before updateCounts, which then disables the button until the answer arrives.
    m_sending = true;
    updateCounts();
    const QPointer<QVXEditChatViewController> self(this);
    // The answer may come after this screen is gone, so it holds a QPointer and does nothing once
    // that is null.
    const auto done = [self](const ChatRoomPtr& room, const ErrorPtr& error) {
        if (!self)
            return;
        // Cleared on success and failure alike; after an error the picks are still there for
        // another try.
        self->m_sending = false;
        self->updateCounts();
        // A missing room means failure: the error is reported and the screen stays open.
        if (!room) {
            QVXMainWindowController::wController().handleError(error);
            return;
        }
        self->m_chatroom = room;
        if (MainScreen* screens = mainScreenFor(self))
            screens->showPrevious();
    };
    // Only the picks are sent, not the people who already belonged.
    if (m_mode == Mode::edit)
        QVChatController::shared().addParticipants(m_selectedPlayers, m_chatroom, done);
    else
        QVChatController::shared().addAdministrators(m_selectedPlayers, m_chatroom, done);
}

} // namespace qv
