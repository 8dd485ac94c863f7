#pragma once

#include "ui/kit/QVXTableViewCell.h"

#include <QPointer>

class QLabel;

namespace qv {

// A list cell known by the one view it holds: a text.
class QVXTextCell : public QVXTableViewCell {
    Q_OBJECT
public:
    explicit QVXTextCell(QWidget* parent = nullptr);

    QLabel* text() const;
    void setText(QLabel* view);

private:
    QPointer<QLabel> m_text;
};

} // namespace qv
