#pragma once

#include "ui/live/QVXTVHandBase.h"

#include <QList>

namespace qv {

class QVXTVCardSymbolBase;

// A seat's hand as overlapping card corners: one row for North and South, one row per suit for
// East and West (East's rows end at the right edge), trumps first and colours alternating.
class QVXTVHandCards : public QVXTVHandBase {
    Q_OBJECT
public:
    explicit QVXTVHandCards(QWidget* parent = nullptr);

    void buildViews() override;
    void refreshCards() override;
    void refreshSizes() override;

    void removeCardViews();
    double cardsWidth() const;
    void layoutCardViews();
    void sortCardViews();

    const QList<QVXTVCardSymbolBase*>& cardviews() const { return m_cardviews; }
    QWidget* cardsView() const { return m_cardsView; }
    QSizeF maskFactor() const { return m_maskFactor; }
    // Rebuilds of the card views so far; a layout pass that changes nothing makes none.
    int rebuilds() const { return m_rebuilds; }
    // The suits shown, in row order.
    QList<qint64> suitOrder() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void layoutViews() override;
    void resizeEvent(QResizeEvent* event) override;
    void centreResized() override;

private:
    bool considerPlayed() const { return !displayPlayedCards(); }
    qint64 rows() const;
    // What the card views are built from; equal keys need no rebuild.
    QString contentKey() const;

    QList<QVXTVCardSymbolBase*> m_cardviews;
    QWidget* m_cardsView = nullptr;
    QSizeF m_maskFactor{0.5, 0.5};
    QString m_builtKey;
    int m_rebuilds = 0;
};

} // namespace qv
