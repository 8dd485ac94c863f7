/*
 * Runs the list of chat rooms and tells the parent screen which room to show. Reports from the
 * chat controller lead to reloadChatrooms, which reads the controller's sorted rooms, rebuilds the
 * table and restores a selection through ChatroomsListRules. Typing starts a delayed search whose
 * answer replaces m_chatrooms directly, and scrolling to the bottom asks for more rooms.
 * m_chatrooms has no value until a first list arrives, which is not the same as an empty list, and
 * m_loading keeps a second load from starting while one runs.
 */
#include "ui/chat/QVXChatroomsViewController.h"

#include "chat/ChatroomsListRules.h"
#include "chat/QVChatController.h"
#include "platform/Localization.h"
#include "ui/chat/QVXChatMainViewController.h"
#include "ui/chat/QVXChatroomCell.h"
#include "ui/chat/QVXChatroomSelectionTableRowView.h"
#include "ui/kit/FocusRingTextfield.h"
#include "ui/kit/ListTable.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXMultilineTextField.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXScroller.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/QVXMainWindowController.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace qv {

using Rules = ChatroomsListRules;

QVXChatroomsViewController::QVXChatroomsViewController(QWidget* parent)
    : QVXViewController(parent)
    , m_timer(new QTimer(this)) {
    // Each edit restarts the single-shot timer, so a search goes out only after typing has paused
    // for kSearchDelayMs, not once per letter.
    m_timer->setSingleShot(true);
    m_timer->setInterval(kSearchDelayMs);
    connect(m_timer, &QTimer::timeout, this, &QVXChatroomsViewController::search);
}

void QVXChatroomsViewController::initView() {
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, QVColors::darkBackground2());
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 12, 0, 0);
    root->setSpacing(10);

    auto* controls = new QVBoxLayout;
    controls->setContentsMargins(12, 0, 12, 0);
    controls->setSpacing(10);
    m_btn = new QVXRoundedButton(this);
    m_btn->setColor(QVColors::green());
    m_btn->setTitle(L(QStringLiteral("newChat")));
    m_btn->setTitleColor(Qt::white);
    m_btn->setFont(UIDefs::fontOfSize(15));
    m_btn->setFixedHeight(34);
    connect(m_btn, &QAbstractButton::clicked, this, &QVXChatroomsViewController::onNewChat);
    controls->addWidget(m_btn);

    m_searchField = new FocusRingTextfield(this);
    m_searchField->setFixedHeight(30);
    m_searchField->setFrame(false);
    m_searchField->setFont(UIDefs::fontOfSize(14));
    m_searchField->setTextMargins(8, 0, 8, 0);
    m_searchField->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(m_searchField, QPalette::Base, QVColors::darkBackground());
    ViewUtils::setPaletteColor(m_searchField, QPalette::Text, Qt::white);
    ViewUtils::setPaletteColor(m_searchField, QPalette::PlaceholderText, QVColors::textPlaceholder());
    ViewUtils::setCentereredplaceholder(m_searchField, L(QStringLiteral("searchChat")));
    // textEdited reports only the user's own edits, so text set from code starts no search.
    connect(m_searchField, &QLineEdit::textEdited, this, [this] { m_timer->start(); });
    controls->addWidget(m_searchField);

    m_noResult = new QVXMultilineTextField(this);
    m_noResult->setTextFormat(Qt::PlainText);
    m_noResult->setText(L(QStringLiteral("noChat")));
    m_noResult->setAlignment(Qt::AlignCenter);
    m_noResult->setFont(UIDefs::fontOfSize(15));
    ViewUtils::setPaletteColor(m_noResult, QPalette::WindowText, Qt::white);
    m_noResult->hide();
    controls->addWidget(m_noResult);
    root->addLayout(controls);

    m_tableview = new QTableWidget(0, 1, this);
    ListTable::setUp(m_tableview);
    // The table does not take ownership of a delegate, so the delegate is made its child in order
    // to be deleted with it.
    m_tableview->setItemDelegate(new QVXChatroomSelectionTableRowView(m_tableview));
    // isScrolledToBottom adds the bar's maximum to the viewport's height in pixels, which holds
    // only while the bar counts pixels and not rows.
    m_tableview->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tableview->setVerticalScrollBar(new QVXScroller(Qt::Vertical, m_tableview));
    m_tableview->verticalHeader()->setDefaultSectionSize(QVXChatroomCell::kHeight);
    m_tableview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ViewUtils::setPaletteColor(m_tableview, QPalette::Base, QVColors::darkBackground2());
    ViewUtils::setPaletteColor(m_tableview->viewport(), QPalette::Base, QVColors::darkBackground2());
    // pressed comes from the mouse alone, so the selectRow and clearSelection calls in
    // reloadChatrooms do not open a room through this path.
    connect(m_tableview, &QAbstractItemView::pressed, this,
            [this](const QModelIndex& index) { shouldSelectRow(index.row()); });
    // Must follow setVerticalScrollBar: the table deletes its former bar there, and a connection
    // made earlier would go with it.
    connect(m_tableview->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &QVXChatroomsViewController::scrollViewDidScroll);
    root->addWidget(m_tableview, 1);
}

