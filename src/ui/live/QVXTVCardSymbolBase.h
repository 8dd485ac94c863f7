#pragma once

#include "model/Card.h"

#include <QColor>
#include <QWidget>

namespace qv {

// One card of a broadcast deal drawn as a symbol; the hooks below do nothing unless a kind of
// symbol draws that state.
class QVXTVCardSymbolBase : public QWidget {
    Q_OBJECT
public:
    explicit QVXTVCardSymbolBase(QWidget* parent = nullptr);

    CardPtr card() const { return m_card; }

    virtual void showCard(const CardPtr& card);
    virtual void setHighlighted(bool on);
    virtual void markPlayed(const QColor& color);
    virtual void unmarkPlayed();
    virtual void setMasked(bool on, double widthFraction, double heightFraction);

private:
    CardPtr m_card;
};

} // namespace qv
