/*
 * Builds and drives the options of one chat room as a one-column table: the fixed rows given by
 * ChatOptionsRules come first, then a row for each participant. Outside creation, clicks and edits
 * become requests to QVChatController or open another screen; for a group being made, the picture
 * is held here and the name in the room until createChat sends both. The creation flag has to be
 * set before initView, which picks the layout from it. Server answers arrive in callbacks that
 * hold the screen through a QPointer, because it may be gone by then; they update the room or the
 * picture and have rows made again.
 */
#include "ui/chat/QVXChatOptionsViewController.h"

#include "chat/QVChatController.h"
#include "platform/ActivityToken.h"
#include "platform/Localization.h"
#include "session/QVCore.h"
#include "session/SessionPlayers.h"
#include "ui/chat/ChatHeaderBand.h"
#include "ui/chat/QVXChatUserCell.h"
#include "ui/chat/QVXOptionHeaderCell.h"
#include "ui/kit/EditProfileTextfieldField.h"
#include "ui/kit/FocusRingTextfield.h"
#include "ui/kit/ListTable.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/ChatArt.h"
#include "ui/shell/EditChatSetup.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/RemoveChatParticipantsSetup.h"
#include "ui/shell/ScreenFactory.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

// The plain format matters because QLabel's default mode guesses the format, so a text that looks
// like markup would be rendered as rich text instead of shown as written.
QLabel* plainLabel(QWidget* parent, const QFont& font, const QColor& color) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    ViewUtils::setPaletteColor(label, QPalette::WindowText, color);
    return label;
}

// A fixed row that runs its action when clicked.
class ClickRow : public QWidget {
public:
    // An empty action makes an inert row: it keeps the normal cursor and ignores clicks, so
    // separators can use the same class as the action rows.
    ClickRow(std::function<void()> action, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_action(std::move(action)) {
        if (m_action)
            setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent*) override {
        if (m_action)
            m_action();
    }

private:
    std::function<void()> m_action;
};

} // namespace

QVXChatOptionsViewController::QVXChatOptionsViewController(QWidget* parent)
    : QVXViewController(parent) {}

// The controller's delegate list holds this screen from initView on, so it has to be taken out
// here; otherwise a later room change would be sent to a destroyed object.
QVXChatOptionsViewController::~QVXChatOptionsViewController() {
    QVChatController::shared().delegate().remove(this);
}

// Builds the screen once, from the room and the creation flag set beforehand. The admin state is
// computed first because buildDatas hands it to ChatOptionsRules::rows. The table and the
// participant list must both exist before the closing reloadData fills the rows.
void QVXChatOptionsViewController::initView() {
    updateAdminState();
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, QVColors::lightBackground());
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // The button is made in both modes, so closeBtn() is not null after this point. In creation it
    // stays hidden; otherwise it moves into the white band beside the title.
    m_closeBtn = new QPushButton(L(QStringLiteral("Close")), this);
    m_closeBtn->setFlat(true);
    m_closeBtn->setFont(UIDefs::fontOfSize(16));
    m_closeBtn->setCursor(Qt::PointingHandCursor);
    m_closeBtn->setIcon(ChatArt::named(QStringLiteral("cross-grey"), QSizeF(16, 16)));
    connect(m_closeBtn, &QPushButton::clicked, this, &QVXChatOptionsViewController::callCloseHandler);
    if (m_isChatCreation) {
        // Pushed on the main screen: its back button stands over the band's left end.
        m_closeBtn->hide();
        root->addWidget(ChatHeaderBand::make(this, L(QStringLiteral("newGroupChat")), &m_titleLabel));
    } else {
        auto* top = new QWidget(this);
        top->setAutoFillBackground(true);
        ViewUtils::setPaletteColor(top, QPalette::Window, Qt::white);
        auto* band = new QHBoxLayout(top);
        band->setContentsMargins(15, 10, 15, 10);
        m_titleLabel = plainLabel(top, UIDefs::lightFontOfSize(22), QVColors::textOnBackground());
        m_titleLabel->setText(L(QStringLiteral("Options")));
        band->addWidget(m_titleLabel, 1);
        m_closeBtn->setParent(top);
        band->addWidget(m_closeBtn);
        root->addWidget(top);
    }
    auto* line = new QWidget(this);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(line, QPalette::Window, QVColors::outlineGrey());
    root->addWidget(line);

    m_table = new QTableWidget(0, 1, this);
    ListTable::setUp(m_table);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A header's minimum section size is honoured in all resize modes, so it is lowered to 1 to
    // let a low row have the height that ChatOptionsRules gives it.
    m_table->verticalHeader()->setMinimumSectionSize(1);
    root->addWidget(m_table, 1);

    // Also made in both modes, and hidden outside creation. It starts disabled and is enabled by
    // chatNameChanged once the name passes ChatOptionsRules::isValidName.
    m_validateButton = ChatHeaderBand::validateButton(this);
    m_validateButton->setEnabled(false);
    connect(m_validateButton, &QAbstractButton::clicked, this, &QVXChatOptionsViewController::createChat);
    if (m_isChatCreation) {
        auto* bottom = new QHBoxLayout;
        bottom->setContentsMargins(15, 12, 15, 12);
        bottom->addStretch(1);
        bottom->addWidget(m_validateButton);
        bottom->addStretch(1);
        root->addLayout(bottom);
    } else {
        m_validateButton->hide();
    }

    if (m_chatroom)
        m_participants = m_chatroom->participants();
    buildDatas();
    QVChatController::shared().delegate().add(this);
    reloadData();
}

