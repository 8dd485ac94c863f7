#include "ui/chat/QVXMultiChatViewController.h"

#include "chat/ChatBubbleSizes.h"
#include "chat/QVChatController.h"
#include "platform/Localization.h"
#include "ui/chat/ChatArt.h"
#include "ui/chat/ChatMessageTextField.h"
#include "ui/chat/QVXMultiChatRoomCellLeft.h"
#include "ui/chat/QVXMultiChatRoomCellMessage.h"
#include "ui/chat/QVXMultiChatRoomCellRight.h"
#include "ui/chat/QVXMultiChatRoomGroupCell.h"
#include "ui/chat/QVXMultiChatRoomImageCellLeft.h"
#include "ui/chat/QVXMultiChatRoomImageCellRight.h"
#include "ui/kit/ActivityOverlay.h"
#include "ui/kit/ListTable.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXActivityIndicator.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/ChatConversationSetup.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <iostream>

namespace qv {

namespace {

const QString kWindowDidResize = QStringLiteral("kWindowDidResize");

// The list of messages: its scroll range follows new row heights at once, so a scroll made right
// after a reload lands where asked.
class MessageTable : public QTableWidget {
public:
    explicit MessageTable(QWidget* parent)
        : QTableWidget(0, 1, parent) {}
    using QTableWidget::updateGeometries;
};

} // namespace

QVXMultiChatViewController::QVXMultiChatViewController(const ChatConversationSetup& setup, QWidget* parent)
    : QVXViewController(parent)
    , m_chatroom(setup.chatroom)
    , m_player(setup.player)
    , m_isPopup(setup.isPopup)
    , m_gamePlayer(setup.gamePlayer)
    , m_myPlayerID(QVChatController::shared().playerID()) {
    m_readTimer = new QTimer(this);
    m_readTimer->setSingleShot(true);
    connect(m_readTimer, &QTimer::timeout, this, &QVXMultiChatViewController::checkMessageRead);
}

QVXMultiChatViewController::~QVXMultiChatViewController() {
    // A screen closed while shown leaves no focused room and no listener behind.
    if (m_appeared)
        disappear();
    NotificationCenter::defaultCenter().removeObserver(this);
    std::cout << "ChatRoomVC deinit" << std::endl;
}

// ---------------------------------------------------------------------------------------------
// Views

void QVXMultiChatViewController::initView() {
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, QVColors::lightBackground2());
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(15, 8, 0, 8);
    header->setSpacing(8);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(UIDefs::fontOfSize(16));
    m_titleLabel->setMinimumWidth(50);
    ViewUtils::setPaletteColor(m_titleLabel, QPalette::WindowText, QVColors::textOnBackground());
    header->addWidget(m_titleLabel, 1);
    m_optionsButton = new QPushButton(L(QStringLiteral("Options")), this);
    m_optionsButton->setFont(UIDefs::fontOfSize(16));
    m_optionsButton->setFlat(true);
    m_optionsButton->setCursor(Qt::PointingHandCursor);
    m_optionsButton->hide();
    header->addWidget(m_optionsButton);
    m_closeBtn = new QPushButton(this);
    m_closeBtn->setFlat(true);
    m_closeBtn->setCursor(Qt::PointingHandCursor);
    m_closeBtn->hide();
    connect(m_closeBtn, &QPushButton::clicked, this, [] { QVXPopupManager::sharedManager().closePopup(); });
    header->addWidget(m_closeBtn);
    root->addLayout(header);

    m_topSeparator = new QWidget(this);
    m_topSeparator->setFixedHeight(1);
    m_topSeparator->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(m_topSeparator, QPalette::Window, QVColors::outlineGrey());
    root->addWidget(m_topSeparator);

