/*
 * Turns the held messages into rows on screen and keeps those rows sized and scrolled as messages
 * come, change or go. Data takes two steps: buildLists derives dated sections and then flat rows
 * from m_messages, and reloadMessages makes one widget per row from them. Code that alters
 * m_messages has to run both, in that order, before the change shows. The controller reports at
 * the end follow this path, and an arriving message then goes through followNewMessage, which
 * decides whether the list moves to it.
 */
#include "ui/chat/QVXMultiChatViewController.h"

#include "chat/ChatBubbleSizes.h"
#include "chat/ChatComposeRules.h"
#include "chat/QVChatController.h"
#include "ui/chat/ChatPictureFile.h"
#include "ui/chat/QVXMultiChatRoomCellBase.h"
#include "ui/chat/QVXMultiChatRoomCellLeft.h"
#include "ui/chat/QVXMultiChatRoomCellMessage.h"
#include "ui/chat/QVXMultiChatRoomCellRight.h"
#include "ui/chat/QVXMultiChatRoomGroupCell.h"
#include "ui/chat/QVXMultiChatRoomImageCellLeft.h"
#include "ui/chat/QVXMultiChatRoomImageCellRight.h"
#include "ui/kit/QVXActivityIndicator.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/ChatMessageTextField.h"
#include "ui/shell/DeletedChatMessage.h"

#include <QHeaderView>
#include <QLayout>
#include <QLocale>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

namespace qv {

// ---------------------------------------------------------------------------------------------
// The list

void QVXMultiChatViewController::buildLists() {
    // An unset map means nothing has been loaded, so both derived lists are unset with it:
    // numberOfRows then gives 0 and the next reload shows the m_noResult label.
    if (!m_messages) {
        m_data.reset();
        m_bubbleData.reset();
        return;
    }
    m_data = ChatListBuilder::buildSections(m_messages->values(), ChatListBuilder::kConversationGapSeconds);
    // The rows are made from the sections just built, so the two are refreshed together, and a row
    // number is good only until the next build.
    m_bubbleData = ChatListBuilder::buildRows(*m_data);
}

qreal QVXMultiChatViewController::listWidth() const {
    return m_tableView ? m_tableView->viewport()->width() : 0;
}

// Made afresh from the current viewport width, so a result should not be kept across a resize.
ChatBubbleSizes QVXMultiChatViewController::sizes() const {
    return ChatBubbleSizes(listWidth(), UIDefs::fontOfSize(16), QVXMultiChatRoomCellBase::quotedTextFont(),
                           &ChatMessageTextField::measureShown);
}

int QVXMultiChatViewController::numberOfRows() const {
    return m_bubbleData ? int(m_bubbleData->size()) : 0;
}

// Not const, because measuring one of the player's own messages also records the list width. A row
// out of range measures 0.
qreal QVXMultiChatViewController::heightOfRow(int row) {
    if (!m_bubbleData || row < 0 || row >= m_bubbleData->size())
        return 0;
    const ChatRow& element = m_bubbleData->at(row);
    if (const ChatMessagePtr m = ChatListBuilder::message(element);
        m && m->type() != ChatMessage::kTypeSystem && ChatBubbleSizes::isOwn(*m, m_myPlayerID))
        trackScrollViewWidth();
    return sizes().rowHeight(element, m_myPlayerID);
}

// Checks the table's own row count, as it can differ from m_bubbleData between buildLists and
// reloadMessages.
QWidget* QVXMultiChatViewController::rowView(int row) const {
    return m_tableView && row >= 0 && row < m_tableView->rowCount() ? m_tableView->cellWidget(row, 0)
                                                                    : nullptr;
}

void QVXMultiChatViewController::reloadMessages() {
    if (!m_tableView)
        return;
    m_noResult->setVisible(!m_data || m_data->isEmpty());
    // A reload keeps the list where it was; its moves are not the player's.
    m_reloading = true;
    // Read before the rows go: an empty table has no scroll range, which would pull the value to
    // 0.
    const int position = m_tableView->verticalScrollBar()->value();
    // Going through zero rows makes the table drop the old cell widgets, so a pointer from rowView
    // must not be kept across a reload.
    m_tableView->setRowCount(0);
    const int rows = numberOfRows();
    m_tableView->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        // Measured before the widget is made, since heightOfRow may raise the width flag that
        // makeRowView acts on at the last row. Rounding up, 40.2 to 41, keeps the text from being
        // cut.
        m_tableView->setRowHeight(r, int(std::ceil(heightOfRow(r))));
        m_tableView->setCellWidget(r, 0, makeRowView(r));
    }
    m_laidOutWidth = m_tableView->viewport()->width();
    // Brings the scroll range up to date at once; otherwise the restored value would be clamped to
    // the range of the empty table.
    m_tableView->updateGeometries();
    m_tableView->verticalScrollBar()->setValue(position);
    m_reloading = false;
}

