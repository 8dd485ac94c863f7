#pragma once

#include <QWidget>

#include <optional>

namespace qv {

// The orange triangle beside the card that led a trick, pointing the way play goes round.
class CustomArrowView : public QWidget {
    Q_OBJECT
public:
    explicit CustomArrowView(QWidget* parent = nullptr);

    std::optional<qint64> playerPosition() const { return m_playerPosition; }
    void setPlayerPosition(std::optional<qint64> position);

    QSize sizeHint() const override { return {20, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<qint64> m_playerPosition;
};

} // namespace qv
