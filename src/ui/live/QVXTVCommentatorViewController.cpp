/*
 * Shows one commentary room at a time in a content area under a language button. The server's
 * languages and the table's rooms are turned into two lists, one of existing rooms and one of
 * languages that can be added, and a choice in either ends in building a fresh chat container.
 * Combo box rows are matched to those lists by index, so both are rebuilt together. One repeating
 * timer watches the room load and switches the host's buttons; the other waits for the first list
 * to close before the second opens. Both timers and the notification observers are stopped when
 * the panel disappears.
 */
#include "ui/live/QVXTVCommentatorViewController.h"

#include "calls/MessageService.h"
#include "live/LiveBarRules.h"
#include "live/LiveViewerCore.h"
#include "model/LocaleText.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "records/ChatRoom.h"
#include "session/QVCore.h"
#include "ui/kit/ComboBoxExtensions.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/live/LiveLanguageComboBox.h"
#include "ui/live/LivePanelHost.h"
#include "ui/shell/QVXChatRoomContainerViewController.h"
#include "ui/shell/QVXChatRoomViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

namespace {

// Appended to each button title by setButtonTitle, so callers there pass the bare text.
const QString kTriangle = QStringLiteral(" \u25BC");
constexpr qint64 kLiveCategory = 16;

// Lays out the room shown, filling the panel's content view. A list at its newest line stays
// there as the panel gets shorter, when another panel opens below the comments.
class NewestLineLayout : public QVBoxLayout {
public:
    using QVBoxLayout::QVBoxLayout;
    // The rooms standing at their newest line must be collected before the base class resizes
    // them, since afterwards isAtBottom would judge the new height. For example, a list that
    // shrinks from 400 to 250 pixels while showing its last row would otherwise have that row
    // pushed below the edge. Rooms that are hidden, empty or scrolled up to older comments are
    // left where they are.
    void setGeometry(const QRect& rect) override {
        QList<QVXChatRoomViewController*> atNewest;
        for (int i = 0; i < count(); ++i)
            if (auto* container = qobject_cast<QVXChatRoomContainerViewController*>(itemAt(i)->widget()))
                if (QVXChatRoomViewController* room = container->chatroomVC();
                    room && room->isVisible() && room->numberOfRows() > 0 && room->isAtBottom())
                    atNewest << room;
        QVBoxLayout::setGeometry(rect);
        for (QVXChatRoomViewController* room : std::as_const(atNewest))
            room->scrollToLastRow();
    }
};

// Also empties the box, so rows come only from updateLangComboBox.
void styleComboBox(QComboBox* combo) {
    combo->setFont(UIDefs::fontOfSize(16));
    ViewUtils::setPaletteColor(combo, QPalette::Text, QVColors::textOnBackground());
    ViewUtils::setPaletteColor(combo, QPalette::ButtonText, QVColors::textOnBackground());
    combo->clear();
}

} // namespace

QVXTVCommentatorViewController::QVXTVCommentatorViewController(LivePanelHost* host, QWidget* parent)
    : QVXTVViewController(parent)
    , m_host(host)
    , m_localeID(LocaleText::icuLocaleID()) {
    // Both timers repeat until stopped, so each slot acts as a poll and has to stop its own timer
    // once its condition is met. They are created here and not in initView, because they can be
    // configured or stopped before the view is loaded.
    m_comboBoxTimer = new QTimer(this);
    m_comboBoxTimer->setInterval(kComboBoxInterval);
    connect(m_comboBoxTimer, &QTimer::timeout, this, &QVXTVCommentatorViewController::openAddLangComboBox);
    m_loadingTimer = new QTimer(this);
    m_loadingTimer->setInterval(kLoadingInterval);
    connect(m_loadingTimer, &QTimer::timeout, this, &QVXTVCommentatorViewController::updateLoadingTimer);
}

QVXTVCommentatorViewController::~QVXTVCommentatorViewController() {
    // The observer callbacks capture this, so they must be gone before the object is.
    NotificationCenter::defaultCenter().removeObserver(this);
    stopComboBoxTimer();
    stopLoadingTimer();
}

void QVXTVCommentatorViewController::setTimerIntervals(std::chrono::milliseconds loading,
                                                       std::chrono::milliseconds comboBox) {
    // A timer that is already running starts over with the new interval.
    m_loadingTimer->setInterval(loading);
    m_comboBoxTimer->setInterval(comboBox);
}

