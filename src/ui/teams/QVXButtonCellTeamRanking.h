#pragma once

#include <QAbstractButton>
#include <QColor>

namespace qv {

// A selector button of the rankings: a rounded outline, its title in the colour it was given
// whether enabled or not, and a half-white wash while pressed.
class QVXButtonCellTeamRanking : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kRadius = 6;

    explicit QVXButtonCellTeamRanking(QWidget* parent = nullptr);

    // The title with its own colour; a disabled button keeps it.
    void setAttributedTitle(const QString& title, const QColor& color);
    QColor titleColor() const { return m_titleColor; }
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);
    // White at half strength while pressed, clear otherwise.
    QColor washColor() const;

    QSize sizeHint() const override { return {170, 36}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_titleColor = Qt::white;
    QColor m_borderColor = Qt::white;
};

} // namespace qv
