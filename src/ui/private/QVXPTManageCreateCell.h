#pragma once

#include <QWidget>

namespace qv {

class QVXRoundedButton;

// The last row of the player's own settings while he may create more; the screen gives the button
// its handler.
class QVXPTManageCreateCell : public QWidget {
    Q_OBJECT
public:
    explicit QVXPTManageCreateCell(QWidget* parent = nullptr);
    QVXRoundedButton* btn() const { return m_btn; }

private:
    QVXRoundedButton* m_btn;
};

} // namespace qv
