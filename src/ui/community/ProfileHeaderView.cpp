/*
 * Shows the top of a player's page: avatar, names, location and number of played deals, with round
 * buttons for friendship, following, messages and blocking. The constructor builds the widgets,
 * setupHeader ties them to the page, and updateHeader fills them and keeps the record that the
 * click handlers read. Relation changes are expressed as a mask and leave through sendRelation,
 * which hands them to the page; messages go through onMessage to openChat. On some pages the
 * buttons are deleted, so code that runs later has to test them and their bar for null.
 */
#include "ui/community/ProfileHeaderView.h"

#include "chat/QVChatController.h"
#include "community/FriendRules.h"
#include "community/ProfileRules.h"
#include "model/LocaleText.h"
#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "records/QVPlayerLight.h"
#include "ui/community/AttributedTextLabel.h"
#include "ui/community/FriendRequestField.h"
#include "ui/community/QVXPlayerProfileViewController.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/QVXHomeRoundButton.h"
#include "ui/kit/ScaledImageView.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/ChatConversationSetup.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace qv {

namespace {

// Plain text format makes a name that contains markup appear literally. The alpha runs from 0 to
// 255; the played deals line uses 210 to look a little fainter.
QLabel* whiteLabel(QWidget* parent, const QFont& font, int alpha = 255) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    ViewUtils::setPaletteColor(label, QPalette::WindowText, QColor(255, 255, 255, alpha));
    return label;
}

} // namespace

ProfileHeaderView::ProfileHeaderView(QWidget* parent)
    : QWidget(parent) {
    // The height is governed by setFixedHeight, here and in placeButtons, while the width follows
    // the page.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kWideHeight);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(32, 18, 24, 14);
    root->setSpacing(8);
    m_topRow = new QHBoxLayout;
    m_topRow->setSpacing(24);
    root->addLayout(m_topRow, 1);
    // This row stays empty until placeButtons moves the button bar into it.
    m_bottomRow = new QHBoxLayout;
    m_bottomRow->setContentsMargins(0, 0, 0, 0);
    root->addLayout(m_bottomRow);

    m_avatarView = new QVXAvatarView(this);
    m_avatarView->setFixedSize(120, 120);
    m_avatarView->setHandler([this] { onAvatar(); });
    m_topRow->addWidget(m_avatarView, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addStretch(1);
    m_pseudoLabel = whiteLabel(this, UIDefs::boldFontOfSize(28));
    m_nameLabel = whiteLabel(this, UIDefs::fontOfSize(18));
    m_locationLabel = new AttributedTextLabel(this);
    m_playedDealsLabel = whiteLabel(this, UIDefs::fontOfSize(14), 210);
    // The list type is spelled out because the labels have different pointer types, from which a
    // bare braced list could not deduce one.
    for (QWidget* w : std::initializer_list<QWidget*>{m_pseudoLabel, m_nameLabel, m_locationLabel})
        texts->addWidget(w, 0, Qt::AlignLeft);
    texts->addSpacing(4);
    texts->addWidget(m_playedDealsLabel, 0, Qt::AlignLeft);
    texts->addStretch(1);
    m_topRow->addLayout(texts, 1);

    m_buttonsBar = new QWidget(this);
    auto* buttons = new QHBoxLayout(m_buttonsBar);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(6);
    // The slot is passed by reference so the new button lands in the member itself. The order of
    // the calls below is the order of the buttons in the bar.
    const auto make = [&](QPointer<QVXHomeRoundButton>& slot) {
        slot = new QVXHomeRoundButton(m_buttonsBar);
        slot->setFixedWidth(84);
        slot->label()->setTextFormat(Qt::PlainText);
        ViewUtils::setPaletteColor(slot->label(), QPalette::WindowText, Qt::white);
        buttons->addWidget(slot, 0, Qt::AlignTop);
    };
    make(m_friendButton);
    make(m_followButton);
    make(m_messageButton);
    make(m_blockButton);
    m_topRow->addWidget(m_buttonsBar, 0, Qt::AlignVCenter);
}

// The row for the buttons depends on the width, so it is checked again after each resize.
void ProfileHeaderView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeButtons();
}

