/*
 * Lists a room's participants, one cell widget per row, and removes one once the user has
 * confirmed. A click leads to confirmRemoval, then to removeParticipant, which sends the request
 * through the chat controller. The room that comes back enters through setChatroom, which rebuilds
 * the rows and the count. The rows and the count both read m_chatroom, so replacing it must be
 * followed by reloadData once the view exists.
 */
#include "ui/chat/QVXRemoveChatParticipantsViewController.h"

#include "chat/QVChatController.h"
#include "platform/Localization.h"
#include "ui/chat/ChatHeaderBand.h"
#include "ui/chat/QVXChatUserCell.h"
#include "ui/kit/ListTable.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/RemoveChatParticipantsSetup.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

// Only the room is taken from the setup; the widgets wait for initView.
QVXRemoveChatParticipantsViewController::QVXRemoveChatParticipantsViewController(
    const RemoveChatParticipantsSetup& setup, QWidget* parent)
    : QVXViewController(parent)
    , m_chatroom(setup.chatroom) {}

void QVXRemoveChatParticipantsViewController::initView() {
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, QVColors::lightBackground());
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    m_headerView = ChatHeaderBand::make(this, L(QStringLiteral("removeParticipant")), &m_titleLabel);
    root->addWidget(m_headerView);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(30, 16, 30, 20);
    body->setSpacing(10);
    m_numParticipantLabel = new QLabel(this);
    m_numParticipantLabel->setTextFormat(Qt::PlainText);
    m_numParticipantLabel->setFont(UIDefs::boldFontOfSize(14));
    ViewUtils::setPaletteColor(m_numParticipantLabel, QPalette::WindowText, QVColors::textOnBackground());
    body->addWidget(m_numParticipantLabel);

    m_tableview = new QTableWidget(0, 1, this);
    ListTable::setUp(m_tableview);
    // A click asks for the confirmation instead of selecting.
    m_tableview->setSelectionMode(QAbstractItemView::NoSelection);
    m_tableview->verticalHeader()->setDefaultSectionSize(QVXChatUserCell::kHeight);
    ViewUtils::setPaletteColor(m_tableview, QPalette::Base, Qt::white);
    ViewUtils::setPaletteColor(m_tableview->viewport(), QPalette::Base, Qt::white);
    body->addWidget(m_tableview, 1);
    root->addLayout(body, 1);

    // Comes last because reloadData uses the table without a null test.
    reloadData();
}

// Before the view is loaded there is no table to fill, so the room is just kept and initView shows
// it later.
void QVXRemoveChatParticipantsViewController::setChatroom(const ChatRoomPtr& room) {
    m_chatroom = room;
    if (isViewLoaded())
        reloadData();
}

int QVXRemoveChatParticipantsViewController::numberOfRows() const {
    return m_chatroom ? int(m_chatroom->participants().size()) : 0;
}

// Returns null before the table exists, and also for a row that holds no such cell.
QVXChatUserCell* QVXRemoveChatParticipantsViewController::rowView(int row) const {
    return m_tableview ? qobject_cast<QVXChatUserCell*>(m_tableview->cellWidget(row, 0)) : nullptr;
}

void QVXRemoveChatParticipantsViewController::reloadData() {
    const int rows = numberOfRows();
    m_tableview->clearContents();
    m_tableview->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        const QVPlayerLightPtr& p = m_chatroom->participants().at(row);
        // A null participant still gets a row, with -1 in place of the player id, so table rows
        // and participant indexes stay aligned.
        auto* cell = new QVXChatUserCell(QVXChatUserCell::kindFor(m_chatroom, p ? p->playerID() : -1));
        cell->setType(QVXChatUserCell::AccessoryType::remove);
        cell->setParentVC(this);
        cell->setEnableAdminEdition(false);
        cell->configure(p, false);
        // The captured row stays valid because the whole list is rebuilt, with new connections,
        // whenever a new room is shown.
        connect(cell, &QVXChatUserCell::clicked, this, [this, row] { confirmRemoval(row); });
        m_tableview->setCellWidget(row, 0, cell);
        m_tableview->setRowHeight(row, QVXChatUserCell::kHeight);
    }
    updateParticipantCount();
}

// Rows outside the list and null participants are ignored without a popup.
void QVXRemoveChatParticipantsViewController::confirmRemoval(int row) {
    if (row < 0 || row >= numberOfRows())
        return;
    // The player is copied out, and the popup's callback keeps the player instead of the row. If
    // the list is rebuilt while the question is open, the answer still concerns the person named
    // in it.
    const QVPlayerLightPtr p = m_chatroom->participants().at(row);
    if (!p)
        return;
    auto& popups = QVXPopupManager::sharedManager();
    const QPointer<QVXRemoveChatParticipantsViewController> self(this);
    popups.showChoicePopup(
        L(QStringLiteral("Warning")),
        LF(QStringLiteral("removeChatParticipantConfirmation"), p->pseudo().value_or(QString())),
        L(QStringLiteral("Yes")), L(QStringLiteral("Cancel")),
        [self, p] {
            // The popup closes after a yes even if the screen has gone; only the removal depends
            // on the screen.
            if (self)
                self->removeParticipant(p);
            QVXPopupManager::sharedManager().closePopup();
        },
        [] { QVXPopupManager::sharedManager().closePopup(); });
}

// The row is not taken out here. The list stays as it is until the answer brings a new room.
void QVXRemoveChatParticipantsViewController::removeParticipant(const QVPlayerLightPtr& player) {
    const QPointer<QVXRemoveChatParticipantsViewController> self(this);
    QVChatController::shared().removeParticipant(
        player, m_chatroom, [self](const ChatRoomPtr& room, const ErrorPtr& error) {
            // The answer may arrive after the screen was destroyed, and then it is dropped without
            // reporting an error.
            if (!self)
                return;
            // A missing room means failure: the error goes to the main window and the current list
            // stays.
            if (!room) {
                QVXMainWindowController::wController().handleError(error);
                return;
            }
            self->setChatroom(room);
        });
}

// Counts rows, so null participants are included and a missing room gives 0.
void QVXRemoveChatParticipantsViewController::updateParticipantCount() {
    if (m_numParticipantLabel)
        m_numParticipantLabel->setText(
            LF(QStringLiteral("numParticipants"), qint64(numberOfRows())).toUpper());
}

} // namespace qv
