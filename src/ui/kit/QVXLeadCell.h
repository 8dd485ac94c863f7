#pragma once

#include "ui/kit/QVXTableViewCell.h"

#include <QPointer>

namespace qv {

class ScaledImageView;

// A list cell known by the one view it holds: a lead's picture.
class QVXLeadCell : public QVXTableViewCell {
    Q_OBJECT
public:
    explicit QVXLeadCell(QWidget* parent = nullptr);

    ScaledImageView* lead() const;
    void setLead(ScaledImageView* view);

private:
    QPointer<ScaledImageView> m_lead;
};

} // namespace qv
