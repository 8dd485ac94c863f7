/*
 * Shows a country's flag in a widget that lets mouse events through, with its pictures looked up
 * by name in ImageRegistry. A code goes through the alias table first and becomes "00" if the
 * registry lacks the resulting name. Painting asks the registry again for the named flag at the
 * current size and falls back to the stored picture; one given with setImage() is simply
 * stretched.
 */
#include "ui/kit/FlagViewX.h"

#include "ui/kit/ImageRegistry.h"
#include "ui/kit/QVColors.h"

#include <QHash>
#include <QPainter>

namespace qv {

FlagViewX::FlagViewX(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

QString FlagViewX::aliasForCountry(const QString& code) {
    static const QHash<QString, QString> aliases = {
        {QStringLiteral("AC"), QStringLiteral("SH")}, {QStringLiteral("TA"), QStringLiteral("SH")},
        {QStringLiteral("IC"), QStringLiteral("ES")}, {QStringLiteral("EA"), QStringLiteral("ES")},
        {QStringLiteral("CP"), QStringLiteral("FR")}, {QStringLiteral("FX"), QStringLiteral("FR")},
        {QStringLiteral("DG"), QStringLiteral("IO")}, {QStringLiteral("UK"), QStringLiteral("GB")},
        {QStringLiteral("EU"), QStringLiteral("00")}, {QStringLiteral("SU"), QStringLiteral("RU")}};
    // One lookup, not a chain: an alias must name its final flag directly. Codes are matched as
    // given, so lower case finds no alias.
    return aliases.value(code, code);
}

QString FlagViewX::registryName(const QString& flagName) {
    return QStringLiteral("flag-") + flagName;
}

QString FlagViewX::imageNameForCountry(const QString& code) {
    const QString name = aliasForCountry(code);
    return ImageRegistry::contains(registryName(name)) ? name : QStringLiteral("00");
}

QPixmap FlagViewX::imageForCountry(const QString& code) {
    return ImageRegistry::named(registryName(imageNameForCountry(code)));
}

QRectF FlagViewX::flagRect(const QSizeF& size) {
    const qreal w = size.width();
    // A view of 30 × 15 gets a box 21 high that starts at -3, so a flat view crops the flag evenly
    // instead of squeezing it.
    return {0, size.height() / 2 - 0.35 * w, w, 0.7 * w};
}

void FlagViewX::setFlag(const QString& code) {
    m_shownName = imageNameForCountry(code);
    setImage(ImageRegistry::named(registryName(m_shownName)));
    // Must follow setImage(), which clears the mark.
    m_drawnByName = true;
}

void FlagViewX::setImage(const QPixmap& image) {
    m_image = image;
    m_drawnByName = false;
    update();
}

void FlagViewX::setBorder(bool on) {
    m_border = on;
    update();
}

QSize FlagViewX::sizeHint() const {
    return {30, 21};
}

void FlagViewX::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = flagRect(QSizeF(size()));
    // A flag of our own is drawn at the view's size rather than stretched from its own.
    const QPixmap sharp =
        m_drawnByName ? ImageRegistry::named(registryName(m_shownName), box.size()) : QPixmap();
    if (!sharp.isNull())
        p.drawPixmap(box, sharp, QRectF(sharp.rect()));
    else if (!m_image.isNull())
        p.drawPixmap(box, m_image, QRectF(m_image.rect()));
    if (m_border) {
        p.setPen(QPen(QVColors::textOnBackground(), 1));
        p.setBrush(Qt::NoBrush);
        // The half-pixel inset keeps the 1-wide line inside the widget. It frames the whole
        // widget, not the flag's box.
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

} // namespace qv
