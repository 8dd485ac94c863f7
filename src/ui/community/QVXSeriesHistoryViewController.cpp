/*
 * Builds a popup with a green title band above a strip that scrolls sideways. The history string
 * is parsed into items, the layout helper turns these into positioned pieces, and buildHistory
 * makes one child widget for each piece. The string has to be in place before the view loads,
 * since the strip is built from initView alone. The strip goes to its right end after building and
 * again after each show.
 */
#include "ui/community/QVXSeriesHistoryViewController.h"

#include "community/SeriesHistoryStrip.h"
#include "platform/Localization.h"
#include "ui/kit/PlainWidgets.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXSerieView.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/QVXMainWindowController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr int kStripHeight = 80;

} // namespace

QVXSeriesHistoryViewController::QVXSeriesHistoryViewController(const SeriesHistorySetup& setup,
                                                               QWidget* parent)
    : QVXViewController(parent) {
    // An empty string leaves m_history unset, so a setup without history counts as none.
    if (!setup.history.isEmpty())
        m_history = setup.history;
}

void QVXSeriesHistoryViewController::initView() {
    setLayerColor(Qt::white);
    setCornerRadius(20);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 20);
    root->setSpacing(16);

    m_topBg = new QWidget(this);
    PlainWidgets::paintBackground(m_topBg, QVColors::green());
    m_topBg->setFixedHeight(56);
    auto* band = new QHBoxLayout(m_topBg);
    band->setContentsMargins(24, 0, 12, 0);
    m_headerTitle = PlainWidgets::label(m_topBg, UIDefs::boldFontOfSize(18), Qt::white, Qt::AlignCenter);
    m_headerTitle->setText(L(QStringLiteral("History")));
    m_closeBtn = new QPushButton(QString(QChar(0x2715)), m_topBg);
    m_closeBtn->setFlat(true);
    m_closeBtn->setCursor(Qt::PointingHandCursor);
    m_closeBtn->setFont(UIDefs::boldFontOfSize(18));
    m_closeBtn->setStyleSheet(QStringLiteral("QPushButton { color: white; border: none; }"));
    m_closeBtn->setAccessibleName(L(QStringLiteral("Close")));
    connect(m_closeBtn, &QPushButton::clicked, this, &QVXSeriesHistoryViewController::close);
    // This space offsets the close button on the other side, so the stretched title sits nearer
    // the middle of the band.
    band->addSpacing(32);
    band->addWidget(m_headerTitle, 1);
    band->addWidget(m_closeBtn);
    root->addWidget(m_topBg);

    m_scrollview = new QScrollArea(this);
    m_scrollview->setFrameShape(QFrame::NoFrame);
    // The content keeps the size that buildHistory gives it. It has no layout of its own, so a
    // resizable area would fit it to the viewport and leave nothing to scroll.
    m_scrollview->setWidgetResizable(false);
    m_scrollview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The 20 pixels above the strip's 80 leave room for the horizontal scroll bar.
    m_scrollview->setFixedHeight(kStripHeight + 20);
    m_scrollview->setAlignment(Qt::AlignVCenter | Qt::AlignHCenter);
    PlainWidgets::paintBackground(m_scrollview->viewport(), Qt::white);
    m_contentView = new QWidget;
    PlainWidgets::paintBackground(m_contentView, Qt::white);
    // The scroll area takes ownership here, which is why the content is created without a parent.
    m_scrollview->setWidget(m_contentView);
    root->addWidget(m_scrollview);
    buildHistory();
}

void QVXSeriesHistoryViewController::buildHistory() {
    if (m_history && !m_history->isEmpty())
        m_datas = SeriesHistoryStrip::parse(*m_history);
    // Without a history m_datas stays unset and the layout works on an empty list.
    const SeriesHistoryStrip::Layout strip =
        SeriesHistoryStrip::layout(m_datas.value_or(QList<QVXSeriesHistoryItemData>()));
    const int centreY = kStripHeight / 2;
    const QFont font = UIDefs::boldFontOfSize(20);
    for (const SeriesHistoryStrip::Piece& piece : strip.pieces) {
        if (piece.kind == SeriesHistoryStrip::Piece::Kind::badge) {
            auto* badge = new QVXSerieView(m_contentView);
            badge->displaySerie(piece.text);
            // A badge is square, so its width also serves as its height: with a width of 40 it
            // runs from y 20 to 60 in the strip.
            badge->setGeometry(piece.x, centreY - piece.width / 2, piece.width, piece.width);
            badge->setObjectName(piece.text);
            continue;
        }
        QLabel* label =
            PlainWidgets::label(m_contentView, font, QVColors::textOnBackground(), Qt::AlignCenter);
        label->setText(piece.text);
        label->setTextInteractionFlags(Qt::NoTextInteraction);
        // The height comes from the text and font, so the text must be set first. A label 24 high
        // with no offset starts at y 28; a positive offset moves it down.
        const int height = label->sizeHint().height();
        label->setGeometry(piece.x, centreY + piece.centreOffset - height / 2, piece.width, height);
    }
    m_contentView->resize(strip.width, kStripHeight);
    scrollToEnd();
}

void QVXSeriesHistoryViewController::scrollToEnd() {
    QScrollBar* bar = m_scrollview->horizontalScrollBar();
    bar->setValue(bar->maximum());
}

void QVXSeriesHistoryViewController::showEvent(QShowEvent* event) {
    QVXViewController::showEvent(event);
    // The range is known once the popup has its size.
    const QPointer<QVXSeriesHistoryViewController> self(this);
    // A zero timer fires once control is back in the event loop, after the layout requests already
    // posted.
    QTimer::singleShot(0, this, [self] {
        if (self && self->m_scrollview)
            self->scrollToEnd();
    });
}

void QVXSeriesHistoryViewController::close() {
    QVXMainWindowController::wController().closePopup();
}

} // namespace qv