void ProfileHeaderView::placeButtons() {
    // On a narrow page the buttons go under the texts rather than squeeze them.
    const bool narrow = m_buttonsBar && width() < kNarrowWidth;
    // Returning when the mode is unchanged also ends the chain of events: setFixedHeight below can
    // cause another resize, which comes back here. As the test looks at the width alone, the new
    // height cannot flip the mode. The null test covers pages whose bar was deleted.
    if (!m_buttonsBar || narrow == m_narrow)
        return;
    m_narrow = narrow;
    // The bar is in one row or the other. Removing it from a layout that does not hold it does
    // nothing, so both are asked without a test, and the bar remains a child of the header
    // throughout.
    m_topRow->removeWidget(m_buttonsBar);
    m_bottomRow->removeWidget(m_buttonsBar);
    if (narrow)
        m_bottomRow->addWidget(m_buttonsBar, 0, Qt::AlignRight);
    else
        m_topRow->addWidget(m_buttonsBar, 0, Qt::AlignVCenter);
    setFixedHeight(narrow ? kNarrowHeight : kWideHeight);
}

// Has to run before updateHeader, which relies on m_parentVC and m_font. The buttons must still
// exist on entry, as the handlers are set through them before the branch at the end may delete
// them.
void ProfileHeaderView::setupHeader(QVXPlayerProfileViewController* page) {
    m_parentVC = page;
    m_font = UIDefs::fontOfSize(16);
    // Image and caption of the message button are the same for any relation, so they are set once
    // here; the other three get theirs in updateHeader.
    setButton(m_messageButton, QStringLiteral("icon-bulle-grey"), QStringLiteral("push message"), true);
    m_messageButton->setHandler([this] { onMessage(); });
    m_friendButton->setHandler([this] { onFriend(); });
    m_followButton->setHandler([this] { onFollow(); });
    m_blockButton->setHandler([this] { onBlock(); });
    for (QVXHomeRoundButton* b :
         {m_friendButton.data(), m_followButton.data(), m_messageButton.data(), m_blockButton.data()})
        b->setRoundWidth(45);
    // A caption that wraps ("Pending request") must not move the circles or the texts: the bar keeps
    // the height of a two-line caption whatever the captions say.
    if (m_buttonsBar && m_friendButton) {
        // A throwaway button measures the height. It takes over the round width, so this must
        // follow the loop above, as well as the caption font, and holds two lines of text.
        // maximumWidth() is the 84 given by setFixedWidth in the constructor.
        QVXHomeRoundButton probe;
        probe.setRoundWidth(m_friendButton->roundWidth());
        probe.label()->setFont(m_friendButton->label()->font());
        probe.label()->setText(QStringLiteral("M\nM"));
        m_buttonsBar->setMinimumHeight(probe.heightForWidth(m_friendButton->maximumWidth()));
    }
    // These pages offer no relation or chat, so the buttons go for good. A null page keeps them.
    if (page && (page->isUlvane() || page->isMe())) {
        m_buttonsBar->hide();
        for (QPointer<QVXHomeRoundButton>* b :
             {&m_messageButton, &m_friendButton, &m_followButton, &m_blockButton})
            delete b->data();
        // The buttons were deleted first and so have left their parent; the bar does not delete
        // them a second time. The member is then reset, because placeButtons tests it.
        delete m_buttonsBar;
        m_buttonsBar = nullptr;
        // placeButtons does nothing once the bar is gone, so a header that was already narrow has
        // to be put back to the wide height here.
        m_narrow = false;
        setFixedHeight(kWideHeight);
    }
}

void ProfileHeaderView::setButton(QVXHomeRoundButton* button, const QString& image, const QString& captionKey,
                                  bool enabled) {
    // The QPointer of a deleted button reads as null and ends here.
    if (!button)
        return;
    // The name is recorded beside the pixmap for imageNameOf, as a pixmap does not tell which
    // image it came from. Setting a button again replaces its entry.
    m_imageNames.insert(button, image);
    button->imageView()->setPixmap(ImageRegistry::named(image, QSizeF(28, 28)));
    button->label()->setText(L(captionKey));
    button->setEnabled(enabled);
}

