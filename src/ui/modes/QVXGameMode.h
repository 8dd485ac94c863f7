#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qv {

// One card of the chooser as drawn: texts, icon, action and the count read at each drawing.
class QVXGameMode {
public:
    using Handler = std::function<void()>;
    using BadgeHandler = std::function<qint64()>;

    // Empty texts and the "defi-defi" icon.
    QVXGameMode();
    // Texts, icon and keys replace the defaults only when given.
    QVXGameMode(const std::optional<QString>& title, const std::optional<QString>& descr,
                const std::optional<QPixmap>& image, Handler handler, BadgeHandler badgeHandler,
                const std::optional<QStringList>& newKeys);

    QString title;
    QString descr;
    QPixmap image;
    Handler handler;
    BadgeHandler badgeHandler;
    std::optional<QStringList> newkeys;
    qint32 index = 0;
};

} // namespace qv