    // The list, with the no-messages text and the older-page spinner over it.
    auto* listArea = new QGridLayout;
    listArea->setContentsMargins(0, 0, 0, 0);
    m_tableView = new MessageTable(this);
    ListTable::setUp(m_tableView);
    m_tableView->setSelectionMode(QAbstractItemView::NoSelection);
    m_tableView->setFocusPolicy(Qt::NoFocus);
    m_tableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_tableView->verticalHeader()->setMinimumSectionSize(1);
    ViewUtils::setPaletteColor(m_tableView, QPalette::Base, QVColors::lightBackground2());
    ViewUtils::setPaletteColor(m_tableView->viewport(), QPalette::Base, QVColors::lightBackground2());
    m_tableView->viewport()->installEventFilter(this);
    listArea->addWidget(m_tableView, 0, 0);
    m_noResult = new QLabel(L(QStringLiteral("noChatMessages")), this);
    m_noResult->setTextFormat(Qt::PlainText);
    m_noResult->setWordWrap(true);
    m_noResult->setAlignment(Qt::AlignCenter);
    m_noResult->setFont(UIDefs::fontOfSize(16));
    m_noResult->setAttribute(Qt::WA_TransparentForMouseEvents);
    ViewUtils::setPaletteColor(m_noResult, QPalette::WindowText, QVColors::textOnBackground());
    listArea->addWidget(m_noResult, 0, 0, Qt::AlignCenter);
    auto* spinnerHolder = new QWidget(this);
    spinnerHolder->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* spinnerLayout = new QVBoxLayout(spinnerHolder);
    spinnerLayout->setContentsMargins(0, 5, 0, 0);
    m_indicator = new QVXActivityIndicator(QRect(0, 0, kSpinnerSide, kSpinnerSide), spinnerHolder);
    m_indicator->setFixedSize(kSpinnerSide, kSpinnerSide);
    m_indicator->hide();
    spinnerLayout->addWidget(m_indicator);
    listArea->addWidget(spinnerHolder, 0, 0, Qt::AlignTop | Qt::AlignHCenter);
    root->addLayout(listArea, 1);

    m_inputZone = new QWidget(this);
    m_inputZone->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(m_inputZone, QPalette::Window, QVColors::lightBackground2());
    auto* input = new QHBoxLayout(m_inputZone);
    input->setContentsMargins(10, 5, 10, 10);
    input->setSpacing(10);
    m_textView = new QPlainTextEdit(m_inputZone);
    m_textView->setFont(UIDefs::fontOfSize(16));
    m_textView->setFixedHeight(44);
    m_textView->setPlaceholderText(QString());
    ViewUtils::setPaletteColor(m_textView, QPalette::Text, QVColors::textOnBackground());
    connect(m_textView, &QPlainTextEdit::textChanged, this, &QVXMultiChatViewController::updateSendButton);
    input->addWidget(m_textView, 1);
    m_sendBtn = new QVXRoundedButton(m_inputZone);
    m_sendBtn->setColor(QVColors::green());
    m_sendBtn->setTitleColor(Qt::white);
    m_sendBtn->setTitle(L(QStringLiteral("Send")));
    m_sendBtn->setFont(UIDefs::buttonFontMedium());
    m_sendBtn->setCommon(true);
    m_sendBtn->setFixedSize(m_sendBtn->sizeHint().expandedTo(QSize(110, 40)));
    input->addWidget(m_sendBtn, 0, Qt::AlignVCenter);
    root->addWidget(m_inputZone);

    if (m_isPopup) {
        setFixedSize(kPopupSize);
        m_closeBtn->setText(L(QStringLiteral("Close")));
        m_closeBtn->setIcon(ChatArt::named(QStringLiteral("cross-grey"), QSizeF(16, 16)));
        m_closeBtn->show();
        m_closeBtnTrailing = 10;
    }
    header->setContentsMargins(15, 8, m_closeBtnTrailing, 8);
    reloadMessages();
    updateTitle();
    updateSendButton();
}

// ---------------------------------------------------------------------------------------------
// Opening

