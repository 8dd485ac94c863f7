/*
 * Declares the text form of a seat's hand, which plugs into the base class by overriding its
 * build, refresh, sizing and layout hooks.
 */
#pragma once

#include "ui/live/QVXTVHandBase.h"

#include <QFont>

#include <array>

namespace qv {

class LiveTextField;

// A seat's hand as four lines of ranks, spades, hearts, clubs and diamonds.
class QVXTVHandDiagram : public QVXTVHandBase {
    Q_OBJECT
public:
    explicit QVXTVHandDiagram(QWidget* parent = nullptr);

    void buildViews() override;
    void refreshCards() override;
    void refreshSizes() override;

    LiveTextField* spades() const { return m_lines[0]; }
    LiveTextField* hearts() const { return m_lines[1]; }
    LiveTextField* clubs() const { return m_lines[2]; }
    LiveTextField* diamonds() const { return m_lines[3]; }
    const QFont& font() const { return m_font; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void layoutViews() override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void centreResized() override;

private:
    // Depends on m_font, so it is valid only for the current font.
    int lineHeight() const;

    // Indexed by the card's color(), as is m_suits; both are filled in the constructor and owned
    // by this widget as children.
    std::array<LiveTextField*, 4> m_lines{};
    std::array<QLabel*, 4> m_suits{};
    // Font of the ranks, replaced by refreshSizes().
    QFont m_font;
};

} // namespace qv
