/*
 * Builds the end-of-auction panel once, then refills it for each contract. The constructor creates
 * the widgets and calls initialize(), which setContract() calls again to restore the default look
 * before it hides what the contract at hand does not need. Buttons get their action through
 * configureButton(); a click goes to run(), which marks the panel answered and then calls one of
 * the five action methods, and these report through m_link when it is set. sizeHint() and
 * showEvent() both read the buttons' hidden flags, so changes made after setContract() still
 * count.
 */
#include "ui/table/QVXContractSetViewController.h"

#include "model/BridgeUtils.h"
#include "platform/Localization.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/table/GameTableLink.h"
#include "ui/table/TableShell.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

namespace qv {

namespace {

// North and South trading places around the table.
class InvertPicture : public QWidget {
public:
    using QWidget::QWidget;
    // The panel fixes the picture at 56 by 56, and that fixed size wins over this hint.
    QSize sizeHint() const override { return {64, 64}; }

protected:
    // Everything is placed from the inset rectangle. At 56 by 56 it runs from 8 to 48 both ways
    // with its centre at 28, so the shafts stand at x = 21 and x = 35, from y = 16 to y = 40. The
    // left one has its head at the bottom, the right one at the top.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(8, 8, -8, -8);
        // No pen while the background is filled, or the rounded square would get an outline.
        p.setPen(Qt::NoPen);
        p.setBrush(QVColors::tapis());
        p.drawRoundedRect(r, 6, 6);
        QPen arrow(QVColors::orange(), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(arrow);
        const qreal cx = r.center().x();
        p.drawLine(QPointF(cx - 7, r.top() + 8), QPointF(cx - 7, r.bottom() - 8));
        p.drawLine(QPointF(cx + 7, r.top() + 8), QPointF(cx + 7, r.bottom() - 8));
        p.drawPolyline(
            QPolygonF({{cx - 12, r.bottom() - 14}, {cx - 7, r.bottom() - 8}, {cx - 2, r.bottom() - 14}}));
        p.drawPolyline(QPolygonF({{cx + 2, r.top() + 14}, {cx + 7, r.top() + 8}, {cx + 12, r.top() + 14}}));
    }
};

// Plain text keeps QLabel from treating a translated string as markup.
QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

QVXContractSetViewController::QVXContractSetViewController(QWidget* parent)
    : QWidget(parent) {
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(0);

    m_title = plainLabel(QString(), this);
    m_title->setWordWrap(true);
    column->addWidget(m_title);
    column->addSpacing(12);
    m_contractView = new BidViewX(this);
    m_contractView->setFixedSize(72, 72);
    column->addWidget(m_contractView, 0, Qt::AlignHCenter);

    // The picture with the four seat letters around it, then the warning.
    m_invertBlock = new QWidget(this);
    auto* invert = new QVBoxLayout(m_invertBlock);
    invert->setContentsMargins(0, 16, 0, 0);
    invert->setSpacing(8);
    auto* around = new QGridLayout;
    around->setSpacing(2);
    m_invertImage = new InvertPicture(m_invertBlock);
    m_invertImage->setFixedSize(56, 56);
    // The order is N, E, S, W, matching the keys in initialize(); the grid then sets them
    // clockwise from the top, around the picture.
    for (int i = 0; i < 4; ++i)
        m_letters << plainLabel(QString(), m_invertBlock);
    around->addWidget(m_letters[0], 0, 1);
    around->addWidget(m_letters[3], 1, 0);
    around->addWidget(m_invertImage, 1, 1);
    around->addWidget(m_letters[1], 1, 2);
    around->addWidget(m_letters[2], 2, 1);
    auto* centred = new QHBoxLayout;
    centred->addStretch();
    centred->addLayout(around);
    centred->addStretch();
    invert->addLayout(centred);
    m_message = plainLabel(QString(), m_invertBlock);
    // Wrapping makes the block's height depend on its width, which sizeHint() relies on when it
    // asks for heightForWidth().
    m_message->setWordWrap(true);
    invert->addWidget(m_message);
    column->addWidget(m_invertBlock);

    // Each button with the space above it, so that a hidden one closes up.
    for (int i = 0; i < 3; ++i) {
        m_rows[i] = new QWidget(this);
        auto* row = new QVBoxLayout(m_rows[i]);
        row->setContentsMargins(0, i == 0 ? 18 : 8, 0, 0);
        m_buttons[i] = new QVXRoundedButton(m_rows[i]);
        m_buttons[i]->setFixedHeight(40);
        row->addWidget(m_buttons[i]);
        column->addWidget(m_rows[i]);
    }
    column->addStretch();
    // Comes last because initialize() dereferences the widgets made above.
    initialize();
}

QSize QVXContractSetViewController::sizeHint() const {
    // As tall as what shows: the table hides buttons after the panel is filled, before it is shown.
    constexpr int width = 340;
    const QMargins margins = layout()->contentsMargins();
    // The 12 repeats the spacing put under the title in the constructor. With margins of 20 above
    // and below and a contract view of 72, the fixed part is 124; the title then wraps within 340
    // - 48 = 292.
    int height = margins.top() + margins.bottom() + 12 + m_contractView->height();
    height += m_title->heightForWidth(width - margins.left() - margins.right());
    // The warning wraps at the panel's width: its plain size hint would count too few lines.
    if (!m_invertBlock->isHidden())
        height += m_invertBlock->heightForWidth(width - margins.left() - margins.right());
    for (int i = 0; i < 3; ++i) {
        // isHidden() reads the button's own flag, while isVisible() would be false for as long as
        // the panel itself is not shown. The first button adds 18 + 40 = 58, each of the others 8
        // + 40 = 48.
        const bool shown = !m_buttons[i]->isHidden() && (i != 0 || !m_button1Collapsed);
        if (shown)
            height += m_rows[i]->layout()->contentsMargins().top() + m_buttons[i]->height();
    }
    return {width, height};
}

// Runs at construction and at the start of each setContract(), so letters, picture, message and
// rows hidden for an earlier contract are shown again. It only sets properties and creates
// nothing, so repeating it is harmless.
void QVXContractSetViewController::initialize() {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    m_contractView->setFlat(true);
    const char* keys[] = {"N", "E", "S", "W"};
    for (int i = 0; i < 4; ++i) {
        m_letters[i]->setText(L(QString::fromLatin1(keys[i])));
        m_letters[i]->setFont(UIDefs::boldFontOfSize(14));
        m_letters[i]->setVisible(true);
    }
    m_invertImage->setVisible(true);
    m_message->setVisible(true);
    m_message->setFont(UIDefs::fontOfSize(15));
    m_invertBlock->setVisible(true);
    m_title->setText(L(QStringLiteral("Contract")));
    m_title->setFont(UIDefs::boldFontOfSize(20));
    QPalette titlePalette = m_title->palette();
    titlePalette.setColor(QPalette::WindowText, QVColors::textOnBackground());
    m_title->setPalette(titlePalette);
    m_message->setPalette(titlePalette);
    const QColor colours[] = {QVColors::orange(), QVColors::green(), QVColors::red()};
    for (int i = 0; i < 3; ++i) {
        m_buttons[i]->setColor(colours[i]);
        m_buttons[i]->setTitleColor(Qt::white);
        m_buttons[i]->setFont(UIDefs::buttonFontMedium());
        m_buttons[i]->setCommon(true);
        m_rows[i]->setVisible(true);
    }
    m_button1Collapsed = false;
    // Button 3 goes back to Close on every call, so another action for it has to be configured
    // after setContract().
    configureButton(m_buttons[2], QStringLiteral("Quitter"), Action::Close);
}

void QVXContractSetViewController::setContract(const Contract& contract, qint64, QChar, bool willInvertNS,
                                               bool isReplay) {
    initialize();
    m_contract = contract;
    m_contractView->displayContract(contract);
    if (willInvertNS) {
        m_invertImage->setVisible(true);
        m_message->setVisible(true);
        m_message->setText(L(QStringLiteral("warninginversionnordsud")));
    } else {
        m_message->clear();
        m_message->setVisible(false);
        m_invertImage->setVisible(false);
        for (QLabel* letter : std::as_const(m_letters))
            letter->setVisible(false);
        // Hiding the whole block also removes its top margin of 16, and this is the one flag
        // sizeHint() tests for the warning.
        m_invertBlock->setVisible(false);
    }
    // A passed-out deal has no declarant to name, so the title is just a dash.
    if (contract.isPass())
        m_title->setText(QStringLiteral("-"));
    else
        m_title->setText(Localization::format(L(QStringLiteral("playedBy")),
                                              {BridgeUtils::fullStringForPlayer(contract.declarant())}));
    // Button 1 stays only for a replay with a real contract: 3NT in a replay keeps it, while 3NT
    // outside a replay, or a replay that was passed out, loses it.
    if (!isReplay || contract.isPass()) {
        m_buttons[0]->setVisible(false);
        m_rows[0]->setVisible(false);
        m_button1Collapsed = true;
    }
    // Makes a surrounding layout ask for sizeHint() again, since the answer depends on what was
    // just hidden.
    updateGeometry();
}

// A row whose button is hidden would still take its top margin, 18 or 8 pixels, so the rows are
// matched to their buttons at the last moment before use.
void QVXContractSetViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The game table may show button 1 again; its room stays closed.
    m_rows[0]->setVisible(!m_button1Collapsed && !m_buttons[0]->isHidden());
    m_rows[1]->setVisible(!m_buttons[1]->isHidden());
    m_rows[2]->setVisible(!m_buttons[2]->isHidden());
}

// The closure keeps a bare this, so the button should be one of the panel's own, which are
// destroyed with it.
void QVXContractSetViewController::configureButton(QVXRoundedButton* button, const QString& titleKey,
                                                   Action action) {
    button->setTitle(L(titleKey));
    button->setClickHandler([this, action](QVXRoundedButton*) { run(action); });
}

void QVXContractSetViewController::run(Action action) {
    // Has to come before the action: most actions close the popup, and a panel that goes away
    // unanswered would run its release handler too. Calling play() or a sibling directly skips
    // this mark.
    m_unanswered.answered();
    switch (action) {
    case Action::Play:
        play();
        break;
    case Action::LoadNextScreen:
        loadNextScreen();
        break;
    case Action::RestartReplay:
        restartReplay();
        break;
    case Action::Close:
        close();
        break;
    case Action::ForfaitDeal:
        forfaitDeal();
        break;
    }
}

// m_link and m_contract are read after the popup is closed, so the panel must outlive
// closePopup(). Without a link the popup still closes and nothing more happens.
void QVXContractSetViewController::play() {
    TableShell::current().closePopup();
    if (m_link)
        m_link->endBids(m_contract);
}

void QVXContractSetViewController::loadNextScreen() {
    TableShell::current().closePopup();
    if (m_link)
        m_link->loadNextScreen();
}

void QVXContractSetViewController::restartReplay() {
    TableShell::current().closePopup();
    if (m_link)
        m_link->restartReplay();
}

// Hides QWidget::close(), which is not virtual: a call through a QWidget pointer runs Qt's method
// and not this one.
void QVXContractSetViewController::close() {
    TableShell::current().closePopup();
    if (m_link)
        m_link->close();
}

// Unlike the other four actions, this one leaves the popup up and only tells the table.
void QVXContractSetViewController::forfaitDeal() {
    if (m_link)
        m_link->forfaitDeal();
}

} // namespace qv
