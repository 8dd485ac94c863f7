#pragma once

#include "ui/kit/QVXTableViewCell.h"

#include <QPointer>

namespace qv {

class QVXArrowView;

// A list cell known by the one view it holds: a trend arrow.
class QVXArrowCell : public QVXTableViewCell {
    Q_OBJECT
public:
    explicit QVXArrowCell(QWidget* parent = nullptr);

    QVXArrowView* arrow() const;
    void setArrow(QVXArrowView* view);

private:
    QPointer<QVXArrowView> m_arrow;
};

} // namespace qv
