#pragma once

#include "records/QVQuaPlayer.h"
#include "ui/kit/QVXHomeRoundButton.h"

#include <QFont>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;

namespace qv {

class AttributedTextLabel;
class QVXAvatarView;
class QVXPlayerProfileViewController;

// The top band of a player's page: picture, pseudo, name, location with the flag, deals played, and
// the friend, follow, message and block buttons. It changes nothing on the server itself: every
// relation change goes through the page's requestRelation; the message button opens the chat.
class ProfileHeaderView : public QWidget {
    Q_OBJECT
public:
    explicit ProfileHeaderView(QWidget* parent = nullptr);

    // Once, after the page has fixed isMe and isUlvane: the own and the robot's header lose their
    // buttons for good.
    void setupHeader(QVXPlayerProfileViewController* page);
    void updateHeader(const QVQuaPlayerPtr& player);

    void onAvatar();
    void onFriend();
    void onFollow();
    void onMessage();
    void onBlock();

    const QVQuaPlayerPtr& player() const { return m_player; }
    QVXPlayerProfileViewController* parentVC() const;
    QVXAvatarView* avatarView() const { return m_avatarView; }
    QLabel* pseudoLabel() const { return m_pseudoLabel; }
    QLabel* nameLabel() const { return m_nameLabel; }
    AttributedTextLabel* locationLabel() const { return m_locationLabel; }
    QLabel* playedDealsLabel() const { return m_playedDealsLabel; }
    // Null on the own and the robot's header.
    QVXHomeRoundButton* friendButton() const { return m_friendButton; }
    QVXHomeRoundButton* followButton() const { return m_followButton; }
    QVXHomeRoundButton* messageButton() const { return m_messageButton; }
    QVXHomeRoundButton* blockButton() const { return m_blockButton; }
    // The picture name each button shows now.
    QString imageNameOf(const QVXHomeRoundButton* button) const;

    static constexpr int kWideHeight = 190;
    static constexpr int kNarrowHeight = 270;
    static constexpr int kNarrowWidth = 820;

    QSize sizeHint() const override { return {1000, height()}; }
    QSize minimumSizeHint() const override { return {400, height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setButton(QVXHomeRoundButton* button, const QString& image, const QString& captionKey, bool enabled);
    void sendRelation(qint64 mask, const std::optional<QString>& message = std::nullopt,
                      std::function<void(bool sent)> done = {});
    void openChat();
    void placeButtons();

    QVQuaPlayerPtr m_player;
    QPointer<QVXPlayerProfileViewController> m_parentVC;
    // The message of a friend request not yet taken by the server.
    QString m_requestDraft;
    QFont m_font;
    QVXAvatarView* m_avatarView = nullptr;
    QLabel* m_pseudoLabel = nullptr;
    QLabel* m_nameLabel = nullptr;
    AttributedTextLabel* m_locationLabel = nullptr;
    QLabel* m_playedDealsLabel = nullptr;
    QPointer<QVXHomeRoundButton> m_friendButton;
    QPointer<QVXHomeRoundButton> m_followButton;
    QPointer<QVXHomeRoundButton> m_messageButton;
    QPointer<QVXHomeRoundButton> m_blockButton;
    QWidget* m_buttonsBar = nullptr;
    QHBoxLayout* m_topRow = nullptr;
    QHBoxLayout* m_bottomRow = nullptr;
    bool m_narrow = false;
    QHash<const QVXHomeRoundButton*, QString> m_imageNames;
};

} // namespace qv
