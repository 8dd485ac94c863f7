#include "ui/chat/QVXMultiChatViewController.h"
#include "ui/chat/ChatInputRow.h"

#include "calls/MessageService.h"
#include "chat/ChatBubbleSizes.h"
#include "chat/ChatComposeRules.h"
#include "chat/QVChatController.h"
#include "platform/Clock.h"
#include "platform/Localization.h"
#include "server/HostedImages.h"
#include "session/QVCore.h"
#include "ui/chat/CPTextView.h"
#include "ui/chat/ChatArt.h"
#include "ui/chat/ChatMessageTextField.h"
#include "ui/chat/ChatOptionsPanel.h"
#include "ui/chat/ChatPictureFile.h"
#include "ui/chat/EmojiPalette.h"
#include "ui/chat/QVImageAttachmentCell.h"
#include "ui/chat/QVXMultiChatRoomCellLeft.h"
#include "ui/chat/QVXMultiChatRoomCellMessage.h"
#include "ui/chat/QVXMultiChatRoomCellRight.h"
#include "ui/chat/QVXMultiChatRoomGroupCell.h"
#include "ui/chat/QVXMultiChatRoomImageCellLeft.h"
#include "ui/chat/QVXMultiChatRoomImageCellRight.h"
#include "ui/chat/QVXQuotedMessageBackgroundView.h"
#include "ui/kit/ActivityOverlay.h"
#include "ui/kit/ListTable.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXActivityIndicator.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/ChatConversationSetup.h"
#include "ui/shell/PlaceholderScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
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
    connect(m_optionsButton, &QPushButton::clicked, this, &QVXMultiChatViewController::openChatOptions);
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

    buildInputZone(root);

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
    closeOptions();
    m_optionsLoading = false;
    m_uploading = false;
    m_quotedMessage.reset();
    m_attachedImage = QImage();
    m_ignoreNewLine = false;
    if (m_textView) {
        showTopArea(nullptr);
        m_photoButton->show();
        m_progressIndicator->hide();
        m_textView->clear();
    }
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
    // The text wraps anew at another width.
    if (m_textView && watched == m_textView->viewport() && event->type() == QEvent::Resize &&
        static_cast<QResizeEvent*>(event)->oldSize().width() !=
            static_cast<QResizeEvent*>(event)->size().width())
        adjustInputHeight();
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
    if (m_textView)
        updateSendButtonForText(m_textView->toPlainText());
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
            if (m && !m_messages->contains(m->ID())) {
                // A page may bring the server copy of a message still shown as its local copy.
                if (const std::optional<bool> status = takeCopiesWithTempID(m->tempID()))
                    m->setDistributionStatus(status);
                m_messages->insert(m->ID(), m);
            }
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

qint64 QVXMultiChatViewController::serverMessageCount() const {
    if (!m_messages)
        return 0;
    return std::count_if(m_messages->keyBegin(), m_messages->keyEnd(),
                         [](const QString& ID) { return !ChatComposeRules::isLocalID(ID); });
}

bool QVXMultiChatViewController::hasMoreMessages() const {
    return m_messages && m_nbTotalMessage != -1 && serverMessageCount() < m_nbTotalMessage;
}

void QVXMultiChatViewController::loadOlderMessagesIfAtTop() {
    if (m_reloading || m_tableView->verticalScrollBar()->value() != 0)
        return;
    if (!hasMoreMessages() || m_loading)
        return;
    m_indicator->show();
    m_indicator->startAnimating();
    loadMessages(serverMessageCount(), false);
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
        ChatComposeRules::serverID(quoted), m_categoryID, message->tempID(),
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

// ---------------------------------------------------------------------------------------------
// Composing

namespace {

QPushButton* inputButton(QWidget* parent, const QString& art, const QString& tip) {
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(ChatArt::named(art, QSizeF(24, 24)));
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(32, 32);
    button->setToolTip(tip);
    return button;
}

QLabel* quoteLabel(QWidget* parent, int size) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(UIDefs::fontOfSize(size));
    return label;
}

} // namespace

