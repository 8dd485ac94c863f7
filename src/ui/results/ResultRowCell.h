#pragma once

#include "ui/kit/PagedTableCell.h"
#include "ui/kit/QVXTableViewCell.h"

#include <QColor>

class QLabel;

namespace qv {

class AttributedText;
class BidViewX;
class DealFigureLabel;
class FlagViewX;
class QVXAvatarView;
class QVXPlayerPseudo;

// One column of one row of the deal and tournament rankings. The same class serves every cell
// identifier of those tables; each cell holds only the view its kind needs.
class ResultRowCell : public QVXTableViewCell, public PagedTableCell {
    Q_OBJECT
public:
    enum class Kind { Text, Avatar, Pseudo, Bid, Flag };

    explicit ResultRowCell(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    // Text cells: a plain text or a styled one, centred.
    QLabel* text() const { return m_label; }
    DealFigureLabel* figure() const { return m_figure; }
    void setPlainText(const QString& text);
    void setAttributedText(const AttributedText& text);
    QVXAvatarView* avatar() const { return m_avatar; }
    QVXPlayerPseudo* pseudo() const { return m_pseudo; }
    BidViewX* bid() const { return m_bid; }
    FlagViewX* flag() const { return m_flag; }

    // The colour of a plain text.
    void setTextColor(const QColor& color);
    QColor textColor() const { return m_textColor; }

    void setDontDrawSeparator(bool on) override { QVXTableViewCell::setDontDrawSeparator(on); }

    QSize sizeHint() const override;

private:
    Kind m_kind;
    QColor m_textColor;
    QLabel* m_label = nullptr;
    DealFigureLabel* m_figure = nullptr;
    QVXAvatarView* m_avatar = nullptr;
    QVXPlayerPseudo* m_pseudo = nullptr;
    BidViewX* m_bid = nullptr;
    FlagViewX* m_flag = nullptr;
};

} // namespace qv
