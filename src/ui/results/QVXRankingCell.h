#pragma once

#include "records/MainRankingPlayer.h"
#include "records/QVRankings.h"
#include "ui/kit/PagedTableCell.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;

namespace qv {

class FlagViewX;
class QVXURLAvatarView;

// One column of one row of the main rankings. The same class serves every cell identifier of the
// rankings table; each cell carries only the views of its column and fills the ones it has.
class QVXRankingCell : public QWidget, public PagedTableCell {
    Q_OBJECT
public:
    static inline const QString kRank = QStringLiteral("QVXRankingRank");
    static inline const QString kAvatar = QStringLiteral("QVXRankingAvatar");
    static inline const QString kPseudo = QStringLiteral("QVXRankingPseudo");
    static inline const QString kNumber = QStringLiteral("QVXRankingNumber");
    static inline const QString kSerie = QStringLiteral("QVXRankingSerie");
    static inline const QString kPerf = QStringLiteral("QVXRankingPerf");
    static inline const QString kCountry = QStringLiteral("QVXRankingCountry");
    static inline const QString kNbPlayer = QStringLiteral("QVXRankingNbPlayer");

    // Who is looking: the signed-in player and the country of the profile.
    struct Viewer {
        std::optional<qint64> playerID;
        QString countryCode;
    };

    explicit QVXRankingCell(const QString& identifier, QWidget* parent = nullptr);

    QString identifier() const { return m_identifier; }
    std::optional<QColor> selectionColor() const { return m_selectionColor; }
    void setSelectionColor(const QColor& color) { m_selectionColor = color; }
    bool colorWithPlayerID() const { return m_colorWithPlayerID; }
    void setColorWithPlayerID(bool on) { m_colorWithPlayerID = on; }
    bool colorWithCountryCode() const { return m_colorWithCountryCode; }
    void setColorWithCountryCode(bool on) { m_colorWithCountryCode = on; }
    void setViewer(const Viewer& viewer) { m_viewer = viewer; }

    void configureWithPlayer(const MainRankingPlayerPtr& player, QVRankings type, bool fullRow);

    // The row's background: the highlight colour on the viewer's own row, none otherwise.
    std::optional<QColor> highlight() const { return m_highlight; }

    QLabel* rank() const { return m_rank; }
    QLabel* pseudo() const { return m_pseudo; }
    QVXURLAvatarView* avatar() const { return m_avatar; }
    QLabel* serie() const { return m_serie; }
    QLabel* number() const { return m_number; }
    FlagViewX* flag() const { return m_flag; }
    QLabel* country() const { return m_country; }
    QLabel* nbPlayer() const { return m_nbPlayer; }
    QLabel* perf() const { return m_perf; }

    void setRowSelected(bool selected) override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Styles `label`, or a new plain label, as the cell's text.
    QLabel* makeLabel(Qt::Alignment alignment, QLabel* label = nullptr);

    QString m_identifier;
    QLabel* m_rank = nullptr;
    QLabel* m_pseudo = nullptr;
    QVXURLAvatarView* m_avatar = nullptr;
    QLabel* m_serie = nullptr;
    QLabel* m_number = nullptr;
    FlagViewX* m_flag = nullptr;
    QLabel* m_country = nullptr;
    QLabel* m_nbPlayer = nullptr;
    QLabel* m_perf = nullptr;
    std::optional<QColor> m_selectionColor;
    bool m_colorWithPlayerID = true;
    bool m_colorWithCountryCode = false;
    Viewer m_viewer;
    std::optional<QColor> m_highlight;
};

} // namespace qv