// Without a room the player counts as no administrator. The result is stored, not computed on
// demand: buildDatas and makeRow read m_isAdmin as it was last set here.
void QVXChatOptionsViewController::updateAdminState() {
    m_isAdmin = m_chatroom && ChatOptionsRules::isAdmin(*m_chatroom, QVChatController::shared().playerID(),
                                                        m_isChatCreation);
}

// Decides which fixed rows exist, not how they look. It leaves the table alone, and clicks look
// their row up in m_datas, so a reloadData has to follow for the table and the list to agree
// again. No room gives no fixed rows.
void QVXChatOptionsViewController::buildDatas() {
    m_datas = m_chatroom ? ChatOptionsRules::rows(*m_chatroom, m_isAdmin, m_isChatCreation) : QList<Row>{};
}

// Null when there is no table, when it is empty, or when its first row is some other kind of row,
// since the cast then fails. The cell belongs to the table and is replaced by reloadData, so the
// pointer should not be kept.
QVXOptionHeaderCell* QVXChatOptionsViewController::header() const {
    return qobject_cast<QVXOptionHeaderCell*>(rowView(0));
}

// Fixed rows and participants share one numbering. With 5 fixed rows and 3 participants there are
// 8 rows; row 6 is the participant at index 6 - 5 = 1.
int QVXChatOptionsViewController::numberOfRows() const {
    return int(m_datas.size() + m_participants.size());
}

// The bound is the table's own row count and not numberOfRows(), because the lists can already
// have changed while the table still shows the former rows.
QWidget* QVXChatOptionsViewController::rowView(int row) const {
    return m_table && row >= 0 && row < m_table->rowCount() ? m_table->cellWidget(row, 0) : nullptr;
}

// Takes the participants from the room again, as they may have changed while another screen was in
// front. The kinds of the fixed rows are not recomputed here.
void QVXChatOptionsViewController::viewWillAppear() {
    if (!m_chatroom || !m_table)
        return;
    m_participants = m_chatroom->participants();
    reloadData();
}

void QVXChatOptionsViewController::viewDidAppear() {
    QVXViewController::viewDidAppear();
    // The new group's name is what this step asks for: what is typed goes into it at once.
    if (const QVXOptionHeaderCell* cell = m_isChatCreation ? header() : nullptr)
        if (EditProfileTextfieldField* field = cell->editField(); field && field->textfield())
            field->textfield()->setFocus(Qt::OtherFocusReason);
}

// Makes every row again from m_datas and m_participants. setCellWidget gives the widget to the
// table and drops the one it replaces, so a header being edited is lost too; reloadParticipants is
// the gentler way when only the members changed.
void QVXChatOptionsViewController::reloadData() {
    if (!m_table)
        return;
    m_table->clearContents();
    m_table->setRowCount(numberOfRows());
    for (int r = 0; r < numberOfRows(); ++r) {
        m_table->setRowHeight(r, int(r < m_datas.size() ? ChatOptionsRules::height(m_datas.at(r))
                                                        : ChatOptionsRules::kParticipantRowHeight));
        m_table->setCellWidget(r, 0, makeRow(r));
    }
}