QVXPlayerProfileViewController* ProfileHeaderView::parentVC() const {
    return m_parentVC;
}

// A button that never went through setButton gives an empty string.
QString ProfileHeaderView::imageNameOf(const QVXHomeRoundButton* button) const {
    return m_imageNames.value(button);
}

void ProfileHeaderView::updateHeader(const QVQuaPlayerPtr& player) {
    // The record is stored even when null, which makes the click handlers do nothing; the texts on
    // screen stay as they were.
    m_player = player;
    if (!player)
        return;
    m_avatarView->setPlayerID(player->playerID(), player->hasAvatar());
    m_pseudoLabel->setText(player->pseudo().value_or(QString()));
    // This page shows a fixed presentation text in place of a name and has neither location nor
    // deal count. The return also skips the relation buttons, which setupHeader deleted.
    if (m_parentVC && m_parentVC->isUlvane()) {
        m_nameLabel->setText(L(QStringLiteral("ulvanePresentation")));
        m_playedDealsLabel->clear();
        m_locationLabel->setAttributedText({});
        m_locationLabel->hide();
        return;
    }
    const ProfilePtr& profile = player->profile();
    m_nameLabel->setText(profile ? ProfileRules::nameLine(profile->firstName().value_or(QString()),
                                                          profile->lastName().value_or(QString()))
                                 : QString());

    // The town "Lyon" with the code "FR" gives "Lyon ", the flag, a space and the country's name.
    // Without a profile, town and country are both empty and the label is hidden below.
    AttributedText location;
    QTextCharFormat white;
    white.setFont(m_font);
    white.setForeground(Qt::white);
    const QString town = profile ? profile->town().value_or(QString()) : QString();
    if (!town.isEmpty()) {
        location.append(town, white);
        location.append(QStringLiteral(" "));
    }
    const QString country = profile ? profile->countryCode() : QString();
    // "00" counts as no country, just like an empty code.
    if (!country.isEmpty() && country != QLatin1String("00")) {
        const QPixmap flag = FlagViewX::imageForCountry(country);
        if (!flag.isNull()) {
            location.appendCenteredImage(flag, QSizeF(20, 20));
            location.setAlignment(Qt::AlignHCenter);
        }
        if (const auto name = LocaleText::countryName(country)) {
            location.append(QStringLiteral(" "));
            location.append(*name, white);
        }
    }
    m_locationLabel->setAttributedText(location);
    // Lines without text take no room.
    m_nameLabel->setVisible(!m_nameLabel->text().isEmpty());
    m_locationLabel->setVisible(!location.isEmpty());

    const qint64 played = player->numPlayedDeals();
    // The text key is chosen from the raw count, while the number put into the text is the grouped
    // form.
    m_playedDealsLabel->setText(LF(ProfileRules::playedDealsKey(played), formatGroupedInteger(played)));

    // Past this point comes what concerns the relation with another player. Without a page, or on
    // the own page, there is nothing to show.
    if (!m_parentVC || m_parentVC->isMe())
        return;
    // Image, caption and enabled state all derive from the relation mask, so a change of relation
    // shows on the buttons once updateHeader runs again.
    const ProfileRules::RelationButtons b = ProfileRules::relationButtons(player->relationMask());
    setButton(m_friendButton, b.friendButton.image, b.friendButton.captionKey, b.friendButton.enabled);
    setButton(m_followButton, b.follow.image, b.follow.captionKey, b.follow.enabled);
    setButton(m_blockButton, b.block.image, b.block.captionKey, b.block.enabled);
    if (m_messageButton)
        m_messageButton->rightBadge()->setNumber(player->numUnreadMessage());
}

void ProfileHeaderView::onAvatar() {
    if (m_player && m_player->hasAvatar())
        QVXPopupManager::sharedManager().showAvatarFullScreen(m_player->playerID());
}

