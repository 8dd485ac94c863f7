/*
 * Fills and scrolls the chat room's list, turns pulls past its top into page loads, and fades the
 * new-messages button in and out. reloadMessages gives each row of m_bubbleData a height and a
 * fresh widget; a width change met on the way leads to one more reload. eventFilter measures wheel
 * and drag pulls, scrollViewDidLiveScroll arms m_needUpdate once a pull is long enough, and
 * scrollViewDidEndLiveScroll asks loadPage for the page. The scroll and pull methods use the views
 * directly, so the view must be loaded first.
 */
#include "ui/shell/QVXChatRoomViewController.h"

#include "chat/ChatBubbleSizes.h"
#include "chat/ChatComposeRules.h"
#include "chat/QVChatController.h"
#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "ui/kit/ActivityOverlay.h"
#include "ui/kit/QVXActivityIndicator.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/ChatMessageTable.h"
#include "ui/shell/ChatRoomHost.h"
#include "ui/shell/MessageTextFieldCell.h"
#include "ui/shell/QVXChatRoomCellLeft.h"
#include "ui/shell/QVXChatRoomCellMessage.h"
#include "ui/shell/QVXChatRoomCellRight.h"
#include "ui/shell/QVXChatRoomGroupCell.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

namespace qv {

// ---------------------------------------------------------------------------------------------
// The list

qreal QVXChatRoomViewController::listWidth() const {
    return m_tableView ? m_tableView->viewport()->width() : 0;
}

ChatRoomRows QVXChatRoomViewController::rowRules() const {
    return ChatRoomRows(listWidth(),
                        {UIDefs::fontOfSize(16), UIDefs::boldFontOfSize(16), UIDefs::italicFontOfSize(16)});
}

int QVXChatRoomViewController::numberOfRows() const {
    return m_bubbleData ? int(m_bubbleData->size()) : 0;
}

// Asks the row rules for the height and, for a message that is not a system one, records the width
// it was measured at. Without row data the height is 0.
qreal QVXChatRoomViewController::heightOfRow(int row) {
    if (!m_bubbleData)
        return 0;
    if (const ChatMessagePtr m =
            row >= 0 && row < numberOfRows() ? ChatListBuilder::message(m_bubbleData->at(row)) : nullptr;
        m && !ChatRoomRows::isSystem(*m))
        trackContentWidth();
    return rowRules().rowHeight(*m_bubbleData, row, m_myPlayerID);
}

QWidget* QVXChatRoomViewController::rowView(int row) const {
    return m_tableView && row >= 0 && row < m_tableView->rowCount() ? m_tableView->cellWidget(row, 0)
                                                                    : nullptr;
}

// Rebuilds each row from m_bubbleData rather than patching the table, so callers change the data
// first and then call this. Before the view exists it does nothing, which lets clearMessages run
// early.
void QVXChatRoomViewController::reloadMessages() {
    if (!m_tableView)
        return;
    m_noResult->setVisible(!m_data || m_data->isEmpty());
    // A reload keeps the list where it was; its moves are not the player's.
    m_reloading = true;
    const int position = m_tableView->verticalScrollBar()->value();
    m_tableView->clearContents();
    m_tableView->setRowCount(numberOfRows());
    for (int r = 0; r < numberOfRows(); ++r) {
        // Heights are rounded up, 47.2 to 48, so the fraction does not cut into the bubble. The
        // table owns the widget from setCellWidget on.
        m_tableView->setRowHeight(r, int(std::ceil(heightOfRow(r))));
        m_tableView->setCellWidget(r, 0, makeRowView(r));
    }
    // The scroll bar's range must match the new heights first: setValue clamps to the range it
    // finds, so an old, shorter range would move the list.
    m_tableView->updateGeometries();
    m_tableView->verticalScrollBar()->setValue(position);
    m_reloading = false;
}

QString QVXChatRoomViewController::sectionText(const ChatSection& section) const {
    if (!section.date())
        return {};
    const QDateTime local = section.date()->toLocalTime();
    const QLocale locale;
    const QString time = QVChatController::timeText(local.time(), locale);
    if (ChatListBuilder::usesShortDateForSection(m_data, section, QDateTime::currentDateTimeUtc()))
        return time;
    return locale.toString(local.date(), QStringLiteral("d MMM yyyy")) + QStringLiteral(", ") + time;
}

// Needs m_bubbleData to be set and the row to lie inside it. Rows are made in ascending order,
// because making the last one decides on a second reload for all before it.
QWidget* QVXChatRoomViewController::makeRowView(int row) {
    const ChatRow& element = m_bubbleData->at(row);
    QWidget* view = nullptr;
    if (const ChatSectionPtr section = ChatListBuilder::section(element)) {
        auto* cell = new QVXChatRoomGroupCell;
        cell->label()->setText(sectionText(*section));
        view = cell;
    } else if (const ChatMessagePtr m = ChatListBuilder::message(element)) {
        // Messages that arrive already read are offered to the read marker too, so marking does
        // not start from nothing.
        if (m->read() && m->date())
            noteMessageRead({m->ID(), *m->date()});
        const ChatRoomRows rules = rowRules();
        switch (ChatRoomRows::kindOf(*m, m_myPlayerID)) {
        case ChatRoomRows::Kind::system: {
            auto* cell = new QVXChatRoomCellMessage;
            cell->setMessage(m);
            cell->setVc(this);
            cell->fillWithMessage(m);
            // Set on every fill, so a reused row never keeps another kind's inset.
            cell->setTrailing(int(ChatRoomRows::systemInset(*m)));
            cell->icon()->setVisible(ChatRoomRows::showsIcon(*m_bubbleData, row));
            view = cell;
            break;
        }
        case ChatRoomRows::Kind::own: {
            auto* cell = new QVXChatRoomCellRight;
            cell->setMessage(m);
            cell->setVc(this);
            cell->fillWithMessage(m);
            view = cell;
            break;
        }
        case ChatRoomRows::Kind::other: {
            auto* cell = new QVXChatRoomCellLeft;
            const bool continuation = ChatRoomRows::isContinuation(*m_bubbleData, row);
            cell->pseudo()->setText(m->author() ? m->author()->pseudo().value_or(QString()) : QString());
            cell->setMessage(m);
            cell->setVc(this);
            cell->fillWithMessage(m);
            trackContentWidth();
            cell->setMessageHeight(int(std::ceil(rules.otherTextSize(*m).height() + 5)));
            const ChatRoomHost* h = host();
            cell->modBtn()->setVisible(ChatRoomRows::showsTrash(*m, h && h->showTrash()));
            cell->loupeBtn()->setVisible(ChatRoomRows::showsLoupe(*m, continuation));
            cell->setHeaderHidden(continuation);
            view = cell;
            break;
        }
        }
    }
    if (!view)
        view = new QWidget;
    if (row == numberOfRows() - 1)
        lastRowShown();
    return view;
}

// Compares the width with the one last recorded; 0 means none yet. With some rows measured at 400
// and the next at 385, m_needUpdateFame is set and lastRowShown queues a reload. If that reload
// meets 385 throughout, the flag stays clear and no further reload follows.
void QVXChatRoomViewController::trackContentWidth() {
    const qreal width = listWidth();
    if (m_tmpScrollViewWidth != 0 && m_tmpScrollViewWidth != width)
        m_needUpdateFame = true;
    m_tmpScrollViewWidth = width;
}

void QVXChatRoomViewController::lastRowShown() {
    if (!m_needUpdateFame)
        return;
    m_needUpdateFame = false;
    // After the reload under way, never inside it.
    QTimer::singleShot(0, this, &QVXChatRoomViewController::reloadMessages);
}

// A row outside the data is ignored, so callers may pass a computed row unchecked. The geometries
// are brought up to date first, because a rebuild may have just changed the row positions.
void QVXChatRoomViewController::scrollToRow(int row) {
    if (row < 0 || row >= numberOfRows())
        return;
    m_tableView->updateGeometries();
    m_reloading = true;
    m_tableView->scrollTo(m_tableView->model()->index(row, 0), QAbstractItemView::PositionAtTop);
    m_reloading = false;
}

void QVXChatRoomViewController::scrollToLastRow() {
    if (numberOfRows() == 0)
        return;
    m_tableView->updateGeometries();
    m_tableView->verticalScrollBar()->setValue(m_tableView->verticalScrollBar()->maximum());
}

// One step of slack is allowed: with a maximum of 500, 499 still counts. A list too short to
// scroll has value and maximum 0, and so counts as being at the bottom.
bool QVXChatRoomViewController::isAtBottom() const {
    const QScrollBar* bar = m_tableView->verticalScrollBar();
    return bar->value() >= bar->maximum() - 1;
}

qint64 QVXChatRoomViewController::unreadCount() const {
    if (!m_messages)
        return 0;
    return std::count_if(m_messages->cbegin(), m_messages->cend(),
                         [](const ChatMessagePtr& m) { return !m->read(); });
}

// ---------------------------------------------------------------------------------------------
// Pulls past the top: an upward wheel or drag while the list is at its top; the pull ends with
// the release or a pause of the wheel.

bool QVXChatRoomViewController::eventFilter(QObject* watched, QEvent* event) {
    // Return sends, as in the other conversations; with Shift it starts a new line.
    if (m_textView && watched == m_textView && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ShiftModifier)
                m_textView->insertPlainText(QStringLiteral("\n"));
            else
                sendMessage();
            return true;
        }
    }
    // Only a change of width matters here. During a reload the event is skipped, or a reload that
    // changes the viewport's width could keep queuing the next one.
    if (m_tableView && watched == m_tableView->viewport() && event->type() == QEvent::Resize &&
        static_cast<QResizeEvent*>(event)->size().width() !=
            static_cast<QResizeEvent*>(event)->oldSize().width() &&
        !m_reloading)
        // Bubbles and heights follow the new width once the resize is over.
        QTimer::singleShot(0, this, &QVXChatRoomViewController::reloadMessages);
    if (m_tableView && watched == m_tableView->viewport()) {
        const bool atTop = m_tableView->verticalScrollBar()->value() == 0;
        switch (event->type()) {
        case QEvent::Wheel: {
            const auto* wheel = static_cast<QWheelEvent*>(event);
            // Pixel deltas are taken as they are. A wheel that reports only angles gives 20 for a
            // notch of 120, which passes kPullDistance at once. A positive value is a turn upward.
            const qreal up =
                !wheel->pixelDelta().isNull() ? wheel->pixelDelta().y() : wheel->angleDelta().y() / 6.0;
            if (atTop && up > 0)
                scrollViewDidLiveScroll(m_pulled + up);
            else
                m_pulled = 0;
            m_wheelEndTimer->start(kWheelEndDelay);
            break;
        }
        case QEvent::MouseButtonPress:
            m_dragStart = static_cast<QMouseEvent*>(event)->position().toPoint().y();
            m_pulled = 0;
            break;
        case QEvent::MouseMove:
            // A drag is measured from the press, not summed as wheel steps are: pressed at 40 and
            // now at 55, it is a pull of 15. Moves made while the list is off its top are left
            // out.
            if (m_dragStart && atTop)
                scrollViewDidLiveScroll(static_cast<QMouseEvent*>(event)->position().y() - *m_dragStart);
            break;
        case QEvent::MouseButtonRelease:
            if (m_dragStart) {
                m_dragStart.reset();
                scrollViewDidEndLiveScroll();
            }
            break;
        default:
            break;
        }
    }
    return QVXViewController::eventFilter(watched, event);
}

