#pragma once

#include "ui/kit/QVXTableCellView.h"

#include <QList>

class QLabel;

namespace qv {

// A row of a mode's archive list: centred text columns, an arrow at the end, and the band of a
// running tournament that the selection hides.
class BandedArchiveCell : public QVXTableCellView {
    Q_OBJECT
public:
    QLabel* imageView() const { return m_imageView; }

    std::optional<QColor> band() const { return m_band; }
    void setBand(const std::optional<QColor>& color);
    bool bandShown() const { return m_band && !m_bandHidden; }
    void setBandHidden(bool hidden);

    // White text and arrow on the list's selection colour, or the resting look.
    void showSelected(bool selected);

protected:
    explicit BandedArchiveCell(QWidget* parent);

    QLabel* textColumn(const char* name);
    // The columns left to right with their stretches, then the arrow.
    void layOutColumns(const QList<QWidget*>& columns, const QList<int>& stretches);
    static void colourTexts(const QList<QLabel*>& labels, const QColor& color);

    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_imageView;
    std::optional<QColor> m_band;
    bool m_bandHidden = false;
};

} // namespace qv
