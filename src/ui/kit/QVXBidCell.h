#pragma once

#include <QWidget>

namespace qv {

class BidViewX;

// A list cell holding one series badge or bid picture, its `serie` outlet, centred.
class QVXBidCell : public QWidget {
    Q_OBJECT
public:
    explicit QVXBidCell(QWidget* parent = nullptr);

    BidViewX* serie() const { return m_serie; }
    QSize sizeHint() const override { return {48, 40}; }

private:
    BidViewX* m_serie = nullptr;
};

} // namespace qv
