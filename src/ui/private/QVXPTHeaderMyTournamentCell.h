#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace qv {

// The title of the player's private tournaments, with the round "?" that explains the star.
class QVXPTHeaderMyTournamentCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTitleShift = 12;

    explicit QVXPTHeaderMyTournamentCell(QWidget* parent = nullptr);

    bool showBtn() const { return m_showBtn; }
    // True moves the title left to make room for the button and shows it.
    void setShowBtn(bool show);
    void onQuestionButton();

    QLabel* titleLabel() const { return m_titleLabel; }
    QPushButton* questionButton() const { return m_questionButton; }
    int titleLabelCenterX() const { return m_titleLabelCenterX; }

    QSize sizeHint() const override { return {600, 50}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();

    QLabel* m_titleLabel;
    QPushButton* m_questionButton;
    int m_titleLabelCenterX = 0;
    bool m_showBtn = false;
};

} // namespace qv