void QVXMultiChatViewController::showChatroom(const ChatRoomPtr& shown) {
    // The reset clears the held room, which may be the one given.
    const ChatRoomPtr room = shown;
    loadViewIfNeeded();
    resetScreen();
    if (room) {
        m_chatroom = room;
        QVChatController::shared().setFocusedChatroomID(room->ID());
        loadMessages(0, true);
    }
    updateTitle();
}

void QVXMultiChatViewController::showTemporaryChatroom(const QVPlayerLightPtr& player,
                                                       const ChatRoomPtr& room) {
    loadViewIfNeeded();
    resetScreen();
    m_temporaryChatroom = room;
    if (player) {
        m_player = player;
        if (room)
            QVChatController::shared().setFocusedChatroomID(room->ID());
    }
    updateTitle();
}

void QVXMultiChatViewController::resetScreen() {
    // A page asked for the list shown until now no longer belongs to it.
    ++m_listGeneration;
    m_chatroom.reset();
    m_messages.reset();
    m_data.reset();
    m_bubbleData.reset();
    m_lastMessageRead.reset();
    m_lastMessageReadDate.reset();
    m_quotedMessage.reset();
    m_attachedImage = QImage();
    if (m_textView)
        m_textView->clear();
    updateSendButton();
    buildLists();
    reloadMessages();
}

void QVXMultiChatViewController::updateTitle() {
    if (!m_titleLabel)
        return;
    QString title;
    bool options = false;
    if (m_chatroom && m_chatroom->displayName()) {
        title = *m_chatroom->displayName();
        options = true;
    } else if (const QVPlayerLightPtr other = m_chatroom ? m_chatroom->otherParticipant() : nullptr) {
        title = other->pseudo().value_or(QString());
        options = true;
    } else if (m_player) {
        title = m_player->pseudo().value_or(QString());
    }
    // Beside a game the conversation has no options.
    if (m_gamePlayer)
        options = false;
    m_titleLabel->setText(title);
    m_optionsButton->setVisible(options);
}

// ---------------------------------------------------------------------------------------------
// Appearance

void QVXMultiChatViewController::showEvent(QShowEvent* event) {
    QVXViewController::showEvent(event);
    if (!event->spontaneous())
        appear();
}

void QVXMultiChatViewController::hideEvent(QHideEvent* event) {
    QVXViewController::hideEvent(event);
    if (!event->spontaneous())
        disappear();
}

void QVXMultiChatViewController::viewWillAppear() {
    appear();
}

void QVXMultiChatViewController::viewDidAppear() {
    if (m_textView && window() && window()->isVisible())
        m_textView->setFocus();
}

void QVXMultiChatViewController::viewWillDisappear() {
    disappear();
}

void QVXMultiChatViewController::appear() {
    if (m_appeared)
        return;
    m_appeared = true;
    loadViewIfNeeded();
    QVChatController::shared().delegate().add(this);
    m_resizeObserver = NotificationCenter::defaultCenter().addObserver(
        kWindowDidResize, this, [this](const Notification&) { windowResized(); });
    m_scrollObserver = connect(m_tableView->verticalScrollBar(), &QScrollBar::valueChanged, this,
                               &QVXMultiChatViewController::loadOlderMessagesIfAtTop);
    updateSendButton();
    // Shown again: the list stays as it was, and its room is the focused one again.
    if (m_data) {
        if (m_chatroom)
            QVChatController::shared().setFocusedChatroomID(m_chatroom->ID());
        return;
    }
    if (m_chatroom)
        showChatroom(m_chatroom);
    else if (!m_gamePlayer)
        showChatroom(nullptr);
    else
        lookUpPartnerRoom();
}

void QVXMultiChatViewController::disappear() {
    if (!m_appeared)
        return;
    m_appeared = false;
    QVChatController::shared().setFocusedChatroomID(std::nullopt);
    NotificationCenter::defaultCenter().removeObserver(m_resizeObserver);
    disconnect(m_scrollObserver);
    QVChatController::shared().delegate().remove(this);
    stopReadTimer();
}

