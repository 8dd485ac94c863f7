#pragma once

#include "model/QVBid.h"
#include "records/RegletteInfo.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <limits>
#include <optional>

class QLabel;

namespace qv {

class BidViewX;
class QVXActivityIndicator;
class QVXRoundedButton;

// Meanings already received, by auction text; owned by the game table and shared by its advisors.
using AdvisorCache = QHash<QString, std::optional<RegletteInfo>>;

// The meaning of one bid as the game server explains it: points, forcing, expected suit lengths,
// alert, bidder; with a Play button for a bid not yet played.
class QVXBidAdvisorViewController : public QWidget {
    Q_OBJECT
public:
    static constexpr quint64 kNotFound = quint64(std::numeric_limits<qint64>::max());

    struct Request {
        QString bids;
        QString gameID; // running game; empty for a finished deal
        QString dealID;
        qint64 playerID = -1;
        qint64 categoryID = -1;
    };
    using Answer = std::function<void(const std::optional<RegletteInfo>&)>;
    using Requester = std::function<void(const Request&, Answer)>;
    // Tests replace the server; empty restores it.
    static void setRequester(Requester requester);

    explicit QVXBidAdvisorViewController(QWidget* parent = nullptr);

    void setup();
    // A bid of a running game.
    void loadSequence(const QString& sequence, const QVBidPtr& bid, const QString& gameID, quint64 index,
                      AdvisorCache* cache, QObject* cacheOwner, bool isReplay, float wait);
    // A bid of a finished deal, seen from playerID.
    void loadSequence(const QString& sequence, const QVBidPtr& bid, const QString& dealID, qint64 playerID,
                      qint64 categoryID, quint64 index, AdvisorCache* cache, QObject* cacheOwner,
                      bool isReplay, float wait);
    void doLoadSequence();
    void updateWithInfo(const std::optional<RegletteInfo>& info);
    void reset();
    // No bid to explain: the panel's texts are empty rather than dashes waiting for an answer.
    void empty();
    void setPlayButtonVisible(bool visible);
    void setDisallowPlayButton(bool disallow) { m_disallowPlayButton = disallow; }
    void setPlayHandler(std::function<void()> handler) { m_playHandler = std::move(handler); }
    void onPlayBid();

    const QString& bidSequence() const { return m_bidSequence; }
    const QVBidPtr& bid() const { return m_bid; }
    quint64 playIndex() const { return m_playIndex; }
    bool dealIsReplay() const { return m_dealIsReplay; }
    bool isLoading() const;
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* playerLabel() const { return m_playerLabel; }
    QWidget* topBg() const { return m_topBg; }
    BidViewX* bidView() const { return m_bidView; }
    QLabel* suitLabel(int suit) const { return m_suitLabels[suit]; }
    QLabel* explanations() const { return m_explanations; }
    QVXRoundedButton* playBidButton() const { return m_playBidButton; }

    QSize sizeHint() const override { return {460, 300}; }

private:
    void load(const QString& sequence, const QVBidPtr& bid, quint64 index, AdvisorCache* cache,
              QObject* owner, bool isReplay, float wait);
    void setTitle(quint64 index, qint64 seat, bool alert);
    void setButtonTitle(const QVBid& bid);
    void setBand(const QColor& color);
    void addActivityIndicator();
    void hideActivityIndicator();

    QString m_bidSequence;
    QVBidPtr m_bid;
    quint64 m_playIndex = kNotFound;
    QString m_gameID;
    QString m_dealID;
    qint64 m_playerID = -1;
    qint64 m_categoryID = -1;
    AdvisorCache* m_cache = nullptr;
    QPointer<QObject> m_cacheOwner;
    bool m_disallowPlayButton = false;
    bool m_dealIsReplay = false;
    std::function<void()> m_playHandler;

    QWidget* m_topBg = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_playerLabel = nullptr;
    BidViewX* m_bidView = nullptr;
    QWidget* m_suitBoxes[4] = {};
    QLabel* m_suitLabels[4] = {}; // clubs, diamonds, hearts, spades
    QLabel* m_explanations = nullptr;
    QWidget* m_playRow = nullptr;
    QVXRoundedButton* m_playBidButton = nullptr;
    QPointer<QVXActivityIndicator> m_activityIndicator;
};

} // namespace qv
