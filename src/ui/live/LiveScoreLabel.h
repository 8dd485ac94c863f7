#pragma once

#include <QColor>
#include <QLabel>

namespace qv {

// A score on its team's colour: the fill and the text colour are the label's own, painted
// directly, whatever palette the list around it passes down.
class LiveScoreLabel : public QLabel {
    Q_OBJECT
public:
    explicit LiveScoreLabel(const QFont& font, QWidget* parent = nullptr);

    QColor background() const { return m_background; }
    void setBackground(const QColor& color);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_background;
    QColor m_textColor = Qt::white;
};

} // namespace qv
