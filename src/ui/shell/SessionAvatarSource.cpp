#include "ui/shell/SessionAvatarSource.h"

#include "platform/MainQueue.h"
#include "session/QVCache.h"
#include "session/QVCore.h"
#include "session/SessionPlayers.h"
#include "session/SessionRef.h"
#include "ui/kit/ImageRegistry.h"

#include <QImage>
#include <QMutex>

#include <memory>

namespace qv {

namespace {

// Runs the completion once. The session drops some roads silently (its object or its server client
// gone before the answer); the last copy of the guard then hands over no picture.
class OnceCompletion {
public:
    explicit OnceCompletion(AvatarSource::Completion completion)
        : m_completion(std::move(completion)) {}
    OnceCompletion(const OnceCompletion&) = delete;
    OnceCompletion& operator=(const OnceCompletion&) = delete;
    ~OnceCompletion() {
        // May be destroyed on the worker that read the disk cache: the call goes to the main thread.
        if (AvatarSource::Completion completion = take())
            MainQueue::post([completion] { completion(QPixmap()); });
    }

    void run(const QPixmap& avatar) {
        if (AvatarSource::Completion completion = take())
            completion(avatar);
    }

private:
    AvatarSource::Completion take() {
        QMutexLocker lock(&m_lock);
        return std::exchange(m_completion, nullptr);
    }

    QMutex m_lock;
    AvatarSource::Completion m_completion;
};

} // namespace

QPixmap SessionAvatarSource::cachedAvatar(qint64 playerID) const {
    return QPixmap::fromImage(QVCore::sharedCore().cache().avatarForPlayer(playerID));
}

void SessionAvatarSource::fetchAvatar(qint64 playerID, bool useCache, Completion completion) {
    auto once = std::make_shared<OnceCompletion>(std::move(completion));
    QVCore& core = QVCore::sharedCore();
    const SessionRef session(&core);
    core.players().getAvatarForPlayer(playerID, useCache,
                                      [once, session](const QImage& image, const ErrorPtr&) {
                                          if (!session) {
                                              once->run(QPixmap());
                                              return;
                                          }
                                          once->run(QPixmap::fromImage(image));
                                      });
}

QPixmap SessionAvatarSource::placeholder() const {
    return ImageRegistry::named(QStringLiteral("avatar"));
}

QPixmap SessionAvatarSource::cachedFacebookAvatar(const QString& facebookID) const {
    return QPixmap::fromImage(QVCore::sharedCore().cache().facebookAvatar(facebookID));
}

void SessionAvatarSource::cacheFacebookAvatar(const QPixmap& picture, const QString& facebookID) {
    if (!picture.isNull())
        QVCore::sharedCore().cache().cacheFacebookAvatar(picture.toImage(), facebookID);
}

} // namespace qv
