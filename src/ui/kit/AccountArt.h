#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

class QPainter;
class QRect;

namespace qv {

// The pictures of the account screens, drawn in code: the logo and the icons of their buttons and
// fields. A picture the shared registry knows comes from there.
class AccountArt {
public:
    AccountArt() = delete;

    static QPixmap named(const QString& name, const QSize& size);
    // The picture in one colour, its alpha kept.
    static QPixmap tinted(const QPixmap& pixmap, const QColor& color);
    // The blue backdrop behind the account screens.
    static void paintBackground(QPainter& painter, const QRect& rect);
};

} // namespace qv
