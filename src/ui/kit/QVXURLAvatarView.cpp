/*
 * Shows one player's picture with a dot, flag and badge laid over it. setPlayer is the centre: it
 * cancels the running load, records the player, then shows the cached picture or the placeholder
 * until a fetched one arrives. The notification handlers drop notices about other players, and
 * post their change to the main queue instead of touching widgets where the notice arrives. Host,
 * sign-in and records come from PlayerDirectory, pictures from AvatarSource; lacking either,
 * setPlayer settles for the placeholder.
 */
#include "ui/kit/QVXURLAvatarView.h"

#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "records/PlayerNotifications.h"
#include "ui/kit/AvatarSource.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/PlayerDirectory.h"
#include "ui/kit/QVXOnlineView.h"
#include "ui/kit/ScaledImageView.h"
#include "ui/kit/UINotifications.h"

#include <QPointer>

namespace qv {

namespace {

// Accepts integer types only: a string "42" or a double 42.0 gives nullopt, although QVariant
// could convert both.
std::optional<qint64> integerValue(const QVariantMap& info, const QString& key) {
    const auto it = info.constFind(key);
    if (it == info.cend())
        return std::nullopt;
    switch (it->typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return it->toLongLong();
    default:
        return std::nullopt;
    }
}

// An unset playerID is ruled out first, so a view without a player never counts as the signed-in
// one's.
bool isSignedInPlayer(std::optional<qint64> playerID) {
    const auto directory = PlayerDirectory::installed();
    return playerID && directory && directory->signedInPlayerID() == playerID;
}

// A missing key or a non-bool, such as the integer 1, gives nullopt, which callers can tell from a
// real false.
std::optional<bool> boolValue(const QVariantMap& info, const QString& key) {
    const auto it = info.constFind(key);
    if (it == info.cend() || it->typeId() != QMetaType::Bool)
        return std::nullopt;
    return it->toBool();
}

} // namespace

QVXURLAvatarView::QVXURLAvatarView(QWidget* parent)
    : QVXURLImageView(parent) {
    setupAvatar();
}

QVXURLAvatarView::QVXURLAvatarView(const QRect& frame, QWidget* parent)
    : QVXURLImageView(frame, parent) {
    setupAvatar();
}

QVXURLAvatarView::~QVXURLAvatarView() {
    // The handlers capture this, so they must leave the centre before the view is gone.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void QVXURLAvatarView::setupAvatar() {
    // Only stored here; the base class applies it in the layout pass below.
    setStyle(rounded);
    m_onlineView = new QVXOnlineView(this);
    m_flagView = new FlagViewX(this);
    m_iconView = new ScaledImageView(this);
    m_iconView->setScaling(ScaledImageView::Scaling::UpOrDownProportionally);
    m_onlineView->hide();
    m_flagView->hide();
    imageView()->setScaling(ScaledImageView::Scaling::UpOrDownProportionally);
    layoutSubviews();

    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(kPlayerAvatarChanged, this, [this](const Notification& n) { playerAvatarChanged(n); });
    center.addObserver(kNotifPlayerChanged, this, [this](const Notification& n) { playerChanged(n); });
    center.addObserver(kNotifPlayerConnectionStatusChanged, this,
                       [this](const Notification& n) { connectionStatusChanged(n); });
}

void QVXURLAvatarView::layoutSubviews() {
    QVXURLImageView::layoutSubviews();
    // m_onlineView stands for all three overlays, which setupAvatar makes together; before that
    // there is nothing to place.
    if (!m_onlineView)
        return;
    // Dot at the lower right, flag at the lower left and badge at the upper right, each on the
    // circle's edge so that the face stays clear.
    const int w = width(), h = height();
    // Sizes follow the width and are cut to whole pixels: at 34 x 34 the dot is 8 at (26, 26), the
    // flag 11 x 8 at (0, 26) and the badge 10 at (24, 0). At width 20 the minimums apply: 6, 8 and
    // 8.
    const int dot = qMax(6, int(w * 0.26));
    m_onlineView->setGeometry(w - dot, h - dot, dot, dot);
    const int flagW = qMax(8, int(w * 0.34)), flagH = flagW * 3 / 4;
    m_flagView->setGeometry(0, h - flagH, flagW, flagH);
    const int badge = qMax(8, int(w * 0.32));
    m_iconView->setGeometry(w - badge, 0, badge, badge);
}

QString QVXURLAvatarView::avatarUrl(const QString& host, qint64 playerID) {
    // One arg() call fills all three markers, so a "%2" inside the host would not be replaced in
    // turn.
    return QStringLiteral("https://%1/%2/%3/avatar.jpg")
        .arg(host, QStringLiteral("quavindel-player"), QString::number(playerID));
}

QPixmap QVXURLAvatarView::placeholderImage() const {
    return ImageRegistry::named(QStringLiteral("avatar"));
}

void QVXURLAvatarView::setPlayer(qint64 playerID, bool hasAvatar, bool forceReload) {
    cancelLoading();
    m_playerID = playerID;
    // Whether the dot may show depends on the player, so it is worked out again once m_playerID
    // has changed.
    showDot();
    const auto source = AvatarSource::installed();
    const auto directory = PlayerDirectory::installed();
    const std::optional<QString> host = directory ? directory->currentServerHost() : std::nullopt;
    if (!source || !host || host->isEmpty() || !hasAvatar) {
        // No address is current any more: a download still running for one must not land.
        setUrlString(std::nullopt);
        showPlaceholder();
        return;
    }
    setUrlString(avatarUrl(*host, playerID));
    const QPixmap cached = source->cachedAvatar(playerID);
    if (!cached.isNull()) {
        setImage(cached);
        // With forceReload the cached picture only bridges the wait for the fetched one.
        if (!forceReload)
            return;
    } else {
        showPlaceholder();
    }
    // The answer may come after the view is destroyed or shows someone else: after setPlayer(7)
    // and then setPlayer(9), a picture for 7 fails the ID test and is dropped.
    const QPointer<QVXURLAvatarView> self(this);
    source->fetchAvatar(playerID, true, [self, playerID](const QPixmap& avatar) {
        // A failed request leaves what is shown, the cached picture included.
        if (self && self->m_playerID == playerID && !avatar.isNull())
            self->setImage(avatar);
    });
}

void QVXURLAvatarView::setConnected(bool connected) {
    m_connected = connected;
    showDot();
}

// m_connected keeps the real state even while the dot is held back, so connected() still reports
// it.
void QVXURLAvatarView::showDot() {
    // As on every avatar, the signed-in player's own never shows the dot.
    m_onlineView->setVisible(m_connected && !isSignedInPlayer(m_playerID));
}

void QVXURLAvatarView::setCountryCode(const std::optional<QString>& code) {
    m_countryCode = code;
    if (code) {
        m_flagView->setFlag(*code);
        m_flagView->show();
    } else {
        m_flagView->hide();
    }
}

void QVXURLAvatarView::setIcon(const QString& name) {
    m_iconName = name;
    // An empty name clears the badge with a null picture; the badge view itself is not hidden.
    m_iconView->setPixmap(name.isEmpty() ? QPixmap() : ImageRegistry::named(name));
}

// Reads the directory's record afresh and changes nothing without one. setDisplayIcons only stores
// its flag, so a change shows at the next call here; the connection is updated even with icons
// off. A pending friendship outranks the pair badge, but if isRequestingFriendShip is also set,
// the choice falls through to "2players" or none.
void QVXURLAvatarView::updateIcons() {
    if (!m_playerID)
        return;
    const auto directory = PlayerDirectory::installed();
    const auto record = directory ? directory->playerRecord(*m_playerID) : std::nullopt;
    if (!record)
        return;
    setConnected(record->connected);
    if (!m_displayIcons)
        setIcon({});
    else if (record->pendingFriendShip && !record->isRequestingFriendShip)
        setIcon(QStringLiteral("ami_pastille"));
    else if (record->hasPerPairBadge)
        setIcon(QStringLiteral("2players"));
    else
        setIcon({});
}

bool QVXURLAvatarView::concernsShownPlayer(const Notification& notification) const {
    const auto id = integerValue(notification.userInfo, QStringLiteral("playerID"));
    return id && m_playerID && *id == *m_playerID;
}

void QVXURLAvatarView::playerAvatarChanged(const Notification& notification) {
    if (!concernsShownPlayer(notification))
        return;
    const auto hasAvatar = boolValue(notification.userInfo, QStringLiteral("hasAvatar"));
    if (!hasAvatar)
        return;
    // concernsShownPlayer has already found m_playerID set. The values are copied out because the
    // posted call runs after the notification may be gone.
    const qint64 id = *m_playerID;
    const bool has = *hasAvatar;
    // Forced, since a cached picture may be the one just replaced.
    MainQueue::post(this, [this, id, has] { setPlayer(id, has, true); });
}

void QVXURLAvatarView::connectionStatusChanged(const Notification& notification) {
    if (!concernsShownPlayer(notification))
        return;
    const auto connected = boolValue(notification.userInfo, QStringLiteral("connected"));
    if (!connected)
        return;
    const bool value = *connected;
    MainQueue::post(this, [this, value] { setConnected(value); });
}

void QVXURLAvatarView::playerChanged(const Notification& notification) {
    if (!concernsShownPlayer(notification))
        return;
    // The notice's contents are not passed on: updateIcons reads the record when it runs.
    MainQueue::post(this, [this] { updateIcons(); });
}

} // namespace qv
