/*
 * Builds the popup's own widgets once and its embedded auction anew for each showing. showEvent
 * calls loadView when no auction is held, then update hands it the deal and the bid click targets
 * that the owner loaded beforehand. hideEvent takes the auction's view out again and drops the
 * deal and the game target, so the owner must load those two before the next showing.
 */
#include "ui/table/QVXPopupBidsSequenceViewController.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qv {

QVXPopupBidsSequenceViewController::QVXPopupBidsSequenceViewController(QWidget* parent)
    : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    m_title = new QLabel(this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    column->addWidget(m_title);
    m_content = new QWidget(this);
    auto* content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_content, 1);
}

QVXPopupBidsSequenceViewController::~QVXPopupBidsSequenceViewController() = default;

void QVXPopupBidsSequenceViewController::loadView() {
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, m_txtColor.value_or(QVColors::textOnBackground()));
    m_title->setPalette(palette);
    m_title->setText(m_txtTitle.value_or(QString()));
    m_title->setFont(UIDefs::boldFontOfSize(18));
    m_sequenceVC = EmbeddedAuction::create();
    m_sequenceVC->setTextColor(m_txtColor);
    m_content->layout()->addWidget(m_sequenceVC->view());
}

void QVXPopupBidsSequenceViewController::update() {
    if (!m_sequenceVC)
        return;
    if (m_gameVC)
        m_sequenceVC->setBidViewDelegate(m_gameVC);
    if (m_deal)
        m_sequenceVC->setQvtvDeal(m_deal);
    // Set after the game target, so the board receives the bid clicks when both are loaded.
    if (m_boardVC)
        m_sequenceVC->setBidViewDelegate(m_boardVC);
}

void QVXPopupBidsSequenceViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_sequenceVC)
        loadView();
    update();
}

void QVXPopupBidsSequenceViewController::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (m_sequenceVC) {
        // The view leaves the layout and loses its parent before the auction is let go, so the
        // popup no longer holds it as a child.
        if (QWidget* view = m_sequenceVC->view()) {
            m_content->layout()->removeWidget(view);
            view->setParent(nullptr);
        }
        m_sequenceVC.reset();
    }
    m_deal.reset();
    m_gameVC = nullptr;
}

} // namespace qv
