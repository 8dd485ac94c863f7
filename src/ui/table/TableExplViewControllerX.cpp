/*
 * Builds a small panel that explains the stop card: a header with a bid picture, a title and a
 * close button, then an explanation and two example lines of two bids each. The constructor only
 * creates and lays out the widgets; setup() gives them colours, fonts and the close icon, and
 * updateWithBid() fills in the localized texts and bids. A press on the close button goes through
 * onClose() to the handler the owner may have set.
 */
#include "ui/table/TableExplViewControllerX.h"

#include "platform/Localization.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/StopItemX.h"
#include "ui/kit/UIDefs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

namespace {
// Plain text format turns off QLabel's automatic rich-text detection, so markup characters in a
// translation appear literally.
QLabel* plainLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}
} // namespace

TableExplViewControllerX::TableExplViewControllerX(QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 14, 14, 20);
    column->setSpacing(10);
    auto* head = new QHBoxLayout;
    m_bidView = new BidViewX(this);
    m_bidView->setFixedSize(36, 36);
    head->addWidget(m_bidView);
    m_title = plainLabel(this);
    // Stretch 1 gives the title the spare width, which keeps the close button at the right edge.
    head->addWidget(m_title, 1);
    m_close = new QVXRoundedButton(this);
    m_close->setFixedSize(28, 28);
    m_close->setClickHandler([this](QVXRoundedButton*) { onClose(); });
    head->addWidget(m_close, 0, Qt::AlignTop);
    column->addLayout(head);
    m_explanations = plainLabel(this);
    m_explanations->setWordWrap(true);
    column->addWidget(m_explanations);
    m_example = plainLabel(this);
    column->addWidget(m_example);
    auto* lines = new QGridLayout;
    lines->setHorizontalSpacing(8);
    for (int line = 0; line < 2; ++line) {
        for (int k = 0; k < 2; ++k) {
            m_bids[line * 2 + k] = new BidViewX(this);
            m_bids[line * 2 + k]->setFixedSize(32, 32);
        }
        m_puis[line] = plainLabel(this);
        m_labels[line] = plainLabel(this);
        lines->addWidget(m_bids[line * 2], line, 0);
        lines->addWidget(m_puis[line], line, 1);
        lines->addWidget(m_bids[line * 2 + 1], line, 2);
        lines->addWidget(m_labels[line], line, 3);
    }
    // Column 4 is empty and absorbs the extra width, so the example bids and their labels stay
    // packed to the left.
    lines->setColumnStretch(4, 1);
    column->addLayout(lines);
    column->addStretch();
}

void TableExplViewControllerX::setup() {
    // A child widget does not paint its palette's Window colour by default; without this the white
    // set below would not show.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, QVColors::textOnBackground());
    setPalette(palette);
    m_bidView->setFlat(true);
    m_close->setColor(Qt::white);
    m_close->setDrawShadow(false);
    m_close->setImage(QVXHelper::ipMaskedImage(ImageRegistry::named(QStringLiteral("croix"), QSizeF(18, 18)),
                                               QVColors::textOnBackground()));
    m_close->setImagePosition(QVXRoundedButton::ImagePosition::ImageOnly);
    m_title->setFont(UIDefs::fontOfSize(22));
    for (QLabel* label : {m_explanations, m_example, m_puis[0], m_puis[1], m_labels[0], m_labels[1]})
        label->setFont(UIDefs::fontOfSize(16));
}

// The bid argument is ignored: the content is the same on every call and changes only with the
// localization.
void TableExplViewControllerX::updateWithBid(const QVBidPtr&) {
    m_explanations->setText(L(QStringLiteral("stopExplication")));
    m_title->setText(L(QStringLiteral("significationDuStop")));
    m_example->setText(L(QStringLiteral("exemples")));
    m_bidView->face().setImage(QStringLiteral("fl_stop"));
    m_bidView->update();
    // Taken in pairs, both lines open with {0, 3}; the first continues with {1, 1}, labelled as no
    // jump, the second with {2, 1}, labelled as one jump. Reordering the entries would detach them
    // from m_labels.
    const std::pair<int, int> bids[] = {{0, 3}, {1, 1}, {0, 3}, {2, 1}};
    for (int i = 0; i < 4; ++i)
        m_bids[i]->setBidAndUpdate(std::make_shared<QVBid>(bids[i].first, bids[i].second, 0, false));
    m_labels[0]->setText(Localization::format(QStringLiteral(": %@"), {L(QStringLiteral("pasdesaut"))}));
    m_labels[1]->setText(Localization::format(QStringLiteral(": %@"), {L(QStringLiteral("unsaut"))}));
    m_puis[0]->setText(L(QStringLiteral("puis")));
    m_puis[1]->setText(L(QStringLiteral("puis")));
}

void TableExplViewControllerX::onClose() {
    // An empty std::function throws when called, so without a handler the press does nothing.
    if (m_closeHandler)
        m_closeHandler();
}

} // namespace qv
