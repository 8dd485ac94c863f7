#pragma once

#include "records/QVTVLiveEvent.h"
#include "ui/kit/QVXTableCellView.h"

class QLabel;

namespace qv {

// An event without a broadcast slot: its name and its dates.
class QVXTVHomeArchiveCell : public QVXTableCellView {
    Q_OBJECT
public:
    explicit QVXTVHomeArchiveCell(QWidget* parent = nullptr);

    void setup(const QVTVLiveEvent& event);

    QLabel* eventLabel() const { return m_eventLabel; }
    QLabel* timeLabel() const { return m_timeLabel; }

    QSize sizeHint() const override;

private:
    QLabel* m_eventLabel;
    QLabel* m_timeLabel;
};

} // namespace qv
