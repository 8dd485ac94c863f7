/*
 * Builds one table cell around the view its kind needs and gives it a fixed preferred size. The
 * constructor creates that view and leaves the pointers of the other kinds null; the setters test
 * for this, so a text call on an avatar cell changes no view. A text cell holds two views in one
 * place, a plain label and a figure for styled text, and each text setter shows one and hides the
 * other.
 */
#include "ui/results/ResultRowCell.h"

#include "ui/kit/BidViewX.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/QVXPlayerPseudo.h"
#include "ui/kit/UIDefs.h"
#include "ui/results/DealFigureLabel.h"

#include <QHBoxLayout>
#include <QLabel>

namespace qv {

ResultRowCell::ResultRowCell(Kind kind, QWidget* parent)
    : QVXTableViewCell(parent)
    , m_kind(kind)
    , m_textColor(QVColors::textOnBackground()) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 1, 4, 1);
    layout->setSpacing(0);
    switch (kind) {
    case Kind::Text:
        // Texts from the server stay plain.
        m_label = new QLabel(this);
        m_label->setTextFormat(Qt::PlainText);
        m_label->setAlignment(Qt::AlignCenter);
        m_label->setFont(UIDefs::fontOfSize(14));
        // A label's own minimum is the width of its text; a minimum of 1 lets the column get
        // narrower than that.
        m_label->setMinimumWidth(1);
        m_figure = new DealFigureLabel(this);
        m_figure->setFont(UIDefs::fontOfSize(14));
        m_figure->setMinimumWidth(1);
        // Hidden widgets take no room in a layout, so the label has the full width until
        // setAttributedText swaps the two.
        m_figure->hide();
        layout->addWidget(m_label, 1);
        layout->addWidget(m_figure, 1);
        setTextColor(m_textColor);
        break;
    case Kind::Avatar:
        m_avatar = new QVXAvatarView(this);
        m_avatar->setFixedSize(36, 36);
        layout->addWidget(m_avatar, 0, Qt::AlignCenter);
        break;
    case Kind::Pseudo:
        m_pseudo = new QVXPlayerPseudo(this);
        m_pseudo->setFont(UIDefs::fontOfSize(14));
        m_pseudo->setMinimumWidth(1);
        layout->addWidget(m_pseudo, 1);
        break;
    case Kind::Bid:
        m_bid = new BidViewX(this);
        m_bid->setFlat(true);
        m_bid->setFixedSize(34, 34);
        layout->addWidget(m_bid, 0, Qt::AlignCenter);
        break;
    case Kind::Flag:
        m_flag = new FlagViewX(this);
        m_flag->setBorder(true);
        m_flag->setFixedSize(28, 20);
        layout->addWidget(m_flag, 0, Qt::AlignCenter);
        break;
    }
}

void ResultRowCell::setTextColor(const QColor& color) {
    // Stored for each kind but applied only to the plain label; the figure is not touched.
    m_textColor = color;
    if (!m_label)
        return;
    // In a table's viewport a label draws with the text role of the view's base, not the window text.
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::Text, color);
    m_label->setPalette(pal);
}

void ResultRowCell::setPlainText(const QString& text) {
    if (!m_label)
        return;
    m_label->setText(text);
    m_label->show();
    m_figure->hide();
}

void ResultRowCell::setAttributedText(const AttributedText& text) {
    if (!m_figure)
        return;
    m_figure->setAttributedText(text);
    m_figure->show();
    m_label->hide();
}

QSize ResultRowCell::sizeHint() const {
    switch (m_kind) {
    case Kind::Avatar:
    case Kind::Bid:
        // An avatar 36 wide plus side margins of 4 and 4 needs 44 of these 50. The height is 44
        // for each kind, so mixed columns agree on the row height.
        return {50, 44};
    case Kind::Flag:
        return {40, 44};
    case Kind::Pseudo:
        return {160, 44};
    case Kind::Text:
        break;
    }
    return {80, 44};
}

} // namespace qv