void QVXChatroomsViewController::viewWillAppear() {
    loadViewIfNeeded();
    // Held weakly and once, however often the list appears.
    QVChatController::shared().delegate().add(this);
    reloadChatrooms(nullptr);
}

int QVXChatroomsViewController::selectedRow() const {
    if (!m_tableview)
        return -1;
    const QModelIndexList rows = m_tableview->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

void QVXChatroomsViewController::reloadChatrooms(const ChatRoomPtr& room) {
    loadViewIfNeeded();
    QVChatController& chat = QVChatController::shared();
    // The selection is remembered by room ID, because the same room may stand at row 3 in the old
    // list and row 0 in the new one. It has to be read before m_chatrooms is replaced.
    std::optional<QString> selectedID;
    const int selected = selectedRow();
    if (m_chatrooms && selected >= 0 && selected < m_chatrooms->size())
        selectedID = m_chatrooms->at(selected)->ID();
    const Rules::Pick pick = Rules::pick(chat.tmpChatroom(), room, selectedID);
    // Once taken, the temporary room is cleared from the controller, so the next reload does not
    // pick it again.
    if (pick.takesTmpChatroom)
        chat.setTmpChatroom(nullptr);
    // Shown before the list is read, so the room opens even when there is no list yet and the
    // method returns early below.
    if (pick.showNow)
        showInParent(pick.showNow);

    const std::optional<QList<ChatRoomPtr>> sorted = chat.sortedChatrooms();
    if (!sorted) {
        // The player's own rooms go to the cache, never a search's; the controller's report brings
        // them here.
        chat.loadChatrooms(0, std::nullopt, true, [](const auto&, qint64, qint64, const ErrorPtr&) {});
        return;
    }
    m_chatrooms = *sorted;
    const bool empty = m_chatrooms->isEmpty();
    // While a search text stands, both widgets keep their state; hiding the field then would leave
    // the user no way to clear the text. Without a text, an empty list swaps the field for the
    // notice.
    if (!isSearching()) {
        m_searchField->setVisible(!empty);
        m_noResult->setVisible(empty);
    }
    const Rules::Placement placement = Rules::place(pick, *m_chatrooms);
    // placement.row counts in the new list, so the table must be rebuilt before that row is
    // selected.
    reloadTable();
    if (placement.row)
        m_tableview->selectRow(*placement.row);
    else
        m_tableview->clearSelection();
    // Show::none and Show::nothing differ: none passes a null room to the parent, nothing leaves
    // the parent as it is. Show::row needs placement.row to be set.
    switch (placement.show) {
    case Rules::Placement::Show::row:
        showInParent(m_chatrooms->at(*placement.row));
        break;
    case Rules::Placement::Show::none:
        showInParent(nullptr);
        break;
    case Rules::Placement::Show::nothing:
        break;
    }
}

void QVXChatroomsViewController::reloadTable() {
    const int rows = numberOfRows();
    // Shrinking the count deletes the surplus cells, and the others are reused: going from 3 rows
    // to 5 refreshes three cells and makes two. The table owns each cell given to setCellWidget.
    // Without a list the count is 0, so the loop never reads m_chatrooms.
    m_tableview->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        QVXChatroomCell* cell = cellAt(row);
        if (!cell) {
            cell = new QVXChatroomCell;
            m_tableview->setCellWidget(row, 0, cell);
        }
        cell->setParentVC(this);
        cell->updateWithChatroom(m_chatrooms->at(row));
        m_tableview->setRowHeight(row, QVXChatroomCell::kHeight);
    }
}

bool QVXChatroomsViewController::isSearching() const {
    return m_searchField && !m_searchField->text().isEmpty();
}

bool QVXChatroomsViewController::isScrolledToBottom() const {
    if (!m_tableview)
        return false;
    const QScrollBar* bar = m_tableview->verticalScrollBar();
    const int visible = m_tableview->viewport()->height();
    // The bar's maximum is the content height less the visible part, so adding the two gives the
    // whole height. With 20 rows of 70 and a viewport of 500, the maximum is 900 and the content
    // 1400.
    return Rules::isScrolledToBottom(bar->value(), bar->maximum() + visible, visible);
}