// Makes the widget for one row; the caller puts it into the table and sets its height. Rows from
// m_datas.size() on are participants, the ones before are told apart by their kind.
QWidget* QVXChatOptionsViewController::makeRow(int row) {
    QPointer<QVXChatOptionsViewController> self(this);
    if (row >= m_datas.size()) {
        const QVPlayerLightPtr player = m_participants.at(row - m_datas.size());
        auto* cell = new QVXChatUserCell(QVXChatUserCell::kindFor(m_chatroom, player->playerID()));
        cell->setType(QVXChatUserCell::AccessoryType::none);
        cell->configure(player, false);
        cell->setParentVC(this);
        // Administrator rights can be edited only in an existing room and only by one of its
        // administrators; while a group is being made there is nothing on the server to change
        // yet.
        cell->setEnableAdminEdition(!m_isChatCreation && m_isAdmin);
        connect(cell, &QVXChatUserCell::removeFromAdminsRequested, this,
                &QVXChatOptionsViewController::confirmRemoveAdministrator);
        return cell;
    }
    const Row kind = m_datas.at(row);
    if (kind == Row::header || kind == Row::headerEdition) {
        auto* header = new QVXOptionHeaderCell(this);
        // The picture chosen on this screen is passed along with the room, so that a remade header
        // still shows it before the server has taken it.
        header->configure(m_chatroom, m_selectedImage);
        return header;
    }
    // A kind without a text key is not an action, so its row gets an empty function. For the
    // others the row number is captured, and clickRow finds the kind in m_datas at the time of the
    // click.
    const bool action = !ChatOptionsRules::textKey(kind, *m_chatroom).isEmpty();
    auto* view = new ClickRow(action ? std::function<void()>([self, row] {
        if (self)
            self->clickRow(row);
    })
                                     : std::function<void()>());
    auto* layout = new QHBoxLayout(view);
    layout->setContentsMargins(15, 0, 15, 0);
    layout->setSpacing(12);
    switch (kind) {
    case Row::numParticipantsSeparator: {
        QLabel* count = plainLabel(view, UIDefs::fontOfSize(12), QVColors::mediumGrey());
        count->setText(
            LF(ChatOptionsRules::countKey(m_participants.size()), qint64(m_participants.size())).toUpper());
        layout->addWidget(count, 1, Qt::AlignBottom);
        break;
    }
    case Row::separator:
        break;
    default: {
        auto* icon = new QLabel(view);
        icon->setPixmap(ChatArt::named(ChatOptionsRules::iconName(kind), QSizeF(22, 22)));
        icon->setFixedSize(22, 22);
        layout->addWidget(icon);
        QLabel* text = plainLabel(view, UIDefs::fontOfSize(16), QVColors::textOnBackground());
        text->setText(L(ChatOptionsRules::textKey(kind, *m_chatroom)));
        layout->addWidget(text, 1);
        break;
    }
    }
    return view;
}

// A row outside the fixed ones is ignored, which covers participants: their cells handle their own
// clicks. Kinds without an action, such as the header and the separators, fall through to the
// default.
void QVXChatOptionsViewController::clickRow(int row) {
    if (row < 0 || row >= m_datas.size())
        return;
    switch (m_datas.at(row)) {
    case Row::add:
        openEditChat(false);
        break;
    case Row::remove:
        openRemoveParticipants();
        break;
    case Row::admin:
        openEditChat(true);
        break;
    case Row::notifs:
        switchAlerts();
        break;
    case Row::leave:
        confirmLeaveChat();
        break;
    default:
        break;
    }
}

void QVXChatOptionsViewController::callCloseHandler() {
    if (m_closeHandler)
        m_closeHandler();
}

// Both the adding of members and the appointing of administrators use the same screen; only the
// mode in the setup differs. If the factory gives no screen, nothing is opened.
void QVXChatOptionsViewController::openEditChat(bool administrators) {
    EditChatSetup setup;
    setup.chatroom = m_chatroom;
    setup.mode = administrators ? EditChatSetup::QVXEditChatScreenMode::administrator
                                : EditChatSetup::QVXEditChatScreenMode::edit;
    // Into the main screen's content, with its Back, as the new-group road opens this screen.
    if (QVXViewController* screen = ScreenFactory::create(QStringLiteral("QVXEditChatViewController"), setup))
        showInMainScreen(this, screen);
}

