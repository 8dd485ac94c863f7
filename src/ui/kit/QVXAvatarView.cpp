/*
 * Shows one picture with a dot, flag and badge over it, and keeps them current as players change.
 * Each picture setter takes a new request number, then shows what it has at hand or starts a load;
 * the answer reaches showPicture only if its number is still the latest. Notifications are matched
 * against m_currentPlayerID and lead back to setPlayerID, updateIcons or setConnected. Geometry is
 * computed y-up in frames and flipped by toWidget when updateFrames lays out the children.
 */
#include "ui/kit/QVXAvatarView.h"

#include "platform/Config.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/QVLog.h"
#include "records/PlayerNotifications.h"
#include "ui/kit/AvatarSource.h"
#include "ui/kit/ConnectionStatusView.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/ImageLoader.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/KitShell.h"
#include "ui/kit/PictureCache.h"
#include "ui/kit/PlayerDirectory.h"
#include "ui/kit/ScaledImageView.h"
#include "ui/kit/UINotifications.h"

#include <QMouseEvent>
#include <QPointer>
#include <QUrl>

#include <cmath>

namespace qv {

namespace {

// None without a directory or a signed-in player; an empty optional equals no id, so comparisons
// with it then treat the shown player as someone else.
std::optional<qint64> signedInPlayer() {
    const auto directory = PlayerDirectory::installed();
    return directory ? directory->signedInPlayerID() : std::nullopt;
}

std::optional<qint64> notifiedPlayer(const Notification& notification) {
    const auto it = notification.userInfo.constFind(QStringLiteral("playerID"));
    if (it == notification.userInfo.cend())
        return std::nullopt;
    // The flag tells a real id 0 from a value that is not a number, which also converts to 0.
    bool ok = false;
    const qint64 id = it->toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

} // namespace

QVXAvatarView::QVXAvatarView(QWidget* parent)
    : QWidget(parent) {
    // Later children lie above earlier ones, so the picture is made first and the flag, badge and
    // dot cover it.
    m_imageView = new ScaledImageView(this);
    m_imageView->setScaling(ScaledImageView::Scaling::UpOrDownProportionally);
    m_flagView = new FlagViewX(this);
    // Presses on the flag go through to what lies beneath, so it does not block a click on the
    // avatar.
    m_flagView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_flagView->hide();
    m_iconView = new ScaledImageView(this);
    m_iconView->setScaling(ScaledImageView::Scaling::UpOrDownProportionally);
    m_connectedView = new ConnectionStatusView(this);
    m_connectedView->hide();

    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(kPlayerAvatarChanged, this, [this](const Notification& n) { playerAvatarChanged(n); });
    center.addObserver(kNotifPlayerChanged, this, [this](const Notification& n) { playerChanged(n); });
    center.addObserver(kNotifPlayerConnectionStatusChanged, this,
                       [this](const Notification& n) { connectionStatusChanged(n); });
    updateFrames();
}

QVXAvatarView::~QVXAvatarView() {
    // The observers capture a bare this, so they must not outlive the view.
    NotificationCenter::defaultCenter().removeObserver(this);
}

// At 50 × 50 with a border the picture is 46 × 46 at (2, 2), the badge 20 × 20 at the top right,
// or bottom right in chat, the dot 10 × 10 at (38, 2) and the flag 15 × 10.5 at (2, 2).
QVXAvatarView::Frames QVXAvatarView::frames(const QSizeF& size, bool dontShowBorder, bool chatDisplay) {
    const qreal w = size.width(), h = size.height();
    Frames f;
    f.picture = dontShowBorder ? QRectF(0, 0, w, h) : QRectF(2, 2, w - 4, h - 4);
    const qreal s = std::round(w * 0.4);
    f.badge = chatDisplay ? QRectF(w - s, 0, s, s) : QRectF(w - s, h - s, s, s);
    const qreal d = w / 5;
    f.dot = QRectF(w - 2 - d, 2, d, d);
    f.flag = QRectF(2, 2, 0.3 * w, 0.21 * w);
    return f;
}

// The top edge is what remains above the rectangle: in a height of 50, a dot at y 2 and 10 high
// lands at 50 - 2 - 10 = 38.
QRectF QVXAvatarView::toWidget(const QRectF& yUp, qreal height) {
    return {yUp.x(), height - yUp.y() - yUp.height(), yUp.width(), yUp.height()};
}

std::optional<QString> QVXAvatarView::facebookPictureUrl(const QString& host, const QString& facebookID) {
    if (host.isEmpty() || facebookID.isEmpty())
        return std::nullopt;
    // Only the ASCII digits pass; digits of other scripts are refused too.
    for (const QChar c : facebookID) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    // Both values go in with one arg call, so a "%2" inside the host would not be taken for a
    // placeholder.
    return QStringLiteral("https://%1/v2.8/%2/picture?width=256&height=256")
        .arg(host, QString::fromLatin1(QUrl::toPercentEncoding(facebookID)));
}

void QVXAvatarView::updateFrames() {
    const Frames f = frames(QSizeF(size()), m_dontShowBorder, m_chatDisplay);
    const qreal h = height();
    const QRect picture = toWidget(f.picture, h).toRect();
    m_imageView->setGeometry(picture);
    // Half the picture's width makes a circle when the view is square: 46 wide gives 23.
    m_imageView->setCornerRadius(m_rounded ? picture.width() / 2.0 : 0);
    m_iconView->setGeometry(toWidget(f.badge, h).toRect());
    m_connectedView->setGeometry(toWidget(f.dot, h).toRect());
    m_flagView->setGeometry(toWidget(f.flag, h).toRect());
}

void QVXAvatarView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateFrames();
}

void QVXAvatarView::setChatDisplay(bool chatDisplay) {
    m_chatDisplay = chatDisplay;
    updateFrames();
}

void QVXAvatarView::setDontShowBorder(bool dontShowBorder) {
    m_dontShowBorder = dontShowBorder;
    updateFrames();
}

void QVXAvatarView::setRounded(bool rounded) {
    m_rounded = rounded;
    updateFrames();
}

void QVXAvatarView::showPicture(const QPixmap& picture) {
    m_storedImage = picture;
    m_imageView->setPixmap(picture);
    updateFrames();
}

QPixmap QVXAvatarView::getGenericAvatar() {
    return ImageRegistry::named(QStringLiteral("avatar"));
}

void QVXAvatarView::setImage(const QPixmap& image) {
    // The new number makes a load still under way miss its check, so it cannot replace this
    // picture. The player id stays as it was.
    nextRequest();
    showPicture(image);
}

void QVXAvatarView::setGenericAvatar() {
    nextRequest();
    showPicture(getGenericAvatar());
}

void QVXAvatarView::clearImage() {
    nextRequest();
    showPicture({});
}

void QVXAvatarView::setAvailableSpot() {
    nextRequest();
    showPicture(ImageRegistry::named(QStringLiteral("icon-placedisponible")));
    m_currentPlayerID = kNoPlayer;
    // Clicking stays off when a player is set later, until setClickable turns it on again; an
    // enabled handler still runs.
    m_clickable = false;
}

void QVXAvatarView::setPlayerID(qint64 playerID, bool hasAvatar) {
    const quint64 request = nextRequest();
    // Set before updateIcons, which looks up the record by this id.
    m_currentPlayerID = playerID;
    updateIcons();
    if (playerID == kNoPlayer) {
        showPicture(ImageRegistry::named(QStringLiteral("avatar-Quavindel")));
        return;
    }
    if (!hasAvatar) {
        showPicture(getGenericAvatar());
        return;
    }
    const auto source = AvatarSource::installed();
    const QPixmap cached = source ? source->cachedAvatar(playerID) : QPixmap();
    if (!cached.isNull()) {
        showPicture(cached);
        return;
    }
    // Stands in while the fetch runs, and stays if there is no source or the answer is null.
    showPicture(getGenericAvatar());
    if (!source)
        return;
    // The answer may come after the view is destroyed, so the callback holds a guarded pointer and
    // tests it first.
    const QPointer<QVXAvatarView> self(this);
    source->fetchAvatar(playerID, true, [self, request](const QPixmap& avatar) {
        if (!self || avatar.isNull())
            return;
        if (self->m_generation != request) {
            QVLog::info(QStringLiteral("player has changed"));
            return;
        }
        self->showPicture(avatar);
    });
}

void QVXAvatarView::setFacebookID(const std::optional<QString>& facebookID) {
    const quint64 request = nextRequest();
    if (!facebookID) {
        showPicture(getGenericAvatar());
        return;
    }
    // The marker replaces the former player's id, so notifications about that player no longer
    // match this view.
    m_currentPlayerID = kFacebook;
    m_facebookID = facebookID;
    const auto source = AvatarSource::installed();
    const QPixmap cached = source ? source->cachedFacebookAvatar(*facebookID) : QPixmap();
    if (!cached.isNull()) {
        showPicture(cached);
        return;
    }
    showPicture(getGenericAvatar());
    const auto address = facebookPictureUrl(Config::string(QStringLiteral("facebookGraphHost")), *facebookID);
    if (!address)
        return;
    const QString id = *facebookID;
    const QPointer<QVXAvatarView> self(this);
    ImageLoader::installed()->load(QUrl(*address), [self, request, id](const QImage& image) {
        if (image.isNull())
            return;
        const QPixmap picture = QPixmap::fromImage(image);
        // Cached before the view is checked: the picture is good for its id even if this view is
        // gone or shows something else by now.
        if (const auto source = AvatarSource::installed())
            source->cacheFacebookAvatar(picture, id);
        if (self && self->m_generation == request)
            self->showPicture(picture);
    });
}

void QVXAvatarView::setURL(const std::optional<QString>& url, bool isAvatar) {
    const quint64 request = nextRequest();
    m_imageURL = url;
    // Without an address, only an avatar view falls back to the generic picture; otherwise the
    // current one stays.
    if (!url) {
        if (isAvatar)
            showPicture(getGenericAvatar());
        return;
    }
    const bool png = PictureCache::isPngUrl(*url);
    const QString key = PictureCache::keyForUrl(*url, png);
    const auto cache = PictureCache::installed();
    const QPixmap cached = cache ? cache->picture(key) : QPixmap();
    if (!cached.isNull()) {
        showPicture(cached);
        return;
    }
    const QUrl address(*url);
    if (!ImageLoader::isAllowedAddress(address))
        return;
    const QPointer<QVXAvatarView> self(this);
    // The key is captured with the request, so the picture is stored under the address it was
    // loaded from. An outdated answer is dropped before it is stored.
    ImageLoader::installed()->load(address, [self, request, key](const QImage& image) {
        if (!self || self->m_generation != request)
            return;
        // The loader does not tell a failed read from data that make no picture: both show the
        // generic avatar, so that a reused view never keeps another player's picture.
        if (image.isNull()) {
            self->showPicture(getGenericAvatar());
            return;
        }
        const QPixmap picture = QPixmap::fromImage(image);
        if (const auto store = PictureCache::installed())
            store->storePicture(picture, key);
        self->showPicture(picture);
    });
}

void QVXAvatarView::setCountryCode(const std::optional<QString>& code) {
    if (code) {
        m_flagView->setFlag(*code);
        m_flagView->show();
    } else {
        m_flagView->hide();
    }
}

void QVXAvatarView::setConnected(bool connected) {
    m_connected = connected;
    // Being connected shows the dot except on the signed-in player's own avatar; being
    // disconnected hides it except for the robot.
    if (connected)
        m_connectedView->setVisible(m_currentPlayerID != signedInPlayer());
    else
        m_connectedView->setVisible(m_currentPlayerID == kRobot);
}

void QVXAvatarView::setIcon(const QString& name) {
    m_iconName = name;
    m_iconView->setPixmap(name.isEmpty() ? QPixmap() : ImageRegistry::named(name));
}

void QVXAvatarView::updateIcons() {
    const auto directory = PlayerDirectory::installed();
    // kNoPlayer and kFacebook have no record, so they skip the lookup and take the branch that
    // clears the badge.
    const bool hasRecord = m_currentPlayerID >= 0 || m_currentPlayerID == kRobot;
    const auto record = directory && hasRecord ? directory->playerRecord(m_currentPlayerID) : std::nullopt;
    if (!record) {
        // A reused view keeps nothing of the player it showed before.
        setIcon({});
        if (m_currentPlayerID != kRobot)
            m_connectedView->hide();
        return;
    }
    m_connected = record->connected;
    const bool own = m_currentPlayerID == signedInPlayer();
    // The connection and icon switches are read here, so changing one shows at the next
    // updateIcons.
    m_connectedView->setVisible(!own && m_connected && !m_dontShowConnection);
    // One badge fits, so order decides: a pending friendship not marked as requesting comes before
    // the pair badge.
    if (!m_displayIcons || m_chatDisplay)
        setIcon({});
    else if (record->pendingFriendShip && !record->isRequestingFriendShip)
        setIcon(QStringLiteral("ami_pastille"));
    else if (record->hasPerPairBadge)
        setIcon(QStringLiteral("2players"));
    else
        setIcon({});
}

void QVXAvatarView::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    // The base handler ignores the press, so accepting must come after it; otherwise the press
    // would also travel to the parent widget.
    event->accept();
    onClick();
}