void QVXChatroomsViewController::scrollViewDidScroll() {
    if (isScrolledToBottom() && !m_loading)
        loadMoreChatrooms();
}

void QVXChatroomsViewController::loadMoreChatrooms() {
    QVChatController& chat = QVChatController::shared();
    // The number of rows already listed is where the next load starts, so 40 listed rooms pass 40.
    // The value is dereferenced below, which relies on canLoadMore refusing when there is no list.
    const std::optional<qint64> listed =
        m_chatrooms ? std::optional<qint64>(m_chatrooms->size()) : std::nullopt;
    if (!Rules::canLoadMore(listed, chat.nbTotalChatroom(), m_loading))
        return;
    // Set before the request, because an answer delivered within the call would otherwise clear
    // the flag first and leave it stuck at true.
    m_loading = true;
    const QString text = m_searchField->text();
    // The answer may come after this screen is gone; the QPointer then reads null and the flag is
    // left alone.
    const QPointer<QVXChatroomsViewController> self(this);
    chat.loadChatrooms(*listed, text.isEmpty() ? std::nullopt : std::optional<QString>(text), text.isEmpty(),
                       [self](const auto&, qint64, qint64, const ErrorPtr&) {
                           if (self)
                               self->m_loading = false;
                       });
}

void QVXChatroomsViewController::search() {
    // The timer has already stopped when it fires this itself; for a direct call, stopping it
    // prevents a second search for the same text.
    m_timer->stop();
    const QString text = m_searchField->text();
    if (text.isEmpty()) {
        reloadChatrooms(nullptr);
        return;
    }
    const QPointer<QVXChatroomsViewController> self(this);
    QVChatController::shared().loadChatrooms(
        0, text, false,
        [self, text, busy = QVXMainWindowController::wController().holdActivity()](
            const std::optional<QList<ChatRoomPtr>>& rooms, qint64, qint64, const ErrorPtr& error) mutable {
            // Released before the checks, so the early returns for an outdated answer or an error
            // end the activity too.
            busy.release();
            // An answer for a text no longer typed (changed or cleared) would bring back old rows.
            if (!self || self->m_searchField->text() != text)
                return;
            // On failure the table keeps its present rows and only the error is reported.
            if (!rooms) {
                QVXMainWindowController::wController().handleError(error);
                return;
            }
            // Set here and not through reloadChatrooms, which would fill the table with the
            // controller's own sorted rooms in place of the results.
            self->m_chatrooms = *rooms;
            self->reloadTable();
            // The rows now stand for other rooms, so the old selection would mark the wrong one.
            // The parent is given a null room to match.
            self->m_tableview->clearSelection();
            self->showInParent(nullptr);
        });
}

std::optional<int> QVXChatroomsViewController::indexOfChatroom(const QString& chatroomID) const {
    return m_chatrooms ? Rules::indexOfChatroom(*m_chatrooms, chatroomID) : std::nullopt;
}

int QVXChatroomsViewController::numberOfRows() const {
    return m_chatrooms ? int(m_chatrooms->size()) : 0;
}

QVXChatroomCell* QVXChatroomsViewController::cellAt(int row) const {
    // The cast gives null for a row that has no widget yet, which reloadTable takes as the sign to
    // make one.
    return m_tableview ? qobject_cast<QVXChatroomCell*>(m_tableview->cellWidget(row, 0)) : nullptr;
}

void QVXChatroomsViewController::shouldSelectRow(int row) {
    // Only passes the room on; the table marks the pressed row itself.
    if (m_chatrooms && row >= 0 && row < m_chatrooms->size())
        showInParent(m_chatrooms->at(row));
}

void QVXChatroomsViewController::onNewChat() {
    if (m_parentVC)
        m_parentVC->openNewChat();
}

void QVXChatroomsViewController::showInParent(const ChatRoomPtr& room) {
    if (m_parentVC)
        m_parentVC->showChatroom(room);
}

void QVXChatroomsViewController::chatroomsDidChange(const ChatRoomPtr& focusedChatroom) {
    reloadChatrooms(focusedChatroom);
    // Cleared after the reload, because rebuilding the table can move the scroll bar, and while
    // the flag is still set scrollViewDidScroll starts no further load halfway through.
    m_loading = false;
}

void QVXChatroomsViewController::chatroomDidChange(const ChatRoomPtr&) {
    // The argument of reloadChatrooms names a room to focus, so the changed room is not passed: a
    // change elsewhere should not pull the user away from the selected room.
    reloadChatrooms(nullptr);
}

void QVXChatroomsViewController::chatroomReceivedMessage(const QString&, const ChatMessagePtr&) {
    reloadChatrooms(nullptr);
}

} // namespace qv
