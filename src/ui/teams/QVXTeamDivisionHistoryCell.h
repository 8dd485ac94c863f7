#pragma once

#include <QList>
#include <QWidget>

#include <optional>

class QLabel;

namespace qv {

class DivisionViewX;
class QVXScrollView;

// A team's division history as a horizontal strip of badges with arrows between the entries:
// centred when it fits, else scrolled to its end; "-" without a history.
class QVXTeamDivisionHistoryCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 50;

    explicit QVXTeamDivisionHistoryCell(QWidget* parent = nullptr);

    const std::optional<QString>& history() const { return m_history; }
    // Every assignment rebuilds the strip.
    void setHistory(const std::optional<QString>& history);

    QVXScrollView* scrollView() const { return m_scrollView; }
    QWidget* contentView() const { return m_contentView; }
    QWidget* strip() const { return m_strip; }
    QList<DivisionViewX*> badges() const;
    QList<QLabel*> arrows() const;

    QSize sizeHint() const override { return {400, kHeight}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildStrip();
    void showNoHistory();
    static QLabel* arrowLabel(const QString& text, QWidget* parent);

    std::optional<QString> m_history;
    bool m_assigned = false;
    QVXScrollView* m_scrollView;
    QWidget* m_contentView;
    QWidget* m_strip = nullptr;
};

} // namespace qv