// Resizes the existing widgets instead of making new ones. It does nothing while the table and
// m_bubbleData disagree on the row count, because cells would then be measured against the wrong
// messages.
void QVXMultiChatViewController::relayoutRows() {
    if (!m_bubbleData || !m_tableView || m_tableView->rowCount() != numberOfRows())
        return;
    const ChatBubbleSizes s = sizes();
    for (int r = 0; r < numberOfRows(); ++r) {
        m_tableView->setRowHeight(r, int(std::ceil(heightOfRow(r))));
        const ChatMessagePtr m = ChatListBuilder::message(m_bubbleData->at(r));
        auto* cell = qobject_cast<QVXMultiChatRoomCellBase*>(rowView(r));
        if (m && cell && m->type() == ChatMessage::kTypeSystem)
            fitSystemRow(cell);
        else if (m && cell)
            sizeBubble(cell, *m, s);
    }
    m_tableView->updateGeometries();
}

// The time is turned into local time before it is formatted, so 23:30 UTC reads 01:30 on the next
// day two hours east. A section without a date gives an empty text.
QString QVXMultiChatViewController::separatorText(const ChatSection& section) const {
    if (!section.date())
        return {};
    const QDateTime local = section.date()->toLocalTime();
    const QLocale locale;
    const QString time = locale.toString(local.time(), QStringLiteral("HH:mm"));
    if (ChatListBuilder::usesShortDateForSection(m_data, section, QDateTime::currentDateTimeUtc()))
        return time;
    return locale.toString(local.date(), QStringLiteral("d MMM yyyy")) + QStringLiteral(", ") + time;
}

// The row must lie within m_bubbleData, as it isn't checked here. The table takes ownership of the
// returned widget through setCellWidget.
QWidget* QVXMultiChatViewController::makeRowView(int row) {
    const ChatRow& element = m_bubbleData->at(row);
    const bool last = row == numberOfRows() - 1;
    if (const ChatSectionPtr section = ChatListBuilder::section(element)) {
        auto* cell = new QVXMultiChatRoomGroupCell;
        cell->messageLabel()->setText(separatorText(*section));
        // A width change noticed while measuring is acted on only at the last row, so one pass
        // over the list asks for at most one more.
        if (last)
            reloadIfWidthChanged();
        return cell;
    }
    const ChatMessagePtr m = ChatListBuilder::message(element);
    // An empty widget keeps the table's rows in step with m_bubbleData.
    if (!m)
        return new QWidget;
    if (m->read() && m->date())
        noteMessageRead({m->ID(), *m->date()});
    QVXMultiChatRoomCellBase* cell = nullptr;
    if (m->type() == ChatMessage::kTypeSystem) {
        cell = new QVXMultiChatRoomCellMessage;
    } else {
        const bool own = ChatBubbleSizes::isOwn(*m, m_myPlayerID);
        // An own picture needs an author as well as a mediaID to get the image cell; without one
        // it falls back to the text cell. The casts give both arms of the choice one pointer type.
        if (own)
            cell = m->mediaID() && m->author()
                       ? static_cast<QVXMultiChatRoomCellBase*>(new QVXMultiChatRoomImageCellRight)
                       : new QVXMultiChatRoomCellRight;
        else
            cell = m->mediaID() ? static_cast<QVXMultiChatRoomCellBase*>(new QVXMultiChatRoomImageCellLeft)
                                : new QVXMultiChatRoomCellLeft;
    }
    // The message goes in before any sizing, because fitSystemRow reads it back from the cell.
    cell->setMessage(m);
    cell->setVc(this);
    cell->fillWithMessage(m);
    if (m->type() == ChatMessage::kTypeSystem) {
        fitSystemRow(cell);
        if (last)
            reloadIfWidthChanged();
    } else {
        sizeBubble(cell, *m, sizes());
    }
    return cell;
}