void QVXMultiChatViewController::lookUpPartnerRoom() {
    updateTitle();
    // One lookup at a time, also when the tab is shown again before it answers.
    if (m_lookingUpPartner)
        return;
    m_lookingUpPartner = true;
    ActivityToken token = QVXMainWindowController::wController().holdActivity();
    const GamePlayerPtr partner = m_gamePlayer;
    QPointer<QVXMultiChatViewController> self(this);
    QVChatController::shared().chatroomWithPlayer(
        partner->playerID(), [self, partner, token](const ChatRoomPtr& room, const ErrorPtr&) mutable {
            token.release();
            if (!self)
                return;
            self->m_lookingUpPartner = false;
            if (room) {
                self->showChatroom(room);
                return;
            }
            const QVPlayerLightPtr player = QVPlayerLight::create();
            player->setPlayerID(partner->playerID());
            player->setPseudo(partner->pseudo());
            self->showTemporaryChatroom(player, nullptr);
        });
}

bool QVXMultiChatViewController::eventFilter(QObject* watched, QEvent* event) {
    if (m_tableView && watched == m_tableView->viewport() && event->type() == QEvent::Resize) {
        const int width = static_cast<QResizeEvent*>(event)->size().width();
        if (width != m_laidOutWidth) {
            m_laidOutWidth = width;
            relayoutRows();
        }
    }
    return QVXViewController::eventFilter(watched, event);
}

void QVXMultiChatViewController::windowResized() {
    reloadMessages();
    if (numberOfRows() > 0)
        scrollToBottom();
}

// ---------------------------------------------------------------------------------------------
// The list

void QVXMultiChatViewController::buildLists() {
    if (!m_messages) {
        m_data.reset();
        m_bubbleData.reset();
        return;
    }
    m_data = ChatListBuilder::buildSections(m_messages->values(), ChatListBuilder::kConversationGapSeconds);
    m_bubbleData = ChatListBuilder::buildRows(*m_data);
}

qreal QVXMultiChatViewController::listWidth() const {
    return m_tableView ? m_tableView->viewport()->width() : 0;
}

ChatBubbleSizes QVXMultiChatViewController::sizes() const {
    return ChatBubbleSizes(listWidth(), UIDefs::fontOfSize(16), UIDefs::fontOfSize(12));
}

int QVXMultiChatViewController::numberOfRows() const {
    return m_bubbleData ? int(m_bubbleData->size()) : 0;
}

qreal QVXMultiChatViewController::heightOfRow(int row) {
    if (!m_bubbleData || row < 0 || row >= m_bubbleData->size())
        return 0;
    const ChatRow& element = m_bubbleData->at(row);
    if (const ChatMessagePtr m = ChatListBuilder::message(element);
        m && m->type() != ChatMessage::kTypeSystem && ChatBubbleSizes::isOwn(*m, m_myPlayerID))
        trackScrollViewWidth();
    return sizes().rowHeight(element, m_myPlayerID);
}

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
    const int position = m_tableView->verticalScrollBar()->value();
    m_tableView->setRowCount(0);
    const int rows = numberOfRows();
    m_tableView->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        m_tableView->setRowHeight(r, int(std::ceil(heightOfRow(r))));
        m_tableView->setCellWidget(r, 0, makeRowView(r));
    }
    m_laidOutWidth = m_tableView->viewport()->width();
    static_cast<MessageTable*>(m_tableView)->updateGeometries();
    m_tableView->verticalScrollBar()->setValue(position);
    m_reloading = false;
}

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
            cell->setBubbleWidth(
                int(std::ceil(s.bubbleSize(*m, !ChatBubbleSizes::isOwn(*m, m_myPlayerID)).width())));
    }
    static_cast<MessageTable*>(m_tableView)->updateGeometries();
}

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