// The page carries out the request and receives the callback. If the page is gone nothing is sent
// and done is not called.
void ProfileHeaderView::sendRelation(qint64 mask, const std::optional<QString>& message,
                                     std::function<void(bool sent)> done) {
    if (m_parentVC)
        m_parentVC->requestRelation(mask, message, std::move(done));
}

void ProfileHeaderView::onFriend() {
    if (!m_player)
        return;
    QVXPopupManager& popups = QVXPopupManager::sharedManager();
    // The mask is read at the click, and the answers of the popups below are worked out from that
    // value.
    const qint64 mask = qint64(m_player->relationMask());
    const QPointer<ProfileHeaderView> self(this);
    // Builds the handler for a popup button: it sends the given mask and closes the popup. The
    // captures are by value because the handler runs after onFriend has returned. The guarded
    // pointer lets the popup outlive the header: then nothing is sent, but the popup still closes.
    const auto send = [self](qint64 sent, std::optional<QString> message = std::nullopt) {
        return [self, sent, message] {
            if (self)
                self->sendRelation(sent, message);
            QVXPopupManager::sharedManager().closePopup();
        };
    };
    // Four cases in order: a friend can be removed, the signed-in player's own pending request
    // cancelled, a request from the other player accepted or refused, and otherwise a new request
    // written. The test for an own request must precede the plain pending test, which would match
    // it too.
    if (m_player->isFriend()) {
        popups.showChoicePopup(
            L(QStringLiteral("Warning")),
            LF(QStringLiteral("RemoveFriendMessage"), m_player->pseudo().value_or(QString())),
            L(QStringLiteral("remove")), L(QStringLiteral("Cancel")), send(ProfileRules::friendRemoved(mask)),
            nullptr);
    } else if (m_player->pendingFriendShip() && m_player->isRequestingFriendShip()) {
        popups.showChoicePopup(
            Localization::format(QStringLiteral("%@ ?"), {L(QStringLiteral("CancelRequest"))}), QString(),
            L(QStringLiteral("Yes")), L(QStringLiteral("No")), send(ProfileRules::requestCancelled(mask)),
            nullptr);
    } else if (m_player->pendingFriendShip()) {
        // Here both buttons send a mask, since refusing is an answer as well. In the other choices
        // the second button gets no handler.
        popups.showChoicePopup(L(QStringLiteral("demandeEnAttente")),
                               m_player->requestMessage().value_or(QString()), L(QStringLiteral("accept")),
                               L(QStringLiteral("Refuse")), send(FriendRules::acceptMask(mask)),
                               send(FriendRules::refuseMask(mask)));
    } else {
        QVXPopupBasic* popup = popups.showTextViewPopup(
            L(QStringLiteral("invitation_message_tips")), QString(), L(QStringLiteral("Send")),
            L(QStringLiteral("Cancel")),
            [self, mask] {
                // The text is read while the popup is still open, as closePopup follows at the end
                // of this handler.
                const std::optional<QString> text = QVXPopupManager::sharedManager().textFieldContent();
                if (self) {
                    // Kept until the server has taken the request: a refusal leaves it to send again.
                    self->m_requestDraft = text.value_or(QString());
                    // The reply comes later, when the header may be gone, so the guarded pointer
                    // is tested again before the draft is touched.
                    self->sendRelation(ProfileRules::friendRequested(mask), text, [self](bool sent) {
                        if (self && sent)
                            self->m_requestDraft.clear();
                    });
                }
                QVXPopupManager::sharedManager().closePopup();
            },
            nullptr, true, L(QStringLiteral("YourMessageHere")), QString());
        // The draft goes into the new popup, so a message whose request failed is there again at
        // the next click.
        FriendRequestField::attach(popup, m_requestDraft);
    }
}

// Following is switched at once, without a question, to the opposite of what the current mask
// says.
void ProfileHeaderView::onFollow() {
    if (m_player)
        sendRelation(ProfileRules::followToggled(qint64(m_player->relationMask())));
}

