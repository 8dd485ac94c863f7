#pragma once

#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;

namespace qv {

class QVXBadgeView;
class QVXGameModeBackground;

// One card of the chooser: icon in the left band, title and description in the white panel, the
// NEW mark and the count at the top right. It is at least 145 high and grows with its text.
class QVXGameModeCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinHeight = 145;

    explicit QVXGameModeCell(QWidget* parent = nullptr);

    QLabel* icon() const { return m_icon; }
    QLabel* titleTxt() const { return m_titleTxt; }
    QLabel* descrTxt() const { return m_descrTxt; }
    QVXGameModeBackground* background() const { return m_background; }
    QLabel* imageNew() const { return m_imageNew; }
    QVXBadgeView* badge() const { return m_badge; }

    void updateNewIcon(const std::optional<QStringList>& keys);

    QSize sizeHint() const override;
    // Fits the wrapped texts at that width, never below the minimum height.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QVXGameModeBackground* m_background;
    QLabel* m_icon;
    QLabel* m_titleTxt;
    QLabel* m_descrTxt;
    QLabel* m_imageNew;
    QVXBadgeView* m_badge;
};

} // namespace qv
