#pragma once

#include "records/SeriesRanking.h"
#include "ui/kit/QVXTableViewDataSource.h"
#include "ui/kit/QVXTableViewDelegate.h"
#include "ui/shell/QVXViewController.h"

#include <optional>

class QLabel;

namespace qv {

class BidViewX;
class QVXTableView;

// The ranking of one series for the previous period, paged around the player's own row, under the
// series badge and a title that names the period once the first page is in.
class QVXSerieRankingViewController : public QVXViewController,
                                      public QVXTableViewDataSource,
                                      public QVXTableViewDelegate {
    Q_OBJECT
    Q_PROPERTY(bool previousPeriod READ previousPeriod WRITE setPreviousPeriod)
    Q_PROPERTY(QString playerSerie READ playerSerie WRITE setPlayerSerie)
    Q_PROPERTY(QString previousSerie READ previousSerieText WRITE setPreviousSerieText)
public:
    static inline const QString kScreenClass = QStringLiteral("QVXSerieRankingViewController");
    static inline const QString kKey = QStringLiteral("serie");

    explicit QVXSerieRankingViewController(QWidget* parent = nullptr);
    ~QVXSerieRankingViewController() override;

    static void registerScreen();
    QString screenClass() const override { return kScreenClass; }

    bool previousPeriod() const { return m_previousPeriod; }
    void setPreviousPeriod(bool previous) { m_previousPeriod = previous; }
    const QString& playerSerie() const { return m_playerSerie; }
    void setPlayerSerie(const QString& serie) { m_playerSerie = serie; }
    const std::optional<QString>& previousSerie() const { return m_previousSerie; }
    void setPreviousSerie(const std::optional<QString>& serie) { m_previousSerie = serie; }
    // An empty text is no series.
    QString previousSerieText() const { return m_previousSerie.value_or(QString()); }
    void setPreviousSerieText(const QString& serie);
    // Tests pick the country that decides the date order; otherwise the machine's.
    void setCountryCode(const QString& code) { m_countryCode = code; }

    QLabel* titleLabel() const { return m_titleLabel; }
    QVXTableView* rankingTableView() const { return m_rankingTableView; }
    BidViewX* serieView() const { return m_serieView; }

    void viewDidAppear() override;
    void updateTableViewFrame();
    // The title from a page: two lines once the page names its period and series.
    void updateTitle(const SeriesRanking& page);

    void configureCell(QWidget* cell, const QVariant& item, const QString& key, const QString& column,
                       qint64 index, QVXTableView* tableView) override;
    void didLoadResult(const QVariant&, const QString&) override {}
    void allCellsLoaded() override {}

    QSize sizeHint() const override { return {1000, 700}; }

protected:
    void initView() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void loadPage(qint64 offset, qint64 count,
                  const std::function<void(const std::optional<QVariantList>&, qint64, qint64,
                                           const QVariant&)>& completion);
    QString countryCode() const;

    bool m_previousPeriod = false;
    QString m_playerSerie;
    std::optional<QString> m_previousSerie;
    std::optional<QString> m_countryCode;

    QLabel* m_titleLabel = nullptr;
    QVXTableView* m_rankingTableView = nullptr;
    BidViewX* m_serieView = nullptr;
};

} // namespace qv
