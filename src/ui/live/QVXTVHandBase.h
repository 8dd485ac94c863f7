#pragma once

#include "model/Contract.h"
#include "model/Hand.h"
#include "records/QVTVPlayer.h"

#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace qv {

// One seat of a broadcast deal beside the table centre: the seat letter and the player's bar on
// top, the seat's cards below, all sized from the centre's width. The owner sets the seat and the
// played-cards switch, calls buildViews() once, then sets the centre; the display operations redraw.
class QVXTVHandBase : public QWidget {
    Q_OBJECT
public:
    explicit QVXTVHandBase(QWidget* parent = nullptr);
    ~QVXTVHandBase() override;

    bool cardsVisible() const { return m_cardsVisible; }
    HandPtr hand() const { return m_hand; }
    const std::optional<Contract>& contract() const { return m_contract; }
    void setContract(const std::optional<Contract>& contract) { m_contract = contract; }
    QVTVPlayerPtr player() const { return m_player; }
    qint64 playerPosition() const { return m_playerPosition; }
    void setPlayerPosition(qint64 seat) { m_playerPosition = seat; }
    QSizeF cardSize() const { return m_cardSize; }
    float fontSize() const { return m_fontSize; }
    bool displayPlayedCards() const { return m_displayPlayedCards; }
    void setDisplayPlayedCards(bool on) { m_displayPlayedCards = on; }
    QWidget* centerView() const { return m_centerView; }
    // The view follows the centre's resizes from now on.
    void setCenterView(QWidget* centre);

    void display(const HandPtr& hand, bool cardsVisible);
    void display(bool cardsVisible);
    virtual void buildViews();
    void display(const QVTVPlayerPtr& player);
    void refreshPlayer();
    void highlight(bool on);
    virtual void refreshCards() {}
    virtual void refreshSizes();

    QWidget* topView() const { return m_topView; }
    QWidget* positionBg() const { return m_positionBg; }
    QLabel* positionLabel() const { return m_positionLabel; }
    QPushButton* playerBtn() const { return m_playerBtn; }
    // The whole name as shown before it is cut to the bar's width.
    const QString& playerTitle() const { return m_playerTitle; }
    QColor positionColor() const;

    // First letter of every word upper case, the rest lower case.
    static QString capitalisedWords(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The centre changed width: subclasses derive their sizes from it.
    virtual void centreResized() {}
    void setFontSize(float size) { m_fontSize = size; }
    void setCardSize(const QSizeF& size) { m_cardSize = size; }
    int barHeight() const;
    // The bar's width when nothing limits it.
    int barNaturalWidth() const;
    // Places the bar and cuts the name to it.
    void layoutBar(const QRect& frame);
    // Places the subviews for the current size.
    virtual void layoutViews() {}

private:
    bool m_cardsVisible = false;
    HandPtr m_hand;
    std::optional<Contract> m_contract;
    QVTVPlayerPtr m_player;
    qint64 m_playerPosition = 0;
    QSizeF m_cardSize{0, 0};
    float m_fontSize = 12;
    bool m_displayPlayedCards = true;
    QPointer<QWidget> m_centerView;

    QWidget* m_topView = nullptr;
    QWidget* m_positionBg = nullptr;
    QLabel* m_positionLabel = nullptr;
    QPushButton* m_playerBtn = nullptr;
    QString m_playerTitle;
};

} // namespace qv