// Arms the next page but does not load it; that waits for the end of the pull. A pull of exactly
// 10 is too short, and m_needUpdate keeps the spinner from being started again at each further
// step.
void QVXChatRoomViewController::scrollViewDidLiveScroll(qreal pulled) {
    m_pulled = pulled;
    if (m_pulled > kPullDistance && canLoadMore() && !m_needUpdate) {
        m_needUpdate = true;
        m_indicator->show();
        m_indicator->startAnimating();
    }
}

void QVXChatRoomViewController::scrollViewDidEndLiveScroll() {
    m_pulled = 0;
    // The number of messages held is the offset, so with 50 held the next page starts at 50.
    // loadPage sets m_loading before it returns, which the check below relies on; while a load is
    // out, the spinner stays until its answer calls stopPaging.
    if (m_messages && m_needUpdate && !m_loading && canLoadMore())
        loadPage(m_messages->size(), false);
    // A pull that started no page (another load was out, or nothing is left) leaves no spinner.
    if (m_needUpdate && !m_loading)
        stopPaging();
    restartReadTimers();
}

void QVXChatRoomViewController::stopPaging() {
    m_needUpdate = false;
    m_indicator->stopAnimating();
    m_indicator->hide();
}

// ---------------------------------------------------------------------------------------------
// New messages

