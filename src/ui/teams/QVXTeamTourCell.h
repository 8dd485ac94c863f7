#pragma once

#include "records/PeriodResult.h"
#include "records/TourResult.h"
#include "ui/kit/QVXTableCellView.h"

class QLabel;

namespace qv {

class QVXAvatarView;
class QVXPlayerPseudo;

// A line of a team's results: a member (avatar, pseudo with the captain mark, linked to the profile)
// or the team itself on a light band, then the figures of a tour or of a period.
class QVXTeamTourCell : public QVXTableCellView {
    Q_OBJECT
public:
    explicit QVXTeamTourCell(bool tourMode, QWidget* parent = nullptr);

    QVXAvatarView* avatar() const { return m_avatar; }
    QVXPlayerPseudo* label() const { return m_label; }
    QLabel* result() const { return m_result; }
    QLabel* rank() const { return m_rank; }
    QLabel* points() const { return m_points; }
    // Tour lines only.
    QLabel* group() const { return m_group; }
    QLabel* playedDeals() const { return m_playedDeals; }
    // Period lines only.
    QLabel* playedTour() const { return m_playedTour; }

    void setTourResult(const TourResult& result, const QString& teamName);
    void setPeriodResult(const PeriodResult& result, const QString& teamName);

    // The widths of the figure columns, shared with the header; narrower on a row below
    // kCompactWidth, so that the names keep their room.
    static constexpr int kCompactWidth = 640;
    static QList<int> figureWidths(bool tourMode, bool compact = false);
    // Gives the figure labels of a row the widths for its width.
    static void fitFigures(const QList<QLabel*>& labels, bool tourMode, int rowWidth);
    static QLabel* figureLabel(QWidget* parent, int width, const QFont& font);

    QSize sizeHint() const override { return {700, 60}; }
    // White behind a member, the light band behind the team.
    const QColor& background() const { return m_background; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showWho(const TeamPlayerPtr& player, const QString& teamName);
    void followNameWidth();

    QVXAvatarView* m_avatar;
    QVXPlayerPseudo* m_label;
    QLabel* m_result;
    QLabel* m_rank;
    QLabel* m_points;
    QLabel* m_group = nullptr;
    QLabel* m_playedDeals = nullptr;
    QLabel* m_playedTour = nullptr;
    QColor m_background = Qt::white;
    bool m_tourMode = true;
};

} // namespace qv