void QVXAvatarView::onClick() {
    // An enabled handler replaces the default action and runs whatever m_clickable or the player
    // id says. With m_enable off, the click falls through to the default.
    if (m_handler && m_enable) {
        m_handler();
        return;
    }
    if (!m_clickable || m_currentPlayerID == kNoPlayer)
        return;
    const auto shell = KitShell::installed();
    if (!shell)
        return;
    // Full screen comes first and does not depend on the current screen; a profile opens only from
    // the main one.
    if (m_fullScreenable)
        shell->showAvatarFullScreen(m_currentPlayerID);
    else if (shell->isMainScreenCurrent())
        shell->showProfile(m_currentPlayerID);
}

bool QVXAvatarView::concernsCurrentPlayer(const Notification& notification) const {
    // A notification without a readable id gives none, which equals no player, not even kNoPlayer.
    return notifiedPlayer(notification) == m_currentPlayerID;
}

void QVXAvatarView::playerAvatarChanged(const Notification& notification) {
    if (!concernsCurrentPlayer(notification))
        return;
    const qint64 id = m_currentPlayerID;
    const bool hasAvatar = notification.userInfo.value(QStringLiteral("hasAvatar")).toBool();
    MainQueue::post(this, [this, id, hasAvatar] {
        // The view may be given another player before the posted call runs, so the id is compared
        // again. A missing "hasAvatar" reads false and gives the generic avatar.
        if (m_currentPlayerID == id)
            setPlayerID(id, hasAvatar);
    });
}

void QVXAvatarView::playerChanged(const Notification& notification) {
    if (!concernsCurrentPlayer(notification))
        return;
    // Needs no second id check, as updateIcons reads the id current when it runs.
    MainQueue::post(this, [this] { updateIcons(); });
}

void QVXAvatarView::connectionStatusChanged(const Notification& notification) {
    if (!concernsCurrentPlayer(notification))
        return;
    // Applied at once, not posted; a missing "connected" counts as disconnected.
    setConnected(notification.userInfo.value(QStringLiteral("connected")).toBool());
}

} // namespace qv
