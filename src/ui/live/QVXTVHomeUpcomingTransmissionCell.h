#pragma once

#include "records/QVTVLiveEvent.h"
#include "ui/kit/QVXTableCellView.h"

class QLabel;

namespace qv {

// An event with a broadcast slot: its name and the slot's day and hours, on the dark background.
class QVXTVHomeUpcomingTransmissionCell : public QVXTableCellView {
    Q_OBJECT
public:
    explicit QVXTVHomeUpcomingTransmissionCell(QWidget* parent = nullptr);

    void setup(const QVTVLiveEvent& event);

    QLabel* l1() const { return m_l1; }
    QLabel* l2() const { return m_l2; }

    QSize sizeHint() const override;

private:
    QLabel* m_l1;
    QLabel* m_l2;
};

} // namespace qv