void ProfileHeaderView::onBlock() {
    if (!m_player)
        return;
    // Unblocking takes effect at once, while blocking is confirmed first. Both send a fixed mask
    // rather than one computed from the present relation.
    if (m_player->isBlocked()) {
        sendRelation(ProfileRules::kUnblockMask);
        return;
    }
    const QPointer<ProfileHeaderView> self(this);
    QVXPopupManager::sharedManager().showChoicePopup(
        L(QStringLiteral("blockTitle")), L(QStringLiteral("blockMessage")), L(QStringLiteral("block")),
        L(QStringLiteral("Cancel")),
        [self] {
            if (self)
                self->sendRelation(ProfileRules::kBlockMask);
            QVXPopupManager::sharedManager().closePopup();
        },
        nullptr);
}

void ProfileHeaderView::onMessage() {
    if (!m_player)
        return;
    // The tests run in order, so a player for whom both hold gets the message about not accepting
    // messages. The chat opens when neither holds.
    if (m_player->messageOnlyFriend())
        QVXPopupManager::sharedManager().showInfoPopup(L(QStringLiteral("Warning")),
                                                       L(QStringLiteral("errorPlayerDoesNotAcceptMessages")),
                                                       L(QStringLiteral("Close")), nullptr);
    else if (m_player->hasBlockedMe())
        QVXPopupManager::sharedManager().showInfoPopup(L(QStringLiteral("Warning")),
                                                       L(QStringLiteral("playerBlocked")),
                                                       L(QStringLiteral("Close")), nullptr);
    else
        openChat();
    // The count is reset at the click, without waiting for the chat room to arrive.
    m_player->setNumUnreadMessage(0);
    // The page takes its own record's notice as drawn already: the badge follows here.
    if (m_messageButton)
        m_messageButton->rightBadge()->setNumber(0);
}

// Needs a non-null m_player, which onMessage has checked.
void ProfileHeaderView::openChat() {
    // The callback keeps its own pointer to the record, so it opens the chat with the player who
    // was clicked even if updateHeader has since stored another.
    const QVQuaPlayerPtr shown = m_player;
    const QPointer<ProfileHeaderView> self(this);
    // The activity hold travels inside the callback and lasts until the reply; the lambda is
    // mutable because release() changes it.
    QVChatController::shared().chatroomWithPlayer(
        shown->playerID(), [self, shown, busy = QVXMainWindowController::wController().holdActivity()](
                               const ChatRoomPtr& room, const ErrorPtr&) mutable {
            // Released before the test below, so the hold ends with the reply even when the header
            // no longer exists.
            busy.release();
            // The page is gone: nobody asked for the chat any more.
            if (!self)
                return;
            // With a room the chat opens on it. Without one, including after an error, which is
            // not looked at here, the setup carries a light record of the player instead.
            ChatConversationSetup setup;
            setup.isPopup = true;
            if (room)
                setup.chatroom = room;
            else
                setup.player = QVPlayerLight::playerWithQuaPlayer(*shown);
            // The factory may return null, in which case no popup is shown.
            if (QVXViewController* popup =
                    ScreenFactory::create(QStringLiteral("QVXMultiChatViewController"), std::move(setup)))
                QVXMainWindowController::wController().showPopup(popup);
        });
}

void ProfileHeaderView::paintEvent(QPaintEvent*) {
    // The background picture: the page's purple deepening into the night blue of the table.
    QPainter p(this);
    // The gradient runs from the top left corner to the bottom right one and so follows the
    // current size.
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0, QVColors::profilePurple().darker(125));
    g.setColorAt(1, QColor(30, 36, 74));
    p.fillRect(rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 14));
    // Two faint circles, largely outside the header, leave arcs in it. At 1000 by 200 the first is
    // centred at (820, -60) with radius 220 and reaches down to 160; the second is centred at
    // (120, 300) with radius 180 and reaches up to 120. The radii depend on the height alone, so a
    // wider page moves the circles without stretching them.
    p.drawEllipse(QPointF(width() * 0.82, -height() * 0.3), height() * 1.1, height() * 1.1);
    p.drawEllipse(QPointF(width() * 0.12, height() * 1.5), height() * 0.9, height() * 0.9);
}

} // namespace qv
