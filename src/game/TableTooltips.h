#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace qv {

// The first-use bubbles of the card table: which one shows at which moment of the game, each once
// for the installation and only after enough finished deals; none in viewer mode. A deal shows at
// most one in its auction and one in its play, so that they come spread over the first deals.
class TableTooltips {
public:
    // The views the bubbles point at; the table maps them to its own views.
    enum class Anchor {
        FocusView,
        TopLabel,
        RightLabel,
        LeftLabel,
        BottomLabel,
        TableCenter,
        HandFocus,
        TrickCounters,
        SideBar
    };

    struct Bubble {
        QString key;
        QString textKey;
        Anchor anchor = Anchor::TableCenter;
        qint32 edge = 1;
        qint32 playerPos = -1; // only the dealer's bubble names a seat position
        qint64 minimum = 0;
    };

    // Which tooltips were shown, and the queue that shows the bubbles: `shown` runs when the bubble
    // has come on screen, `closed` (empty when nobody waits for it) once it has gone or could not
    // show at all.
    struct Hooks {
        std::function<bool(const QString& key)> canShow;
        std::function<void(const QString& key)> hasShown;
        std::function<void(const Bubble& bubble, std::function<void()> shown, std::function<void()> closed)>
            addBubble;
        std::function<void()> startBubbles;
    };

    explicit TableTooltips(Hooks hooks)
        : m_hooks(std::move(hooks)) {}

    void setViewer(bool viewer) { m_viewer = viewer; }
    // A new deal: its auction and its play may each show a bubble again.
    void setFinishedDealNumber(qint64 n) {
        m_finishedDeals = n;
        m_auctionShown = m_playShown = false;
    }

    // The dealer's bubble for the deal's dealer letter.
    static Bubble dealerBubble(const QString& dealer);

    // The user is to bid: how to bid, else one of the five table bubbles. Answers the keys shown.
    QStringList auctionTurn(const QString& dealer);
    bool selectSuit();
    bool playCard();
    // After a trick has been collected (1-based count). True when a bubble now holds the pump;
    // `resume` runs when it closes. Otherwise the caller resumes at once.
    bool trickCollected(qint64 tricks, std::function<void()> resume);

private:
    bool show(const Bubble& bubble, std::function<void()> closed = {});
    // The play's one bubble of the deal.
    bool showInPlay(const Bubble& bubble, std::function<void()> closed = {});

    Hooks m_hooks;
    bool m_viewer = false;
    bool m_auctionShown = false;
    bool m_playShown = false;
    qint64 m_finishedDeals = 0;
};

} // namespace qv
