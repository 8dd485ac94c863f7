#pragma once

#include "ui/kit/QVXTableCellView.h"

class QLabel;
class QString;

namespace qv {

// The last row of the trick list of a claimed deal: which side claimed.
class QVXTricksViewerClaimCell : public QVXTableCellView {
    Q_OBJECT
public:
    explicit QVXTricksViewerClaimCell(QWidget* parent = nullptr);

    QLabel* label() const { return m_label; }
    // A pair's name ("North/South") is never broken at its slash.
    void setText(const QString& text);
    QSize sizeHint() const override { return {300, 50}; }

private:
    QLabel* m_label = nullptr;
};

} // namespace qv