void QVXChatRoomViewController::showNewMessagesButton(qint64 count) {
    const QString text =
        countedPhrase(count, QStringLiteral("oneNewMessage"), QStringLiteral("nbNewMessages"));
    const QString title = QStringLiteral("  ") + QString::fromUtf8("\U0001F4E9") + QStringLiteral(" ") +
                          text + QStringLiteral("  ");
    m_newMessagesBtn->setText(title);
    const qreal width = this->width() - 2 * kNewMessagesMargin - MessageTextFieldCell().padding();
    const QSizeF measured = ChatBubbleSizes::measureText(title, m_newMessagesBtn->font(), width);
    m_newMessagesBtn->setFixedHeight(int(std::ceil(measured.height() + 5)));
    if (m_newMessagesBtn->isHidden()) {
        m_newMessagesOpacity->setOpacity(0);
        m_newMessagesBtn->show();
    }
    // An earlier countdown must stop, or it could hide the button while it announces the newer
    // count. The new one starts once the fade has ended.
    m_newMessagesHideTimer->stop();
    QPointer<QVXChatRoomViewController> self(this);
    fadeNewMessagesButton(1.0, [self] {
        if (self)
            self->m_newMessagesHideTimer->start(self->m_newMessagesHideDelay);
    });
}

void QVXChatRoomViewController::fadeNewMessagesButton(qreal to, std::function<void()> done) {
    m_newMessagesFade->stop();
    // Each fade has its own end action. Dropping the previous one keeps a hide that was
    // interrupted by a show from hiding the button when the show ends. Starting from the present
    // opacity, say 0.4, avoids a jump.
    disconnect(m_newMessagesFade, &QPropertyAnimation::finished, nullptr, nullptr);
    m_newMessagesFade->setStartValue(m_newMessagesOpacity->opacity());
    m_newMessagesFade->setEndValue(to);
    connect(m_newMessagesFade, &QPropertyAnimation::finished, this, std::move(done));
    m_newMessagesFade->start();
}

void QVXChatRoomViewController::hideNewMessageBtn() {
    QPointer<QVXChatRoomViewController> self(this);
    fadeNewMessagesButton(0.0, [self] {
        if (self)
            self->m_newMessagesBtn->hide();
    });
}

void QVXChatRoomViewController::onNewMessage() {
    hideNewMessageBtn();
    scrollToLastRow();
}

qreal QVXChatRoomViewController::newMessagesBtnOpacity() const {
    return m_newMessagesOpacity ? m_newMessagesOpacity->opacity() : 0;
}

} // namespace qv
