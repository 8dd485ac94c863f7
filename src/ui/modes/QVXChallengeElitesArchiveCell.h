#pragma once

#include "ui/kit/QVXTableCellView.h"

class QLabel;

namespace qv {

// A row of the player's last elite or easy tournaments: date, rank and result, and an arrow.
class QVXChallengeElitesArchiveCell : public QVXTableCellView {
    Q_OBJECT
public:
    explicit QVXChallengeElitesArchiveCell(QWidget* parent = nullptr);

    QLabel* date() const { return m_date; }
    QLabel* rank() const { return m_rank; }
    QLabel* result() const { return m_result; }
    QLabel* imageView() const { return m_imageView; }

    void setTxtColor(const std::optional<QColor>& color) override;
    // The band of a running tournament; the selection hides it.
    std::optional<QColor> band() const { return m_band; }
    void setBand(const std::optional<QColor>& color);
    bool bandShown() const { return m_band && !m_bandHidden; }
    void setBandHidden(bool hidden);

    // Stretch of each column, shared with the legends above the list.
    static const QList<int>& columnStretches();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_date;
    QLabel* m_rank;
    QLabel* m_result;
    QLabel* m_imageView;
    std::optional<QColor> m_band;
    bool m_bandHidden = false;
};

} // namespace qv
