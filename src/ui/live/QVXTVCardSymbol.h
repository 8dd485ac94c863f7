#pragma once

#include "ui/live/QVXTVCardSymbolBase.h"

#include <optional>

namespace qv {

class LiveTextField;

// A card as one line of text: rank and suit picture, its size following the symbol's width; a red
// border marks the highlighted one.
class QVXTVCardSymbol : public QVXTVCardSymbolBase {
    Q_OBJECT
public:
    explicit QVXTVCardSymbol(QWidget* parent = nullptr);

    void showCard(const CardPtr& card) override;
    void setHighlighted(bool on) override;
    void refresh();

    LiveTextField* label() const { return m_label; }
    float fontSize() const { return m_fontSize; }
    bool highlighted() const { return m_highlighted; }
    // The red of hearts and diamonds.
    static QColor red();

    QSize sizeHint() const override { return {40, 24}; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    LiveTextField* m_label = nullptr;
    std::optional<QColor> m_textColor;
    float m_fontSize = 12;
    bool m_highlighted = false;
};

} // namespace qv