void QVXChatOptionsViewController::openRemoveParticipants() {
    if (QVXViewController* screen =
            ScreenFactory::create(QStringLiteral("QVXRemoveChatParticipantsViewController"),
                                  RemoveChatParticipantsSetup{m_chatroom}))
        showInMainScreen(this, screen);
}

// A null room in the answer means failure, and the current room is then kept. On success the
// returned room replaces it before the reload, because makeRow picks the row's text from the kind
// and the room together.
void QVXChatOptionsViewController::switchAlerts() {
    QPointer<QVXChatOptionsViewController> self(this);
    QVChatController::shared().toggleAlerts(m_chatroom,
                                            [self](const ChatRoomPtr& room, const ErrorPtr& error) {
                                                if (!self)
                                                    return;
                                                if (!room) {
                                                    QVXMainWindowController::wController().handleError(error);
                                                    return;
                                                }
                                                self->m_chatroom = room;
                                                self->reloadData();
                                            });
}

// Asks first, then leaves. The room is captured on its own, since the answer still needs it to
// find the other participant. After a single chat the player is offered to block that participant;
// after a group, or when there is no other participant, the options close at once.
void QVXChatOptionsViewController::confirmLeaveChat() {
    QPointer<QVXChatOptionsViewController> self(this);
    const ChatRoomPtr room = m_chatroom;
    const bool group = room->type() == ChatRoom::ChatRoomType::group;
    auto& popups = QVXPopupManager::sharedManager();
    popups.showChoicePopup(
        L(QStringLiteral("Warning")),
        L(group ? QStringLiteral("leaveChatConfirmation") : QStringLiteral("deleteChatConfirmation")),
        L(QStringLiteral("Yes")), L(QStringLiteral("Cancel")),
        [self, room] {
            // The popup stays until the answer.
            QVChatController::shared().leaveChatroom(
                room, true, [self, room](bool success, const ErrorPtr& error) {
                    // The popup is closed before the check of the screen, so it goes away even if
                    // the options are gone by then. It also has to precede offerBlock, which shows
                    // a popup of its own.
                    QVXPopupManager::sharedManager().closePopup();
                    if (!self)
                        return;
                    if (!success) {
                        QVXMainWindowController::wController().handleError(error);
                        return;
                    }
                    const QVPlayerLightPtr other =
                        room->type() == ChatRoom::ChatRoomType::single ? room->otherParticipant() : nullptr;
                    if (other)
                        self->offerBlock(other);
                    else
                        self->callCloseHandler();
                });
        },
        [] { QVXPopupManager::sharedManager().closePopup(); });
}

// Here No is the first choice and Yes the second, the reverse of the other confirmations, so the
// first callback only closes and the second one blocks. Only the player's ID is kept for the
// request.
void QVXChatOptionsViewController::offerBlock(const QVPlayerLightPtr& other) {
    QPointer<QVXChatOptionsViewController> self(this);
    const auto close = [self] {
        QVXPopupManager::sharedManager().closePopup();
        if (self)
            self->callCloseHandler();
    };
    const qint64 playerID = other->playerID();
    QVXPopupManager::sharedManager().showChoicePopup(
        L(QStringLiteral("Quavindel")),
        LF(QStringLiteral("blockPlayerMessage"), other->pseudo().value_or(QString())),
        L(QStringLiteral("No")), L(QStringLiteral("Yes")), close, [close, playerID] {
            // Through the session, so that the lists and counts that showed him follow at once.
            QVCore::sharedCore().players().requestRelationWithPlayer(
                playerID, QVPlayerLight::Blocked, std::nullopt,
                [close](qint64 answer, const ErrorPtr& error) {
                    // An answer of -1 stands for failure and is reported, yet the options close
                    // just as after a success: the room has already been left, so there is nothing
                    // to return to.
                    if (answer == -1)
                        QVXMainWindowController::wController().handleError(error);
                    close();
                });
        });
}

