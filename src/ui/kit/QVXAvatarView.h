#pragma once

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <optional>

namespace qv {

class ConnectionStatusView;
class FlagViewX;
class ScaledImageView;
struct Notification;

// The square picture of a player: an avatar, a Facebook picture or a picture at an address, with
// the connection dot, the country flag and a badge over it. A click opens the player's profile or
// the full-screen avatar, or runs the owner's handler.
class QVXAvatarView : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kNoPlayer = -1;
    static constexpr qint64 kRobot = -2;
    static constexpr qint64 kFacebook = -10;

    // Where the parts go in a view of that size, y growing upwards from the bottom left.
    struct Frames {
        QRectF picture;
        QRectF badge;
        QRectF dot;
        QRectF flag;
    };
    static Frames frames(const QSizeF& size, bool dontShowBorder, bool chatDisplay);
    // A rectangle given y-up in a view of that height, in the widget's own coordinates.
    static QRectF toWidget(const QRectF& yUp, qreal height);
    // "https://<host>/v2.8/<id>/picture?width=256&height=256"; none for an id that is not all
    // digits or without a host.
    static std::optional<QString> facebookPictureUrl(const QString& host, const QString& facebookID);

    explicit QVXAvatarView(QWidget* parent = nullptr);
    ~QVXAvatarView() override;

    qint64 currentPlayerID() const { return m_currentPlayerID; }
    void setPlayerID(qint64 playerID, bool hasAvatar);
    void setFacebookID(const std::optional<QString>& facebookID);
    void setURL(const std::optional<QString>& url, bool isAvatar);
    void setAvailableSpot();
    void setImage(const QPixmap& image);
    void setGenericAvatar();
    static QPixmap getGenericAvatar();
    void clearImage();
    void setCountryCode(const std::optional<QString>& code);
    void setConnected(bool connected);
    bool connected() const { return m_connected; }
    void updateIcons();

    bool clickable() const { return m_clickable; }
    void setClickable(bool clickable) { m_clickable = clickable; }
    bool chatDisplay() const { return m_chatDisplay; }
    void setChatDisplay(bool chatDisplay);
    bool enable() const { return m_enable; }
    void setEnable(bool enable) { m_enable = enable; }
    std::optional<QString> facebookID() const { return m_facebookID; }
    std::optional<QString> imageURL() const { return m_imageURL; }
    bool dontShowBorder() const { return m_dontShowBorder; }
    void setDontShowBorder(bool dontShowBorder);
    bool dontShowConnection() const { return m_dontShowConnection; }
    void setDontShowConnection(bool dontShowConnection) { m_dontShowConnection = dontShowConnection; }
    bool displayIcons() const { return m_displayIcons; }
    void setDisplayIcons(bool displayIcons) { m_displayIcons = displayIcons; }
    bool rounded() const { return m_rounded; }
    void setRounded(bool rounded);
    bool fullScreenable() const { return m_fullScreenable; }
    void setFullScreenable(bool fullScreenable) { m_fullScreenable = fullScreenable; }
    std::function<void()> handler() const { return m_handler; }
    void setHandler(std::function<void()> handler) { m_handler = std::move(handler); }

    QPixmap storedImage() const { return m_storedImage; }
    ScaledImageView* imageView() const { return m_imageView; }
    ScaledImageView* iconView() const { return m_iconView; }
    ConnectionStatusView* connectedView() const { return m_connectedView; }
    FlagViewX* flagView() const { return m_flagView; }
    // The picture name the badge shows, empty for none.
    QString iconName() const { return m_iconName; }

    void onClick();
    void updateFrames();

    QSize sizeHint() const override { return {50, 50}; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Shows a picture of the current request; the public setters also start a new request.
    void showPicture(const QPixmap& picture);
    // Every new picture request gets a new number: a late answer for an older one never lands.
    quint64 nextRequest() { return ++m_generation; }
    void setIcon(const QString& name);
    void playerAvatarChanged(const Notification& notification);
    void playerChanged(const Notification& notification);
    void connectionStatusChanged(const Notification& notification);
    bool concernsCurrentPlayer(const Notification& notification) const;

    qint64 m_currentPlayerID = kNoPlayer;
    bool m_clickable = true;
    bool m_chatDisplay = false;
    bool m_enable = true;
    std::optional<QString> m_facebookID;
    std::optional<QString> m_imageURL;
    bool m_dontShowBorder = false;
    bool m_dontShowConnection = false;
    bool m_displayIcons = true;
    bool m_rounded = true;
    bool m_fullScreenable = false;
    std::function<void()> m_handler;

    QPixmap m_storedImage;
    bool m_connected = false;
    quint64 m_generation = 0;
    QString m_iconName;
    ScaledImageView* m_imageView = nullptr;
    FlagViewX* m_flagView = nullptr;
    ScaledImageView* m_iconView = nullptr;
    ConnectionStatusView* m_connectedView = nullptr;
};

} // namespace qv
