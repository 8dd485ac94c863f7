#pragma once

#include "ui/kit/QVXTableViewCell.h"

#include <QPointer>

namespace qv {

class FlagViewX;

// A list cell known by the one view it holds: a country flag.
class QVXFlagCell : public QVXTableViewCell {
    Q_OBJECT
public:
    explicit QVXFlagCell(QWidget* parent = nullptr);

    FlagViewX* flag() const;
    void setFlag(FlagViewX* view);

private:
    QPointer<FlagViewX> m_flag;
};

} // namespace qv