// Reached from the signal of a participant's cell. The player and the room are captured when the
// question is asked, so the request concerns what the popup named even if m_chatroom is replaced
// meanwhile.
void QVXChatOptionsViewController::confirmRemoveAdministrator(const QVPlayerLightPtr& player) {
    if (!player)
        return;
    QPointer<QVXChatOptionsViewController> self(this);
    const ChatRoomPtr room = m_chatroom;
    QVXPopupManager::sharedManager().showChoicePopup(
        L(QStringLiteral("Warning")),
        LF(QStringLiteral("removeChatAdminConfirmation"), player->pseudo().value_or(QString())),
        L(QStringLiteral("Yes")), L(QStringLiteral("Cancel")),
        [self, room, player] {
            QVXPopupManager::sharedManager().closePopup();
            QVChatController::shared().removeAdministrator(
                player, room, [self](const ChatRoomPtr& changed, const ErrorPtr& error) {
                    if (!self)
                        return;
                    if (!changed) {
                        QVXMainWindowController::wController().handleError(error);
                        return;
                    }
                    self->m_chatroom = changed;
                    self->buildDatas();
                    self->updateAdminState();
                    self->reloadData();
                });
        },
        [] { QVXPopupManager::sharedManager().closePopup(); });
}

void QVXChatOptionsViewController::askNewName() {
    QPointer<QVXChatOptionsViewController> self(this);
    auto& popups = QVXPopupManager::sharedManager();
    // The default text is handed over before the popup is shown, so that the field opens with the
    // present name; a room without a name gives an empty field.
    popups.setTextFieldContentDefault(m_chatroom->name().value_or(QString()));
    popups.showTextFieldPopup(
        L(QStringLiteral("chatRename")), QString(), L(QStringLiteral("Ok")), L(QStringLiteral("Cancel")),
        [self] {
            auto& manager = QVXPopupManager::sharedManager();
            // The text is read before closePopup, as the content belongs to the popup manager and
            // not to this screen. Trimming means that "  Team " is passed on as "Team".
            const QString name = manager.textFieldContent().value_or(QString()).trimmed();
            manager.closePopup();
            if (self)
                self->chatNameChanged(name, true);
        },
        [] { QVXPopupManager::sharedManager().closePopup(); }, QVChatController::chatRoomNameMinLength,
        QVChatController::chatRoomNameMaxLength, L(QStringLiteral("chatName")), QPixmap(), QString());
}

// Writes the name into the room at once, before any answer from the server, and keeps the former
// one so that saveChatName can put it back. It needs a room to be set.
void QVXChatOptionsViewController::chatNameChanged(const std::optional<QString>& name, bool save) {
    const std::optional<QString> previous = m_chatroom->name();
    m_chatroom->setName(name);
    // The test of m_creating keeps Validate disabled when the name is edited while the creation
    // request is still running.
    if (m_isChatCreation && m_validateButton)
        m_validateButton->setEnabled(!m_creating && ChatOptionsRules::isValidName(name.value_or(QString())));
    if (save)
        saveChatName(previous);
}

// The former name is restored before the reload, so the header is remade with it. The restoring
// and the error message do not depend on the screen: the room object is shared and outlives the
// options.
void QVXChatOptionsViewController::saveChatName(const std::optional<QString>& previous) {
    QPointer<QVXChatOptionsViewController> self(this);
    const ChatRoomPtr room = m_chatroom;
    QVChatController::shared().renameChatroom(
        room, room->name().value_or(QString()), [self, room, previous](bool success, const ErrorPtr& error) {
            // A refused name leaves the shared room as the server has it.
            if (!success)
                room->setName(previous);
            if (self)
                self->reloadData();
            if (!success)
                QVXMainWindowController::wController().handleError(error);
        });
}

// During creation the picture is only remembered, and createChat uploads it with the new group. A
// null image means no picture.
void QVXChatOptionsViewController::chatImageChanged(const QImage& image) {
    m_selectedImage = image;
    if (!m_isChatCreation)
        saveChatImage();
    reloadData();
}

// A null picture is removed in one request. Any other takes two: the upload gives an image ID,
// which is then set on the room. Both roads, and a failed upload, end in the same finish.
void QVXChatOptionsViewController::saveChatImage() {
    QPointer<QVXChatOptionsViewController> self(this);
    const ChatRoomPtr room = m_chatroom;
    // Shown for the whole change, hidden on every outcome.
    auto token = std::make_shared<ActivityToken>(QVXMainWindowController::wController().holdActivity());
    // The token is shared because finish is copied into several callbacks that must all release
    // the same one. It is released before the check of the screen, so the activity display ends
    // even when the options were closed meanwhile.
    const auto finish = [self, token](bool success, const ErrorPtr& error) {
        token->release();
        if (!success)
            QVXMainWindowController::wController().handleError(error);
        if (!self)
            return;
        // A picture the room did not take is not shown as its picture.
        if (!success)
            self->m_selectedImage = QImage();
        self->reloadData();
    };
    if (m_selectedImage.isNull()) {
        QVChatController::shared().setChatroomImage(room, std::nullopt, finish);
        return;
    }
    QVChatController::shared().uploadImage(
        m_selectedImage, nullptr,
        [room, finish](const std::optional<QString>& imageID, const ErrorPtr& error) {
            if (!imageID) {
                finish(false, error);
                return;
            }
            QVChatController::shared().setChatroomImage(room, imageID, finish);
        });
}

