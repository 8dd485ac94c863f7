#pragma once

#include <QWidget>

#include <optional>

namespace qv {

// The picture behind the day-tournament carousel: the selected zone's map, faded by `alpha`.
class ZoneBackgroundView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal alpha READ alpha WRITE setAlpha)
public:
    explicit ZoneBackgroundView(QWidget* parent = nullptr);

    // None, or an index outside 0 to 3, shows no picture.
    std::optional<qint64> zone() const { return m_zone; }
    void setZone(std::optional<qint64> zone);
    bool hasPicture() const;
    qreal alpha() const { return m_alpha; }
    void setAlpha(qreal alpha);

    QSize sizeHint() const override { return {800, 240}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<qint64> m_zone;
    qreal m_alpha = 1;
};

} // namespace qv