void QVXMultiChatViewController::sizeBubble(QVXMultiChatRoomCellBase* cell, const ChatMessage& message,
                                            const ChatBubbleSizes& sizes) const {
    const bool other = !ChatBubbleSizes::isOwn(message, m_myPlayerID);
    qreal lines = 0;
    // This call also fills in lines, so it has to come before setTextWidth.
    const int width = int(std::ceil(sizes.bubbleSize(message, other, &lines).width()));
    cell->setTextWidth(sizes.textWidth(other), lines);
    cell->setBubbleWidth(width);
}

void QVXMultiChatViewController::fitSystemRow(QVXMultiChatRoomCellBase* cell) const {
    // The notice wraps where its row height was measured, and the row keeps only the bubble's own
    // margins, so the text fits the height the row was given.
    const qreal textWidth = listWidth() - ChatBubbleSizes::kSystemTextInset;
    const QString text = cell->message()->body().value_or(QString()).trimmed();
    const qreal natural = ChatBubbleSizes::measureText(text, cell->messageLabel()->font(), textWidth).width();
    // With a textWidth of 300, a notice measuring 80.4 gets 80.4 plus the inset, rounded up, while
    // one measuring more than 300 is held to 300 plus the inset.
    cell->setBubbleWidth(int(std::ceil(std::min(natural, textWidth) + kSystemBubbleInset)));
    if (QLayout* layout = cell->layout()) {
        const QMargins margins = layout->contentsMargins();
        layout->setContentsMargins(margins.left(), 0, margins.right(), 0);
    }
}

void QVXMultiChatViewController::trackScrollViewWidth() {
    const qreal width = listWidth();
    // Zero stands for no width seen yet, so the first call only records. Widths of 600, 600 and
    // 580 in turn record, do nothing, and raise the flag.
    if (m_tmpScrollViewWidth == 0) {
        m_tmpScrollViewWidth = width;
    } else if (width != m_tmpScrollViewWidth) {
        m_needUpdateFame = true;
        m_tmpScrollViewWidth = width;
    }
}

void QVXMultiChatViewController::reloadIfWidthChanged() {
    if (!m_needUpdateFame)
        return;
    m_needUpdateFame = false;
    // After the reload under way, never inside it.
    QTimer::singleShot(0, this, &QVXMultiChatViewController::reloadMessages);
}

void QVXMultiChatViewController::scrollToBottom() {
    if (numberOfRows() == 0)
        return;
    // The maximum is stale until the geometry has been updated, and the scroll would stop short of
    // rows just added.
    m_tableView->updateGeometries();
    m_tableView->verticalScrollBar()->setValue(m_tableView->verticalScrollBar()->maximum());
}

bool QVXMultiChatViewController::isScrolledToBottom() const {
    const QScrollBar* bar = m_tableView->verticalScrollBar();
    // One unit of slack: with a maximum of 500, a value of 499 still counts as the bottom. A list
    // that fits the view has both at 0 and counts too.
    return bar->value() >= bar->maximum() - 1;
}

void QVXMultiChatViewController::updateSendButton() {
    if (m_textView)
        updateSendButtonForText(m_textView->toPlainText());
}

