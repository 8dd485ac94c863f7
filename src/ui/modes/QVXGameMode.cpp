/*
 * Builds a card's values by delegating to the default constructor first, so an absent optional
 * leaves its default standing.
 */
#include "ui/modes/QVXGameMode.h"

#include "ui/shell/ModeArt.h"

namespace qv {

QVXGameMode::QVXGameMode()
    : image(ModeArt::named(QStringLiteral("defi-defi"), QSizeF(80, 80))) {}

QVXGameMode::QVXGameMode(const std::optional<QString>& title, const std::optional<QString>& descr,
                         const std::optional<QPixmap>& image, Handler handler, BadgeHandler badgeHandler,
                         const std::optional<QStringList>& newKeys)
    : QVXGameMode() {
    if (title)
        this->title = *title;
    if (descr)
        this->descr = *descr;
    if (image)
        this->image = *image;
    if (newKeys)
        newkeys = newKeys;
    // Both callables are stored as passed, even when empty, so a caller has to test them before
    // the call.
    this->handler = std::move(handler);
    this->badgeHandler = std::move(badgeHandler);
}

} // namespace qv