void QVXMultiChatViewController::buildInputZone(QBoxLayout* root) {
    m_inputZone = new QWidget(this);
    m_inputZone->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(m_inputZone, QPalette::Window, QVColors::lightBackground2());
    auto* input = new ChatInputRow(m_inputZone, 160);
    input->setContentsMargins(10, 5, 10, 10);
    input->setSpacing(6);
    m_photoButton =
        inputButton(m_inputZone, QStringLiteral("icon-chat-photo"), L(QStringLiteral("chatAttachPicture")));
    connect(m_photoButton, &QPushButton::clicked, this, &QVXMultiChatViewController::onPhoto);
    input->addWidget(m_photoButton);
    m_emojiBtn = inputButton(m_inputZone, QStringLiteral("icon-chat-emoji"), L(QStringLiteral("chatEmoji")));
    connect(m_emojiBtn, &QPushButton::clicked, this, &QVXMultiChatViewController::onEmoji);
    input->addWidget(m_emojiBtn);

    auto* column = new QVBoxLayout;
    column->setSpacing(5);
    column->setContentsMargins(0, 0, 0, 0);
    m_attachmentArea = new QWidget(m_inputZone);
    m_attachmentArea->setFixedHeight(QVImageAttachmentCell::kItemSize.height());
    m_attachmentItem = new QVImageAttachmentCell(m_attachmentArea);
    m_attachmentItem->setParentHost(this);
    m_attachmentArea->hide();
    column->addWidget(m_attachmentArea);

    m_quoteBlock = new QVXQuotedMessageBackgroundView(m_inputZone);
    auto* quote = new QHBoxLayout(m_quoteBlock);
    quote->setContentsMargins(int(QVXQuotedMessageBackgroundView::kBarWidth) + 6, 5, 4, 5);
    quote->setSpacing(6);
    auto* quoteText = new QVBoxLayout;
    quoteText->setSpacing(2);
    m_quotedPseudo = quoteLabel(m_quoteBlock, 12);
    m_quotedLabel = quoteLabel(m_quoteBlock, 14);
    quoteText->addWidget(m_quotedPseudo);
    quoteText->addWidget(m_quotedLabel);
    quote->addLayout(quoteText, 1);
    auto* removeQuote = new QPushButton(m_quoteBlock);
    removeQuote->setFlat(true);
    removeQuote->setFocusPolicy(Qt::NoFocus);
    removeQuote->setCursor(Qt::PointingHandCursor);
    removeQuote->setIcon(ChatArt::named(QStringLiteral("cross-grey"), QSizeF(14, 14)));
    removeQuote->setFixedSize(20, 20);
    connect(removeQuote, &QPushButton::clicked, this, &QVXMultiChatViewController::onRemoveQuote);
    quote->addWidget(removeQuote, 0, Qt::AlignTop);
    m_quoteBlock->hide();
    column->addWidget(m_quoteBlock, 0, Qt::AlignLeft);

    auto* textBox = new QFrame(m_inputZone);
    textBox->setObjectName(QStringLiteral("chatInputBox"));
    textBox->setStyleSheet(
        QStringLiteral("#chatInputBox { background: white; border: 1px solid %1; border-radius: 8px; }")
            .arg(QVColors::outlineGrey().name()));
    auto* textRow = new QHBoxLayout(textBox);
    textRow->setContentsMargins(8, 5, 2, 5);
    textRow->setSpacing(2);
    m_textView = new CPTextView(textBox);
    m_textView->setFont(UIDefs::fontOfSize(14));
    m_textView->setFrameShape(QFrame::NoFrame);
    m_textView->document()->setDocumentMargin(0);
    m_textView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textView->setPlaceholderText(L(QStringLiteral("chatWriteMessage")));
    ViewUtils::setPaletteColor(m_textView, QPalette::Text, QVColors::textOnBackground());
    ViewUtils::setPaletteColor(m_textView, QPalette::Base, Qt::white);
    m_textView->setChangeFilter([this](int position, int removed, const QString& inserted) {
        return textShouldChange(position, removed, inserted);
    });
    connect(m_textView, &QPlainTextEdit::textChanged, this, &QVXMultiChatViewController::textDidChange);
    m_textView->viewport()->installEventFilter(this);
    textRow->addWidget(m_textView, 1, Qt::AlignBottom);
    m_newLineBtn =
        inputButton(textBox, QStringLiteral("icon-chat-newline"), L(QStringLiteral("chatNewLine")));
    m_newLineBtn->setFixedSize(24, 24);
    m_newLineBtn->setIconSize(QSize(18, 18));
    connect(m_newLineBtn, &QPushButton::clicked, this, &QVXMultiChatViewController::onNewline);
    textRow->addWidget(m_newLineBtn, 0, Qt::AlignBottom);
    column->addWidget(textBox);

    m_progressIndicator = new QProgressBar(m_inputZone);
    m_progressIndicator->setRange(0, 100);
    m_progressIndicator->setTextVisible(false);
    m_progressIndicator->setFixedHeight(4);
    m_progressIndicator->hide();
    column->addWidget(m_progressIndicator);
    input->addText(column);

    m_sendBtn = new QVXRoundedButton(m_inputZone);
    m_sendBtn->setColor(QVColors::green());
    m_sendBtn->setTitleColor(Qt::white);
    m_sendBtn->setTitle(L(QStringLiteral("Send")));
    m_sendBtn->setFont(UIDefs::buttonFontMedium());
    m_sendBtn->setCommon(true);
    m_sendBtn->setFixedSize(m_sendBtn->sizeHint().expandedTo(QSize(110, 36)));
    m_sendBtn->setClickHandler([this](QVXRoundedButton*) { sendMessage(); });
    input->addWidget(m_sendBtn);
    root->addWidget(m_inputZone);
    adjustInputHeight();
}

