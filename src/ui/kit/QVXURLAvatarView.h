#pragma once

#include "ui/kit/QVXURLImageView.h"

#include <functional>
#include <optional>

namespace qv {

class FlagViewX;
class QVXOnlineView;
class ScaledImageView;
struct Notification;

// A player's avatar drawn as a circle, with an online dot, a country flag and a badge. It follows
// the notifications about the player's avatar, connection and record.
class QVXURLAvatarView : public QVXURLImageView {
    Q_OBJECT
public:
    explicit QVXURLAvatarView(QWidget* parent = nullptr);
    explicit QVXURLAvatarView(const QRect& frame, QWidget* parent = nullptr);
    ~QVXURLAvatarView() override;

    // "https://<host>/quavindel-player/<id>/avatar.jpg"
    static QString avatarUrl(const QString& host, qint64 playerID);

    std::optional<qint64> playerID() const { return m_playerID; }
    // Returns at once; the avatar comes from the cache or, later, from the session.
    void setPlayer(qint64 playerID, bool hasAvatar, bool forceReload = false);
    void updateIcons();

    bool connected() const { return m_connected; }
    void setConnected(bool connected);
    std::optional<QString> countryCode() const { return m_countryCode; }
    void setCountryCode(const std::optional<QString>& code);
    bool displayIcons() const { return m_displayIcons; }
    void setDisplayIcons(bool display) { m_displayIcons = display; }

    // Stored for the view's users only.
    bool hideConnectionStatus() const { return m_hideConnectionStatus; }
    void setHideConnectionStatus(bool hide) { m_hideConnectionStatus = hide; }
    bool clickable() const { return m_clickable; }
    void setClickable(bool clickable) { m_clickable = clickable; }
    bool fullScreenable() const { return m_fullScreenable; }
    void setFullScreenable(bool fullScreenable) { m_fullScreenable = fullScreenable; }
    std::optional<QString> pseudo() const { return m_pseudo; }
    void setPseudo(const std::optional<QString>& pseudo) { m_pseudo = pseudo; }
    std::function<void()> handler() const { return m_handler; }
    void setHandler(std::function<void()> handler) { m_handler = std::move(handler); }

    QVXOnlineView* onlineView() const { return m_onlineView; }
    ScaledImageView* iconView() const { return m_iconView; }
    FlagViewX* flagView() const { return m_flagView; }
    // The picture name the badge shows, empty for none.
    QString iconName() const { return m_iconName; }

    QPixmap placeholderImage() const override;

    void playerAvatarChanged(const Notification& notification);
    void connectionStatusChanged(const Notification& notification);
    void playerChanged(const Notification& notification);

protected:
    void layoutSubviews() override;

private:
    void setupAvatar();
    void setIcon(const QString& name);
    void showDot();
    // The notification's "playerID" when it is an integer and names the player shown.
    bool concernsShownPlayer(const Notification& notification) const;

    std::optional<qint64> m_playerID;
    bool m_hideConnectionStatus = false;
    QVXOnlineView* m_onlineView = nullptr;
    ScaledImageView* m_iconView = nullptr;
    FlagViewX* m_flagView = nullptr;
    bool m_clickable = true;
    bool m_fullScreenable = false;
    std::optional<QString> m_pseudo;
    std::function<void()> m_handler;
    bool m_displayIcons = false;
    bool m_connected = false;
    std::optional<QString> m_countryCode;
    QString m_iconName;
};

} // namespace qv