// Changes of other rooms, of single chats and of rooms that come without participants are ignored.
// The new room object is kept even when its members are the same, but then no row is made again.
void QVXChatOptionsViewController::chatroomDidChange(const ChatRoomPtr& chatroom) {
    if (!chatroom || !m_chatroom || chatroom->ID() != m_chatroom->ID() ||
        chatroom->type() != ChatRoom::ChatRoomType::group || chatroom->participants().isEmpty())
        return;
    m_chatroom = chatroom;
    const auto ids = [](const QList<QVPlayerLightPtr>& players) {
        QList<qint64> list;
        for (const QVPlayerLightPtr& p : players)
            list << (p ? p->playerID() : -1);
        return list;
    };
    // The comparison is with the list on display, not with the former room, which may be the very
    // object that was changed. Order counts: members 4, 9 against 9, 4 also lead to a reload.
    if (ids(chatroom->participants()) != ids(m_participants))
        reloadParticipants();
}

// Because the header widget is not replaced, text being typed in it survives a member's coming or
// going. m_participants is updated even before the table exists, and a later reloadData shows it.
void QVXChatOptionsViewController::reloadParticipants() {
    m_participants = m_chatroom->participants();
    if (!m_table)
        return;
    // Only the count and the members' rows are made again; the rows above stay as they are.
    m_table->setRowCount(numberOfRows());
    if (const qsizetype count = m_datas.indexOf(Row::numParticipantsSeparator); count >= 0)
        m_table->setCellWidget(int(count), 0, makeRow(int(count)));
    for (int r = int(m_datas.size()); r < numberOfRows(); ++r) {
        m_table->setRowHeight(r, ChatOptionsRules::kParticipantRowHeight);
        m_table->setCellWidget(r, 0, makeRow(r));
    }
}

// The button's state is not relied on alone: the method is public, so it checks the mode, a
// running creation and the name itself. Name and player IDs are copied out now, so edits made
// during the upload do not reach the request.
void QVXChatOptionsViewController::createChat() {
    if (!m_isChatCreation || m_creating || !m_chatroom ||
        !ChatOptionsRules::isValidName(m_chatroom->name().value_or(QString())))
        return;
    QList<qint64> playerIDs;
    for (const QVPlayerLightPtr& p : m_chatroom->participants())
        if (p)
            playerIDs << p->playerID();
    const QString name = m_chatroom->name().value_or(QString());
    m_creating = true;
    m_validateButton->setEnabled(false);
    QPointer<QVXChatOptionsViewController> self(this);
    auto token = std::make_shared<ActivityToken>(QVXMainWindowController::wController().holdActivity());
    // The common end of both roads, with or without a picture. On failure Validate is enabled
    // again for another try; the name and the picture are still there.
    const auto created = [self, token](const ChatRoomPtr& room, const ErrorPtr& error) {
        token->release();
        if (!self)
            return;
        self->m_creating = false;
        if (!room) {
            self->m_validateButton->setEnabled(true);
            QVXMainWindowController::wController().handleError(error);
            return;
        }
        // Back past the options, the group's members and the new-chat screen.
        if (MainScreen* main = mainScreenFor(self))
            for (int i = 0; i < 3; ++i)
                main->showPrevious();
    };
    if (m_selectedImage.isNull()) {
        QVChatController::shared().createGroupChatroom(name, std::nullopt, playerIDs, created);
        return;
    }
    // The group is created only after the upload has given an image ID. If the upload fails no
    // group is made, and created receives a null room, the same as for a refused creation.
    QVChatController::shared().uploadImage(
        m_selectedImage, nullptr,
        [name, playerIDs, created](const std::optional<QString>& imageID, const ErrorPtr& error) {
            if (!imageID) {
                created(nullptr, error);
                return;
            }
            QVChatController::shared().createGroupChatroom(name, imageID, playerIDs, created);
        });
}

} // namespace qv