QWidget* QVXMultiChatViewController::makeRowView(int row) {
    const ChatRow& element = m_bubbleData->at(row);
    const bool last = row == numberOfRows() - 1;
    if (const ChatSectionPtr section = ChatListBuilder::section(element)) {
        auto* cell = new QVXMultiChatRoomGroupCell;
        cell->messageLabel()->setText(separatorText(*section));
        if (last)
            reloadIfWidthChanged();
        return cell;
    }
    const ChatMessagePtr m = ChatListBuilder::message(element);
    if (!m)
        return new QWidget;
    if (m->read() && m->date())
        noteMessageRead({m->ID(), *m->date()});
    QVXMultiChatRoomCellBase* cell = nullptr;
    if (m->type() == ChatMessage::kTypeSystem) {
        cell = new QVXMultiChatRoomCellMessage;
    } else {
        const bool own = ChatBubbleSizes::isOwn(*m, m_myPlayerID);
        if (own)
            cell = m->mediaID() && m->author()
                       ? static_cast<QVXMultiChatRoomCellBase*>(new QVXMultiChatRoomImageCellRight)
                       : new QVXMultiChatRoomCellRight;
        else
            cell = m->mediaID() ? static_cast<QVXMultiChatRoomCellBase*>(new QVXMultiChatRoomImageCellLeft)
                                : new QVXMultiChatRoomCellLeft;
    }
    cell->setMessage(m);
    cell->setVc(this);
    cell->fillWithMessage(m);
    if (m->type() == ChatMessage::kTypeSystem) {
        fitSystemRow(cell);
        if (last)
            reloadIfWidthChanged();
    } else {
        cell->setBubbleWidth(
            int(std::ceil(sizes().bubbleSize(*m, !ChatBubbleSizes::isOwn(*m, m_myPlayerID)).width())));
    }
    return cell;
}

void QVXMultiChatViewController::fitSystemRow(QVXMultiChatRoomCellBase* cell) const {
    // The notice wraps where its row height was measured, and the row keeps only the bubble's own
    // margins, so the text fits the height the row was given.
    const qreal textWidth = listWidth() - ChatBubbleSizes::kSystemTextInset;
    const QString text = cell->message()->body().value_or(QString()).trimmed();
    const qreal natural = ChatBubbleSizes::measureText(text, cell->messageLabel()->font(), textWidth).width();
    cell->setBubbleWidth(int(std::ceil(std::min(natural, textWidth) + kSystemBubbleInset)));
    if (QLayout* layout = cell->layout()) {
        const QMargins margins = layout->contentsMargins();
        layout->setContentsMargins(margins.left(), 0, margins.right(), 0);
    }
}

void QVXMultiChatViewController::trackScrollViewWidth() {
    const qreal width = listWidth();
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
    static_cast<MessageTable*>(m_tableView)->updateGeometries();
    m_tableView->verticalScrollBar()->setValue(m_tableView->verticalScrollBar()->maximum());
}

bool QVXMultiChatViewController::isScrolledToBottom() const {
    const QScrollBar* bar = m_tableView->verticalScrollBar();
    return bar->value() >= bar->maximum() - 1;
}

void QVXMultiChatViewController::updateSendButton() {
    if (!m_sendBtn)
        return;
    const bool text = !m_textView->toPlainText().trimmed().isEmpty();
    m_sendBtn->setEnabled(text || !m_attachedImage.isNull());
}

ChatMessagePtr QVXMultiChatViewController::messageWithTempID(const std::optional<QString>& tempID) const {
    if (!tempID || !m_messages)
        return nullptr;
    for (const ChatMessagePtr& m : *m_messages)
        if (m->tempID() && *m->tempID() == *tempID)
            return m;
    return nullptr;
}

void QVXMultiChatViewController::markMessageDeleted(const ChatMessagePtr& message) {
    if (!message || !m_messages)
        return;
    const auto it = m_messages->constFind(message->ID());
    if (it == m_messages->constEnd())
        return;
    const ChatMessagePtr& held = *it;
    held->setBody(L(QStringLiteral("deletedMessage")));
    held->setMediaID(std::nullopt);
    held->setQuotedMessage(nullptr);
    held->setMediaWidth(std::nullopt);
    held->setMediaHeight(std::nullopt);
    buildLists();
    reloadMessages();
}

