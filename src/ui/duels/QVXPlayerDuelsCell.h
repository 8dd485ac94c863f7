#pragma once

#include <QWidget>

class QLabel;

namespace qv {

class QVXAvatarView;
class QVXPlayerPseudo;

// A cell of a player's duels list: "All" or the opponent in the first column, one count in each
// of the others.
class QVXPlayerDuelsCell : public QWidget {
    Q_OBJECT
public:
    enum class Kind { border, all, opponent, value };

    explicit QVXPlayerDuelsCell(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    QVXAvatarView* avatar() const { return m_avatar; }
    QVXPlayerPseudo* pseudo() const { return m_pseudo; }
    QLabel* value() const { return m_value; }
    QLabel* textField() const { return m_text; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind m_kind;
    QVXAvatarView* m_avatar = nullptr;
    QVXPlayerPseudo* m_pseudo = nullptr;
    QLabel* m_value = nullptr;
    QLabel* m_text = nullptr;
};

} // namespace qv