bool QVXMultiChatViewController::textShouldChange(int position, int removed, const QString& inserted) {
    const ChatComposeRules::Change change = ChatComposeRules::decideChange(
        m_textView->toPlainText(), position, removed, inserted, m_ignoreNewLine);
    switch (change.outcome) {
    case ChatComposeRules::Change::Outcome::allow:
        return true;
    case ChatComposeRules::Change::Outcome::refuseAndSend:
        sendMessage();
        return false;
    case ChatComposeRules::Change::Outcome::refuse:
        break;
    }
    if (change.replacement) {
        m_textView->setPlainText(*change.replacement);
        m_textView->moveCursor(QTextCursor::End);
    }
    adjustInputHeight();
    updateSendButton();
    return false;
}

void QVXMultiChatViewController::textDidChange() {
    // Input methods bypass the filter; the limit holds for them too.
    const QString text = m_textView->toPlainText();
    if (text.size() > ChatComposeRules::kMaxLength) {
        m_textView->setPlainText(ChatComposeRules::cutToMax(text));
        m_textView->moveCursor(QTextCursor::End);
        return;
    }
    adjustInputHeight();
    updateSendButton();
    QVCore::sharedCore().popActivity();
}

void QVXMultiChatViewController::adjustInputHeight() {
    if (!m_textView)
        return;
    const ChatComposeRules::InputHeight h = ChatComposeRules::inputHeight(
        m_textView->document()->isEmpty(), m_textView->contentHeight(), m_inputHeightMax);
    m_textView->setVerticalScrollBarPolicy(h.scroller ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_textView->setFixedHeight(int(std::ceil(h.height)));
}

void QVXMultiChatViewController::updateSendButtonForText(const QString& text) {
    if (m_sendBtn)
        m_sendBtn->setEnabled(!m_uploading && ChatComposeRules::sendEnabled(text, !m_attachedImage.isNull()));
}

void QVXMultiChatViewController::onNewline() {
    m_ignoreNewLine = true;
    m_textView->proposeInsertion(QStringLiteral("\n"));
    updateSendButtonForText(m_textView->toPlainText());
    m_textView->setFocus();
}

void QVXMultiChatViewController::onEmoji() {
    m_textView->setFocus();
    auto* palette = new EmojiPalette(this);
    QPointer<CPTextView> input(m_textView);
    connect(palette, &EmojiPalette::chosen, this, [input](const QString& character) {
        if (input) {
            input->setFocus();
            input->proposeInsertion(character);
        }
    });
    palette->popUpOver(m_emojiBtn);
}

void QVXMultiChatViewController::onPhoto() {
    QPointer<QVXMultiChatViewController> self(this);
    const QImage image = ChatPictureFile::choose(this);
    if (self && !image.isNull())
        setAttachment(image);
}

void QVXMultiChatViewController::sendMessage() {
    // One upload at a time: the picture would otherwise go twice.
    if (m_uploading || !m_textView)
        return;
    QVCore::sharedCore().popActivity();
    const QString typed = m_textView->toPlainText();
    const QString text = typed.trimmed();
    if (text.isEmpty() && m_attachedImage.isNull() && !m_quotedMessage)
        return;
    const ChatMessagePtr quote = m_quotedMessage;
    if (m_attachedImage.isNull()) {
        sendComposedMessage(std::nullopt, std::nullopt, std::nullopt, std::nullopt, text, typed, quote);
        return;
    }
    if (!m_chatroom && !m_player)
        return;
    const QImage picture = m_attachedImage;
    m_uploading = true;
    m_progressIndicator->setValue(0);
    m_progressIndicator->show();
    updateSendButton();
    QPointer<QVXMultiChatViewController> self(this);
    const quint64 generation = m_listGeneration;
    QVChatController::shared().uploadImage(
        picture,
        [self, generation](qint64 completed, qint64 total) {
            if (self && generation == self->m_listGeneration && total > 0)
                self->m_progressIndicator->setValue(int(completed * 100 / total));
        },
        [self, generation, picture, text, typed, quote](const std::optional<QString>& mediaID,
                                                        const ErrorPtr& error) {
            // Another conversation shown meanwhile: its input is not this one's.
            if (!self || generation != self->m_listGeneration)
                return;
            self->m_uploading = false;
            self->m_progressIndicator->hide();
            self->updateSendButton();
            if (!mediaID) {
                QVXMainWindowController::wController().handleError(error);
                return;
            }
            self->sendComposedMessage(mediaID, HostedImages::sizeString(QSizeF(picture.size())),
                                      qreal(picture.width()), qreal(picture.height()), text, typed, quote);
        });
}

void QVXMultiChatViewController::sendComposedMessage(const std::optional<QString>& mediaID,
                                                     const std::optional<QString>& mediaSize,
                                                     std::optional<qreal> width, std::optional<qreal> height,
                                                     const QString& text, const QString& sentText,
                                                     const ChatMessagePtr& quote) {
    const ChatRoomPtr room = m_chatroom;
    const QVPlayerLightPtr player = room ? nullptr : m_player;
    if (!room && !player)
        return;
    ChatComposeRules::Draft draft;
    if (const auto info = QVCore::sharedCore().playerInfo())
        draft.author = QVPlayerLight::playerWitPlayerInfo(*info);
    draft.body = text;
    draft.tempID = MessageService::makeTempID();
    draft.mediaID = mediaID;
    draft.width = width;
    draft.height = height;
    if (room)
        draft.chatroomID = room->ID();
    draft.quote = quote;
    draft.date = Clock::now().addMSecs(qint64(std::llround(Clock::serverTimeOffset() * 1000)));
    const ChatMessagePtr copy = ChatComposeRules::localCopy(draft);
    if (!m_messages)
        m_messages.emplace();
    if (!m_messages->contains(copy->ID()))
        m_messages->insert(copy->ID(), copy);
    buildLists();
    reloadMessages();
    scrollToBottom();

    // Only what this message took leaves the input; text typed during an upload stays.
    QString rest = m_textView->toPlainText();
    if (const qsizetype at = rest.indexOf(sentText); at >= 0)
        rest.remove(at, sentText.size());
    if (rest != m_textView->toPlainText())
        m_textView->setPlainText(rest);
    adjustInputHeight();
    if (mediaID)
        setAttachment(QImage());
    if (quote && m_quotedMessage == quote)
        setQuote(nullptr);
    updateSendButtonForText(rest);

    const QString tempID = draft.tempID;
    QPointer<QVXMultiChatViewController> self(this);
    const quint64 generation = m_listGeneration;
    if (room) {
        QVChatController::shared().sendMessageToChatroom(
            text, mediaID, mediaSize, room, ChatComposeRules::serverID(quote), m_categoryID, tempID,
            [self, tempID](bool success, const ErrorPtr& error) {
                if (!self)
                    return;
                if (!success && error)
                    QVXMainWindowController::wController().handleError(error);
                self->sendDone(tempID, success);
            });
        return;
    }
    QVChatController::shared().sendMessageToPlayer(
        text, mediaID, mediaSize, player->playerID(), m_temporaryChatroom, tempID,
        [self, tempID, generation](const ChatRoomPtr& made, const ErrorPtr& error) {
            if (!self)
                return;
            if (!made) {
                if (error)
                    QVXMainWindowController::wController().handleError(error);
                self->sendDone(tempID, false);
                return;
            }
            // The room is this conversation's only while it is still shown.
            if (generation == self->m_listGeneration &&
                (!self->m_chatroom || self->m_chatroom->ID() == made->ID())) {
                self->m_chatroom = made;
                self->m_temporaryChatroom.reset();
                self->m_player.reset();
                if (self->m_appeared)
                    QVChatController::shared().setFocusedChatroomID(made->ID());
                self->updateTitle();
            }
            self->sendDone(tempID, true);
        });
}

void QVXMultiChatViewController::sendDone(const std::optional<QString>& tempID, std::optional<bool> status) {
    const ChatMessagePtr held = messageWithTempID(tempID);
    if (!held)
        return;
    held->setDistributionStatus(status);
    buildLists();
    reloadMessages();
}

void QVXMultiChatViewController::scrollToBottomSoon() {
    QTimer::singleShot(m_attachmentScrollDelay, this, &QVXMultiChatViewController::scrollToBottom);
}

void QVXMultiChatViewController::showTopArea(QWidget* shown) {
    m_attachmentArea->setVisible(shown == m_attachmentArea);
    m_quoteBlock->setVisible(shown == m_quoteBlock);
}

void QVXMultiChatViewController::setAttachment(const QImage& image) {
    if (!m_textView)
        return;
    m_quotedMessage.reset();
    m_attachedImage = image;
    if (!image.isNull())
        m_attachmentItem->setImage(image);
    showTopArea(image.isNull() ? nullptr : m_attachmentArea);
    m_photoButton->setVisible(image.isNull());
    scrollToBottomSoon();
    updateSendButton();
}

void QVXMultiChatViewController::setQuote(const ChatMessagePtr& message) {
    if (!m_textView)
        return;
    m_attachedImage = QImage();
    m_photoButton->show();
    m_quotedMessage = message;
    showTopArea(message ? m_quoteBlock : nullptr);
    updateSendButton();
    if (!message)
        return;
    const QVChatController& chat = QVChatController::shared();
    const QVPlayerLightPtr& author = message->author();
    const ChatComposeRules::QuotedAuthor who = !author ? ChatComposeRules::QuotedAuthor::none
                                               : chat.isSignedInPlayer(author->playerID())
                                                   ? ChatComposeRules::QuotedAuthor::signedIn
                                                   : ChatComposeRules::QuotedAuthor::other;
    const ChatComposeRules::QuoteStyle style = ChatComposeRules::quoteStyle(who, chat.playerID() != -1);
    const QColor textColor = style.whiteText ? QColor(Qt::white) : QVColors::textOnBackground();
    m_quoteBlock->setColor(style.fill);
    m_quoteBlock->setCorners(style.corners);
    m_quotedPseudo->setText(author ? author->pseudo().value_or(QString()) : QString());
    m_quotedPseudo->setFixedHeight(int(style.nameHeight));
    m_quotedPseudo->setVisible(style.nameHeight > 0);
    ViewUtils::setPaletteColor(m_quotedPseudo, QPalette::WindowText, textColor);
    ViewUtils::setPaletteColor(m_quotedLabel, QPalette::WindowText, textColor);
    // One line of the quoted text, cut to the block.
    const QString body = message->body().value_or(QString()).simplified();
    const int room = kQuoteMaxWidth - kQuoteChrome;
    m_quotedLabel->setText(m_quotedLabel->fontMetrics().elidedText(body, Qt::ElideRight, room));
    const int textWidth = std::max(m_quotedLabel->fontMetrics().horizontalAdvance(m_quotedLabel->text()),
                                   m_quotedPseudo->fontMetrics().horizontalAdvance(m_quotedPseudo->text()));
    m_quoteBlock->setFixedWidth(std::clamp(textWidth + kQuoteChrome, 160, kQuoteMaxWidth));
    m_quoteBlock->update();
    scrollToBottomSoon();
}

// ---------------------------------------------------------------------------------------------
// Chat controller reports

std::optional<bool> QVXMultiChatViewController::takeCopiesWithTempID(const std::optional<QString>& tempID) {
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
    const bool hadLastShown = ChatListBuilder::lastMessage(m_data) != nullptr;
    if (!m_messages)
        m_messages.emplace();
    const bool wasAtBottom = isScrolledToBottom();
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
    static_cast<MessageTable*>(m_tableView)->updateGeometries();
    const qreal content = m_tableView->verticalHeader()->length();
    const qreal view = m_tableView->viewport()->height();
    ChatComposeRules::ListPosition position;
    position.hadLastShown = hadLastShown;
    position.visibleTop = m_tableView->verticalScrollBar()->value();
    position.endThreshold = content - view - m_tableView->rowHeight(rows - 1);
    position.shorterThanView = content <= view;
    position.wasAtBottom = wasAtBottom;
    if (ChatComposeRules::followsNewMessage(position, own))
        scrollToBottom();
}

void QVXMultiChatViewController::chatroomUpdatedForPlayer(const ChatRoomPtr& chatroom, qint64 playerID) {
    if (!m_player || m_player->playerID() != playerID)
        return;
    m_chatroom = chatroom;
    updateTitle();
}

// ---------------------------------------------------------------------------------------------
// Options

void QVXMultiChatViewController::openChatOptions() {
    if (m_optionsVC || m_optionsLoading || !m_chatroom)
        return;
    if (m_chatroom->type() == ChatRoom::ChatRoomType::single) {
        presentChatOptions(m_chatroom);
        return;
    }
    m_optionsLoading = true;
    QPointer<QVXMultiChatViewController> self(this);
    const quint64 generation = m_listGeneration;
    QVChatController::shared().getChatroomWithChatroomID(
        m_chatroom->ID(), true, [self, generation](const ChatRoomPtr& room, const ErrorPtr& error) {
            if (!self || generation != self->m_listGeneration)
                return;
            self->m_optionsLoading = false;
            if (room)
                self->presentChatOptions(room);
            else
                QVXMainWindowController::wController().handleError(error);
        });
}

void QVXMultiChatViewController::presentChatOptions(const ChatRoomPtr& room) {
    QVXViewController* options = ScreenFactory::create(ChatOptionsPanel::kScreenClass);
    if (!options)
        return;
    QPointer<QVXMultiChatViewController> self(this);
    const auto close = [self] {
        if (self)
            self->closeOptions();
    };
    if (auto* panel = dynamic_cast<ChatOptionsPanel*>(options)) {
        panel->setChatroom(room);
        panel->setIsChatCreation(false);
        panel->setCloseHandler(close);
    } else if (auto* placeholder = qobject_cast<PlaceholderScreen*>(options)) {
        placeholder->loadViewIfNeeded();
        placeholder->backButton()->setClickHandler([close](QVXRoundedButton*) { close(); });
    }
    m_optionsVC = options;
    options->setParent(this);
    options->setGeometry(rect());
    options->show();
    options->raise();
    options->viewWillAppear();
    options->viewDidAppear();
}

void QVXMultiChatViewController::closeOptions() {
    if (!m_optionsVC)
        return;
    QVXViewController* options = m_optionsVC;
    m_optionsVC = nullptr;
    options->viewWillDisappear();
    options->hide();
    options->deleteLater();
}

void QVXMultiChatViewController::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    if (m_optionsVC)
        m_optionsVC->setGeometry(rect());
}

} // namespace qv