void QVXMultiChatViewController::setQuote(const ChatMessagePtr& message) {
    m_quotedMessage = message;
}

void QVXMultiChatViewController::setAttachment(const QImage& image) {
    m_attachedImage = image;
    updateSendButton();
}

// ---------------------------------------------------------------------------------------------
// Loading

void QVXMultiChatViewController::loadMessages(qint64 offset, bool firstPage) {
    if (m_loading || !m_chatroom)
        return;
    m_loading = true;
    if (offset == 0)
        ActivityOverlay::showActivityIndicator(m_tableView, QVColors::textOnBackground(), true, 1);
    QPointer<QVXMultiChatViewController> self(this);
    QVChatController::shared().loadMessages(m_chatroom, offset, kPageSize, m_categoryID,
                                            [self, offset, firstPage, generation = m_listGeneration](
                                                const std::optional<QList<ChatMessagePtr>>& page, qint64,
                                                qint64 totalSize, const ErrorPtr& error) {
                                                if (!self)
                                                    return;
                                                // The spinner of this request, whatever the answer says of
                                                // its offset.
                                                if (offset != 0) {
                                                    self->m_indicator->stopAnimating();
                                                    self->m_indicator->hide();
                                                } else {
                                                    ActivityOverlay::hideActivityIndicator(self->m_tableView);
                                                }
                                                // An answer for a list no longer shown (another room, or the
                                                // same room shown afresh) is dropped; the room shown gets its
                                                // first page.
                                                if (generation != self->m_listGeneration) {
                                                    self->m_loading = false;
                                                    if (self->m_chatroom && !self->m_messages)
                                                        self->loadMessages(0, true);
                                                    return;
                                                }
                                                self->messagesPageLoaded(page, totalSize, error, firstPage);
                                                self->m_loading = false;
                                            });
}

void QVXMultiChatViewController::messagesPageLoaded(const std::optional<QList<ChatMessagePtr>>& page,
                                                    qint64 totalSize, const ErrorPtr& error, bool firstPage) {
    if (!page) {
        QVXMainWindowController::wController().handleError(error);
        return;
    }
    m_nbTotalMessage = totalSize;
    const auto insert = [this](const QList<ChatMessagePtr>& list) {
        for (const ChatMessagePtr& m : list)
            if (m && !m_messages->contains(m->ID()))
                m_messages->insert(m->ID(), m);
    };
    if (!m_messages) {
        m_messages.emplace();
        insert(*page);
        buildLists();
        reloadMessages();
        if (firstPage) {
            scrollToBottom();
            if (const ChatMessagePtr last = ChatListBuilder::lastMessage(m_data); last && last->date())
                noteMessageRead({last->ID(), *last->date()});
            checkMessageRead();
        }
        return;
    }
    const std::optional<QString> firstID = ChatListBuilder::firstMessageID(m_data);
    insert(*page);
    buildLists();
    reloadMessages();
    scheduleReadCheck();
    if (firstID) {
        const int row = int(ChatListBuilder::rowOfMessageWithID(m_bubbleData, *firstID).value_or(0));
        m_reloading = true;
        m_tableView->scrollTo(m_tableView->model()->index(row, 0), QAbstractItemView::PositionAtTop);
        m_reloading = false;
    }
}

bool QVXMultiChatViewController::hasMoreMessages() const {
    return m_messages && m_nbTotalMessage != -1 && m_messages->size() < m_nbTotalMessage;
}

void QVXMultiChatViewController::loadOlderMessagesIfAtTop() {
    if (m_reloading || m_tableView->verticalScrollBar()->value() != 0)
        return;
    if (!hasMoreMessages() || m_loading)
        return;
    m_indicator->show();
    m_indicator->startAnimating();
    loadMessages(m_messages->size(), false);
}

