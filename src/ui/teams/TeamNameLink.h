#pragma once

#include "ui/kit/QVXClickableTextField.h"

namespace qv {

// A team's name on one line of a championship row, as the link to the team's page of the rankings.
// A name the row leaves too little room for ends in "…" and is whole in the tooltip; text() stays
// the whole name.
class TeamNameLink : public QVXClickableTextField {
    Q_OBJECT
public:
    explicit TeamNameLink(QWidget* parent = nullptr);

    void setName(const QString& name);
    QString shownText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace qv