// ---------------------------------------------------------------------------------------------
// Views

void QVXTVCommentatorViewController::initView() {
    // The header holds the button and the two combo boxes, and the content view below takes all
    // remaining height through its stretch of 1. The button is the only one of the three that the
    // row layout manages; placeComboBoxes positions the boxes by hand.
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, Qt::white);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(12, 6, 12, 6);
    // The lists open from under the button, which covers them.
    m_langComboBox = new LiveLanguageComboBox(header);
    m_addLangComboBox = new LiveLanguageComboBox(header);
    for (LiveLanguageComboBox* combo : {m_langComboBox, m_addLangComboBox}) {
        styleComboBox(combo);
        combo->setFocusPolicy(Qt::NoFocus);
        // Only its list shows; the list is a window of its own, out of the effect's reach.
        auto* invisible = new QGraphicsOpacityEffect(combo);
        invisible->setOpacity(0);
        combo->setGraphicsEffect(invisible);
        // Both boxes share this handler, which puts the button title right whichever list closes.
        combo->setWillDismiss([this] { comboBoxWillDismiss(); });
    }
    m_langComboBox->setObjectName(QStringLiteral("langComboBox"));
    m_addLangComboBox->setObjectName(QStringLiteral("addLangComboBox"));
    // activated fires on a user's choice, even of the row already selected, and not when code
    // refills the box. Refreshing the lists therefore never opens a room by itself.
    connect(m_langComboBox, &QComboBox::activated, this, &QVXTVCommentatorViewController::onLangComboBox);
    connect(m_addLangComboBox, &QComboBox::activated, this,
            &QVXTVCommentatorViewController::onAddLangComboBox);
    m_langBtn = new QPushButton(header);
    m_langBtn->setObjectName(QStringLiteral("langBtn"));
    m_langBtn->setFlat(true);
    m_langBtn->setCursor(Qt::PointingHandCursor);
    m_langBtn->setFont(UIDefs::boldFontOfSize(16));
    m_langBtn->setStyleSheet(
        QStringLiteral("QPushButton { text-align: left; border: none; padding: 4px 0; }"));
    ViewUtils::setPaletteColor(m_langBtn, QPalette::ButtonText, QVColors::textOnBackground());
    m_langBtn->setText(L(QStringLiteral("chooseLanguage")) + kTriangle);
    // Installed after both boxes exist, because the filter leads to placeComboBoxes, which uses
    // them.
    m_langBtn->installEventFilter(this);
    connect(m_langBtn, &QPushButton::clicked, this, &QVXTVCommentatorViewController::onLngBtn);
    row->addWidget(m_langBtn);
    row->addStretch(1);
    // The boxes overlap the button, so it has to stay on top to receive the clicks.
    m_langBtn->raise();
    root->addWidget(header);

    m_separator = new QWidget(this);
    m_separator->setFixedHeight(1);
    m_separator->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(m_separator, QPalette::Window, QVColors::outlineGrey());
    root->addWidget(m_separator);

    m_contentView = new QWidget(this);
    m_contentView->setObjectName(QStringLiteral("contentView"));
    auto* content = new NewestLineLayout(m_contentView);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    root->addWidget(m_contentView, 1);

    if (m_host)
        m_host->setChatRoomContainer(nullptr);
}