void QVXMultiChatViewController::askResendMessage(const ChatMessagePtr& message) {
    QPointer<QVXMultiChatViewController> self(this);
    QVXPopupManager::sharedManager().showChoicePopup(
        L(QStringLiteral("Information")), L(QStringLiteral("messageNotSent")), L(QStringLiteral("retry")),
        L(QStringLiteral("Cancel")),
        [self, message] {
            if (self)
                self->resendMessage(message);
        },
        nullptr);
}

void QVXMultiChatViewController::resendMessage(const ChatMessagePtr& message) {
    if (!m_chatroom || !message)
        return;
    const ChatMessagePtr quoted = message->quotedMessage();
    QPointer<QVXMultiChatViewController> self(this);
    QVChatController::shared().sendMessageToChatroom(
        message->body(), message->mediaID(), message->mediaSize(), m_chatroom,
        quoted ? std::optional<QString>(quoted->ID()) : std::nullopt, m_categoryID, message->tempID(),
        [self, message](bool success, const ErrorPtr& error) {
            if (self) {
                const ChatMessagePtr held =
                    message->tempID() ? self->messageWithTempID(message->tempID()) : nullptr;
                if (!success && error)
                    QVXMainWindowController::wController().handleError(error);
                if (held) {
                    held->setDistributionStatus(success);
                    self->buildLists();
                    self->reloadMessages();
                }
            }
            QVXPopupManager::sharedManager().closePopup();
        });
}

// ---------------------------------------------------------------------------------------------
// Read marks

void QVXMultiChatViewController::scheduleReadCheck() {
    stopReadTimer();
    m_readTimer->start(m_readCheckDelay);
}

void QVXMultiChatViewController::stopReadTimer() {
    m_readTimer->stop();
}

bool QVXMultiChatViewController::readCheckPending() const {
    return m_readTimer->isActive();
}

void QVXMultiChatViewController::checkMessageRead() {
    if (!m_tableView)
        return;
    const int height = m_tableView->viewport()->height();
    QList<ChatReadMarks::Row> rows;
    const int first = m_tableView->rowAt(0);
    if (first < 0)
        return;
    for (int r = first; r < m_tableView->rowCount(); ++r) {
        const int top = m_tableView->rowViewportPosition(r);
        if (top >= height)
            break;
        const auto* cell = qobject_cast<const QVXMultiChatRoomCellBase*>(rowView(r));
        rows.append({qreal(top), qreal(m_tableView->rowHeight(r)), cell ? cell->message() : nullptr});
    }
    if (const std::optional<MessageIDAndDate> best = ChatReadMarks::bestUnread(rows, height))
        sendMessageRead(best->ID, best->date);
}

void QVXMultiChatViewController::sendMessageRead(const QString& messageID, const QDateTime& date) {
    if (!m_chatroom)
        return;
    QPointer<QVXMultiChatViewController> self(this);
    const QString roomID = m_chatroom->ID();
    QVChatController::shared().setMessageRead(
        m_chatroom, messageID, date, m_categoryID, [self, roomID, date](bool success, const ErrorPtr&) {
            // A mark for a room no longer shown changes nothing here.
            if (!self || !success || !self->m_chatroom || self->m_chatroom->ID() != roomID)
                return;
            if (!self->m_lastMessageReadDate || *self->m_lastMessageReadDate < date)
                self->m_lastMessageReadDate = date;
            const auto mark = [&date](const ChatMessagePtr& m) {
                if (m && m->date() && *m->date() <= date)
                    m->setRead(true);
            };
            if (self->m_messages)
                for (const ChatMessagePtr& m : *self->m_messages)
                    mark(m);
            if (self->m_data)
                for (const ChatSectionPtr& s : *self->m_data)
                    for (const ChatMessagePtr& m : s->messages())
                        mark(m);
        });
}

void QVXMultiChatViewController::noteMessageRead(const MessageIDAndDate& marker) {
    if (!m_lastMessageRead || !(marker.date < m_lastMessageRead->date))
        m_lastMessageRead = marker;
}

} // namespace qv