ChatMessagePtr QVXMultiChatViewController::messageWithTempID(const std::optional<QString>& tempID) const {
    // A missing tempID matches nothing, so messages without one are not taken for each other.
    if (!tempID || !m_messages)
        return nullptr;
    for (const ChatMessagePtr& m : *m_messages)
        if (m->tempID() && *m->tempID() == *tempID)
            return m;
    return nullptr;
}

void QVXMultiChatViewController::markMessageDeleted(const ChatMessagePtr& message) {
    if (!showAsDeleted(m_messages, message))
        return;
    buildLists();
    reloadMessages();
}

// ---------------------------------------------------------------------------------------------
// Chat controller reports

std::optional<bool> QVXMultiChatViewController::takeCopiesWithTempID(const std::optional<QString>& tempID) {
    // Removes each entry with this tempID and returns the delivery status it carried, so that the
    // caller can put the server's copy in its place. If several carry a status, the last one met
    // wins.
    std::optional<bool> status;
    if (!tempID || !m_messages)
        return status;
    for (auto it = m_messages->begin(); it != m_messages->end();) {
        if (it.value()->tempID() == tempID) {
            if (it.value()->distributionStatus())
                status = it.value()->distributionStatus();
            it = m_messages->erase(it);
        } else {
            ++it;
        }
    }
    return status;
}

void QVXMultiChatViewController::chatroomDidChange(const ChatRoomPtr& chatroom) {
    if (!m_chatroom || !chatroom || chatroom->ID() != m_chatroom->ID())
        return;
    m_chatroom = chatroom;
    updateTitle();
}

void QVXMultiChatViewController::chatroomReceivedMessage(const QString&, const ChatMessagePtr& message) {
    if (!m_chatroom || !message || message->chatroomID() != m_chatroom->ID() || !m_tableView)
        return;
    // Another member deleted a message on screen: shown in place, the list stays where it is.
    if (takeChange(m_messages, message)) {
        buildLists();
        reloadMessages();
        return;
    }
    // This and wasAtBottom are taken before the rebuild, after which the new message would itself
    // be the last one.
    const bool hadLastShown = ChatListBuilder::lastMessage(m_data) != nullptr;
    if (!m_messages)
        m_messages.emplace();
    const bool wasAtBottom = isScrolledToBottom();
    // The local copies go before the insert, and their status moves to the server's message;
    // otherwise both would be shown.
    message->setDistributionStatus(takeCopiesWithTempID(message->tempID()));
    if (!m_messages->contains(message->ID()))
        m_messages->insert(message->ID(), message);
    buildLists();
    reloadMessages();
    scheduleReadCheck();
    const QVPlayerLightPtr& author = message->author();
    followNewMessage(hadLastShown, wasAtBottom,
                     author && QVChatController::shared().isSignedInPlayer(author->playerID()));
}

void QVXMultiChatViewController::followNewMessage(bool hadLastShown, bool wasAtBottom, bool own) {
    const int rows = m_tableView->rowCount();
    if (rows == 0)
        return;
    m_tableView->updateGeometries();
    const qreal content = m_tableView->verticalHeader()->length();
    const qreal view = m_tableView->viewport()->height();
    ChatComposeRules::ListPosition position;
    position.hadLastShown = hadLastShown;
    position.visibleTop = m_tableView->verticalScrollBar()->value();
    // The end of the scroll range as it was before the last row came: with 1000 of content, a view
    // of 400 and a last row of 60, it is 540, against 600 now.
    position.endThreshold = content - view - m_tableView->rowHeight(rows - 1);
    position.shorterThanView = content <= view;
    position.wasAtBottom = wasAtBottom;
    if (ChatComposeRules::followsNewMessage(position, own))
        scrollToBottom();
}

void QVXMultiChatViewController::chatroomUpdatedForPlayer(const ChatRoomPtr& chatroom, qint64 playerID) {
    // Matched by player and not by room, as a chat opened on a player may have no room yet; this
    // report can give it one.
    if (!m_player || m_player->playerID() != playerID)
        return;
    m_chatroom = chatroom;
    updateTitle();
}

} // namespace qv