bool QVXTVCommentatorViewController::eventFilter(QObject* watched, QEvent* event) {
    // The button gets a new size when its title changes and may move with the header; the boxes
    // follow so that their lists open at the right place. The event itself is passed on, not
    // consumed.
    if (watched == m_langBtn && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeComboBoxes();
    return QVXViewController::eventFilter(watched, event);
}

void QVXTVCommentatorViewController::placeComboBoxes() {
    // The button and the boxes share the header as parent, so the button's geometry can be used
    // unchanged. The width has a floor of 220: a button 140 wide gives boxes of 220, one 260 wide
    // gives 260.
    const QRect at = m_langBtn->geometry();
    for (LiveLanguageComboBox* combo : {m_langComboBox, m_addLangComboBox})
        combo->setGeometry(at.x(), at.y(), std::max(at.width(), 220), at.height());
    m_langBtn->raise();
}

// ---------------------------------------------------------------------------------------------
// Appearance

void QVXTVCommentatorViewController::viewWillAppear() {
    loadViewIfNeeded();
    auto& center = NotificationCenter::defaultCenter();
    // Dropping earlier registrations first keeps a second appearance without a disappearance
    // between from running each callback twice.
    center.removeObserver(this);
    // A changed table only refreshes the lists and leaves the shown room alone, while a reload
    // also picks the room again from the user's language.
    center.addObserver(kNotifQVTVTableChanged, this, [this](const Notification&) { updateDatas(); });
    center.addObserver(kNotifQVTVReload, this, [this](const Notification&) { onReload(); });
    onReload();
}

void QVXTVCommentatorViewController::viewWillDisappear() {
    NotificationCenter::defaultCenter().removeObserver(this);
    stopComboBoxTimer();
    stopLoadingTimer();
    // Only the pointer is dropped here. The container stays a child of the content view until
    // clearChatroom or showChatroom removes it.
    m_currentChatVC = nullptr;
}

bool QVXTVCommentatorViewController::loadingTimerActive() const {
    return m_loadingTimer->isActive();
}

bool QVXTVCommentatorViewController::comboBoxTimerActive() const {
    return m_comboBoxTimer->isActive();
}

void QVXTVCommentatorViewController::stopComboBoxTimer() {
    m_comboBoxTimer->stop();
}

void QVXTVCommentatorViewController::stopLoadingTimer() {
    m_loadingTimer->stop();
}

// ---------------------------------------------------------------------------------------------
// Data

void QVXTVCommentatorViewController::updateDatas() {
    // Without a core the previous lists are kept. With a core but no table, the room list becomes
    // empty while the server's languages are still taken.
    LiveViewerCore* core = m_host ? m_host->core() : nullptr;
    if (!core)
        return;
    m_langFromServer = core->languages();
    m_chatrooms = core->table() ? core->table()->chatrooms() : QList<QVTVChatPtr>();
    updateLangComboBox();
}

void QVXTVCommentatorViewController::onReload() {
    loadViewIfNeeded();
    // The lists have to be fresh before the lookup, as the room is searched in m_chatrooms.
    updateDatas();
    if (const QVTVChatPtr room =
            LiveLanguages::roomForLanguage(m_chatrooms, LiveLanguages::languageCode(m_localeID))) {
        showChatroom(room);
        return;
    }
    clearChatroom();
    // clearChatroom has stopped the loading timer, which would otherwise be the one to enable the
    // buttons again.
    if (m_host)
        m_host->setButtonsEnabled(true);
}

void QVXTVCommentatorViewController::clearChatroom() {
    loadViewIfNeeded();
    // Every container goes, also one left from before the panel was last hidden.
    for (QVXChatRoomContainerViewController* old :
         m_contentView->findChildren<QVXChatRoomContainerViewController*>(Qt::FindDirectChildrenOnly)) {
        // Deletion waits for the event loop, so the old container is hidden at once to keep it
        // from showing until then.
        old->hide();
        old->deleteLater();
    }
    m_currentChatVC = nullptr;
    stopLoadingTimer();
    if (m_host)
        m_host->setChatRoomContainer(nullptr);
    // Reset before the button is updated, so that the title falls back to the prompt to choose a
    // language.
    m_langCurrent.reset();
    updateLangButton();
}

std::optional<QString> QVXTVCommentatorViewController::languageName(const QString& code) const {
    return LiveLanguages::languageName(code, m_localeID);
}

void QVXTVCommentatorViewController::updateLangComboBox() {
    loadViewIfNeeded();
    // Row i of each box stands for entry i of the matching list in m_lists, and the choice
    // handlers rely on that. Without a host or core the user counts as unable to comment.
    m_lists = LiveLanguages::build(m_chatrooms, m_langFromServer,
                                   m_host && m_host->core() && m_host->core()->canComment(),
                                   [this](const QString& code) { return languageName(code); });
    m_langComboBox->clear();
    for (const LiveLanguages::RoomItem& item : std::as_const(m_lists.rooms))
        m_langComboBox->addItem(item.title);
    m_addLangComboBox->clear();
    for (const LiveLanguages::AddItem& item : std::as_const(m_lists.additions))
        m_addLangComboBox->addItem(item.title);
    // The entry for adding a language goes after all the rooms, as onLangComboBox recognises it by
    // being last. With three rooms in rows 0 to 2 it is row 3.
    if (m_lists.addItem) {
        m_langComboBox->addItem(L(QStringLiteral("addLanguage")));
        const int last = m_langComboBox->count() - 1;
        const QFont italic = UIDefs::italicFontOfSize(float(m_langComboBox->font().pixelSize()));
        m_langComboBox->setItemData(last, italic, Qt::FontRole);
        m_langComboBox->setItemData(last, int(Qt::AlignCenter), Qt::TextAlignmentRole);
        m_langComboBox->setItemData(last, QVColors::textOnBackground(), Qt::ForegroundRole);
    }
    m_langBtn->setEnabled(m_lists.buttonEnabled());
}

void QVXTVCommentatorViewController::setButtonTitle(const QString& title) {
    m_langBtn->setText(title + kTriangle);
}

void QVXTVCommentatorViewController::updateLangButton() {
    // A language code that has no name leaves the current title in place.
    if (m_langCurrent) {
        if (const std::optional<QString> name = languageName(*m_langCurrent))
            setButtonTitle(LiveLanguages::capitalized(*name));
        return;
    }
    setButtonTitle(L(QStringLiteral("chooseLanguage")));
}

// ---------------------------------------------------------------------------------------------
// The room shown

void QVXTVCommentatorViewController::showChatroom(const QVTVChatPtr& chat) {
    // Replaces whatever the content view holds with a new container for this room. A chat lacking
    // an id or a language, or a missing core, leaves the present room untouched. Past this check
    // m_host is known to be set, which is why it is used below without a test.
    LiveViewerCore* core = m_host ? m_host->core() : nullptr;
    if (!chat || !chat->chatroomID() || !chat->lng() || !core)
        return;
    loadViewIfNeeded();
    auto room = std::make_shared<ChatRoom>();
    room->setID(*chat->chatroomID());
    room->setNbUnreadMessages(0);
    ChatRoomsSetup setup;
    setup.hideTitle = true;
    setup.hideSubTitle = true;
    setup.inputEnabled = core->canComment();
    setup.chatInputHeightMax = kChatInputHeightMax;
    setup.noResultStr = L(QStringLiteral("noCommentsAvailable"));
    setup.chatRooms = {room};
    setup.categoryID = kLiveCategory;
    setup.chatroomInterval = core->chatroomInterval();

    // Set before the room has loaded, so the title and the check in onLangComboBox already refer
    // to the new room.
    m_langCurrent = chat->lng();
    updateLangButton();

    // Removes every direct child widget, including a container that m_currentChatVC no longer
    // points to.
    for (QWidget* old : m_contentView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        old->hide();
        old->deleteLater();
    }
    auto* container = new QVXChatRoomContainerViewController(setup, m_contentView);
    container->loadViewIfNeeded();
    container->updateChatroomInterval(core->chatroomInterval());
    m_contentView->layout()->addWidget(container);
    m_currentChatVC = container;
    container->show();
    // The host learns of the container before its loading begins.
    m_host->setChatRoomContainer(container);
    container->reloadChatroomVC();
    // Starting a running timer restarts it, so switching rooms quickly leaves a single poll, which
    // follows the latest container.
    m_loadingTimer->start();
}

void QVXTVCommentatorViewController::updateLoadingTimer() {
    // Polls the load state every kLoadingInterval. If a room finishes after 1200 ms, the ticks at
    // 500 and 1000 disable the host's buttons and the tick at 1500 enables them and stops the
    // timer. The pointer is empty once the container is deleted or the panel hidden, and polling
    // then ends.
    if (!m_currentChatVC) {
        stopLoadingTimer();
        return;
    }
    QVXChatRoomViewController* room = m_currentChatVC->chatroomVC();
    // A container that has no room controller yet counts as still loading.
    if (room && !room->loading()) {
        stopLoadingTimer();
        if (m_host)
            m_host->setButtonsEnabled(true);
        return;
    }
    if (m_host)
        m_host->setButtonsEnabled(false);
}

// ---------------------------------------------------------------------------------------------
// Choosing

void QVXTVCommentatorViewController::onLngBtn() {
    // An empty list is not opened.
    if (m_langComboBox->count() > 0)
        ComboBoxExtensions::setExpanded(m_langComboBox, true);
}

void QVXTVCommentatorViewController::onLangComboBox(int index) {
    // This test comes before the range check because the add entry lies one past the last room.
    // The second list cannot open while the first is still closing, so the timer takes over and
    // openAddLangComboBox finishes the step.
    if (m_lists.addItem && index == m_langComboBox->count() - 1) {
        m_comboBoxTimer->start();
        return;
    }
    if (index < 0 || index >= m_lists.rooms.size())
        return;
    const QVTVChatPtr room = m_lists.rooms.at(index).room;
    // Choosing the room already shown would rebuild it and load its comments again for nothing.
    if (m_langCurrent && m_langCurrent == room->lng())
        return;
    showChatroom(room);
}

void QVXTVCommentatorViewController::openAddLangComboBox() {
    // Called on each timer tick until the first list has closed. With the default 250 ms, a list
    // that closes 300 ms after the choice is still seen open at the first tick, and the second
    // list opens at 500 ms.
    if (ComboBoxExtensions::isExpanded(m_langComboBox))
        return;
    stopComboBoxTimer();
    ComboBoxExtensions::setExpanded(m_addLangComboBox, true);
    // The first box still has the add entry selected, so the button shows that text while the
    // second list is open. comboBoxWillDismiss later restores the language or the prompt.
    setButtonTitle(m_langComboBox->currentText());
}

void QVXTVCommentatorViewController::comboBoxWillDismiss() {
    if (m_langCurrent)
        updateLangButton();
    else
        setButtonTitle(L(QStringLiteral("chooseLanguage")));
}

// ---------------------------------------------------------------------------------------------
// Adding a language

void QVXTVCommentatorViewController::onAddLangComboBox(int index) {
    // The index refers to m_lists.additions as last built. Nothing is created yet, since the user
    // is asked to confirm first.
    if (index < 0 || index >= m_lists.additions.size())
        return;
    confirmAddLanguage(m_lists.additions.at(index).code);
}

void QVXTVCommentatorViewController::confirmAddLanguage(const QString& code) {
    // The name is needed for the question, so a code without one shows no popup.
    const std::optional<QString> name = LiveLanguages::plainLanguageName(code, m_localeID);
    if (!name)
        return;
    // The popup may still be open after the panel is destroyed, so its callback holds a guarded
    // pointer. It closes the popup first, which has to happen even when the panel is gone.
    QPointer<QVXTVCommentatorViewController> self(this);
    QVXPopupManager::sharedManager().showChoicePopup(
        L(QStringLiteral("Information")),
        LF(QStringLiteral("AddChatroomConfirmation"), LiveLanguages::capitalized(*name)),
        L(QStringLiteral("Yes")), L(QStringLiteral("Cancel")),
        [self, code] {
            QVXMainWindowController::wController().closePopup();
            if (self)
                self->addLanguage(code);
        },
        nullptr);
}

void QVXTVCommentatorViewController::addLanguage(const QString& code) {
    LiveViewerCore* core = m_host ? m_host->core() : nullptr;
    // The request names the table by its id, so nothing is sent until a table with an id is
    // loaded.
    if (!core || !core->table() || !core->table()->tableID())
        return;
    QPointer<QVXTVCommentatorViewController> self(this);
    MessageService(QVCore::sharedCore().coreServer())
        .qvtvCreateChatroomForLiveWithLang(
            code, *core->table()->tableID(),
            [self, busy = QVXMainWindowController::wController().holdActivity()](
                const std::optional<QString>& chatroomID, const std::optional<QString>& lang,
                const ErrorPtr& error) mutable {
                // Released ahead of every return below, so that neither an error nor a closed
                // panel leaves the busy state on.
                busy.release();
                // A closed panel only lets the overlay go.
                if (!self)
                    return;
                // Success is judged by the reply carrying both values; if either is missing, the
                // error is handed on and the lists stay as they were.
                if (!chatroomID || !lang) {
                    QVXMainWindowController::wController().handleError(error);
                    return;
                }
                LiveViewerCore* core = self->m_host ? self->m_host->core() : nullptr;
                // The room is added locally so that it is listed right away, unless the table
                // already has one for this language, which would give two rows.
                if (core && core->table() && !core->table()->chat(*lang))
                    core->table()->chatrooms().append(std::make_shared<QVTVChat>(chatroomID, lang));
                // The lists are rebuilt first so that the new room is among them and its language
                // is no longer judged from the old room list when the room opens.
                self->updateDatas();
                self->showChatroom(std::make_shared<QVTVChat>(chatroomID, lang));
            });
}

} // namespace qv
