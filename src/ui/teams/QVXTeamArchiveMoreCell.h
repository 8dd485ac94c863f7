#pragma once

#include <QWidget>

namespace qv {

class QVXRoundedButton;

// The row under the team's last tours that asks for more of them.
class QVXTeamArchiveMoreCell : public QWidget {
    Q_OBJECT
public:
    explicit QVXTeamArchiveMoreCell(QWidget* parent = nullptr);

    QVXRoundedButton* btn() const { return m_btn; }

    QSize sizeHint() const override { return {400, 50}; }

private:
    QVXRoundedButton* m_btn = nullptr;
};

} // namespace qv
