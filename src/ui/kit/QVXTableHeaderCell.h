#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace qv {

// The column header of the kit's tables: white, with an optional coloured band under a 4-pt white
// line, a title in the legend font and an optional flag. A QHeaderView draws each section with
// draw() from its paintSection.
class QVXTableHeaderCell {
public:
    // A left-aligned title is centred, except the player and tournament columns, which stay left.
    explicit QVXTableHeaderCell(const QString& title, bool truncate = false,
                                Qt::Alignment alignment = Qt::AlignLeft);

    QString title() const { return m_title; }
    bool truncate() const { return m_truncate; }
    Qt::Alignment alignment() const { return m_alignment; }
    std::optional<QColor> bgColor() const { return m_bgColor; }
    void setBgColor(std::optional<QColor> color) { m_bgColor = color; }
    std::optional<QString> countryCode() const { return m_countryCode; }
    void setCountryCode(std::optional<QString> code) { m_countryCode = std::move(code); }

    static constexpr qreal kTopInset = 4;

    QRectF titleRectForBounds(const QRectF& bounds) const;
    // Empty without a country code.
    QRectF flagRectForFrame(const QRectF& frame) const;
    QRectF bandRectForFrame(const QRectF& frame) const;
    void draw(QPainter& painter, const QRectF& frame) const;

private:
    QString m_title;
    bool m_truncate = false;
    Qt::Alignment m_alignment;
    std::optional<QColor> m_bgColor;
    std::optional<QString> m_countryCode;
};

} // namespace qv
