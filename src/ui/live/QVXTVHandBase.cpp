/*
 * Keeps the shared state of a seat's hand view and runs the bar with its seat letter, flag and
 * player name. The display() overloads store what they are given and then call refreshCards(),
 * which is left to subclasses, or refreshPlayer(), which ends in the virtual layoutViews(). An
 * event filter on the centre widget turns its resizes into centreResized(), where a subclass picks
 * new font and card sizes.
 */
#include "ui/live/QVXTVHandBase.h"

#include "model/BridgeUtils.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"

#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include <cmath>

namespace qv {

QVXTVHandBase::QVXTVHandBase(QWidget* parent)
    : QWidget(parent) {
    // Both backgrounds fill themselves from their palette, so recolouring the Window role, as
    // highlight() does, is enough to repaint them.
    m_topView = new QWidget(this);
    m_topView->setAutoFillBackground(true);
    m_positionBg = new QWidget(m_topView);
    m_positionBg->setAutoFillBackground(true);
    m_positionLabel = new QLabel(m_positionBg);
    m_positionLabel->setAlignment(Qt::AlignCenter);
    m_positionLabel->setTextFormat(Qt::PlainText);
    m_playerBtn = new QPushButton(m_topView);
    m_playerBtn->setFlat(true);
    m_playerBtn->setFocusPolicy(Qt::NoFocus);
    m_playerBtn->setStyleSheet(
        QStringLiteral("QPushButton { text-align: left; border: none; padding: 0 4px; color: %1; }")
            .arg(QVColors::textOnBackground().name()));
}

QVXTVHandBase::~QVXTVHandBase() = default;

// The filter leaves the old centre first, so its later resizes no longer reach this view. A null
// centre just detaches. The closing call takes over the current width at once instead of waiting
// for the first resize.
void QVXTVHandBase::setCenterView(QWidget* centre) {
    if (m_centerView)
        m_centerView->removeEventFilter(this);
    m_centerView = centre;
    if (centre)
        centre->installEventFilter(this);
    centreResized();
}

// Qt delivers the resize after the centre has its new geometry, so subclasses can read its width
// here. The event is only observed and still reaches the centre.
bool QVXTVHandBase::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_centerView && event->type() == QEvent::Resize)
        centreResized();
    return QWidget::eventFilter(watched, event);
}

void QVXTVHandBase::display(const HandPtr& hand, bool cardsVisible) {
    m_hand = hand;
    m_cardsVisible = cardsVisible;
    refreshCards();
}

void QVXTVHandBase::display(bool cardsVisible) {
    m_cardsVisible = cardsVisible;
    refreshCards();
}

void QVXTVHandBase::buildViews() {
    // The bar stays hidden until refreshPlayer() finds a player. A seat outside 0 to 3 leaves the
    // letter empty.
    m_topView->hide();
    ViewUtils::setPaletteColor(m_topView, QPalette::Window, QVColors::lightBackground());
    ViewUtils::setPaletteColor(m_positionBg, QPalette::Window, QVColors::mediumGrey());
    if (m_playerPosition >= 0 && m_playerPosition <= 3)
        m_positionLabel->setText(BridgeUtils::stringForPlayer(m_playerPosition));
    ViewUtils::setPaletteColor(m_positionLabel, QPalette::WindowText, QVColors::textOnBackground());
    m_positionLabel->setFont(UIDefs::boldFontOfSize(m_fontSize));
}

void QVXTVHandBase::display(const QVTVPlayerPtr& player) {
    m_player = player;
    refreshPlayer();
}

// Lower-cases everything, then raises the first character after a space or hyphen: "ANNA-MARIA
// O'NEIL" becomes "Anna-Maria O'neil", as an apostrophe starts no word.
QString QVXTVHandBase::capitalisedWords(const QString& name) {
    const QLocale locale;
    QString out = locale.toLower(name);
    bool start = true;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out.at(i).isSpace() || out.at(i) == u'-') {
            start = true;
            continue;
        }
        if (start)
            out.replace(i, 1, locale.toUpper(out.mid(i, 1)));
        start = false;
    }
    return out;
}

void QVXTVHandBase::refreshPlayer() {
    if (!m_player) {
        m_topView->hide();
        m_playerTitle.clear();
        m_playerBtn->setText(QString());
        m_playerBtn->setIcon(QIcon());
        layoutViews();
        return;
    }
    m_topView->show();
    const QFont font = UIDefs::boldFontOfSize(m_fontSize);
    m_playerBtn->setFont(font);
    m_playerTitle = capitalisedWords(m_player->name());
    const int h = QFontMetrics(font).height();
    const QString code = m_player->countryCode();
    QPixmap flag;
    // An empty code or "00" gives no flag. Otherwise the flag is as wide as the text is high:
    // height 20 gives 20 by 14.
    if (!code.isEmpty() && code != QLatin1String("00"))
        flag = QVXHelper::imageResize(FlagViewX::imageForCountry(code), QSizeF(h, 0.7 * h));
    m_playerBtn->setIcon(flag.isNull() ? QIcon() : QIcon(flag));
    m_playerBtn->setIconSize(flag.isNull() ? QSize() : QSize(h, int(std::round(0.7 * h))));
    m_playerBtn->setText(m_playerTitle);
    // The title and icon feed barNaturalWidth(), so the parent layout has to ask for the size hint
    // again.
    updateGeometry();
    layoutViews();
}

void QVXTVHandBase::highlight(bool on) {
    ViewUtils::setPaletteColor(m_positionBg, QPalette::Window,
                               on ? QVColors::orange() : QVColors::mediumGrey());
}

QColor QVXTVHandBase::positionColor() const {
    return m_positionBg->palette().color(QPalette::Window);
}

void QVXTVHandBase::refreshSizes() {
    m_positionLabel->setFont(UIDefs::boldFontOfSize(m_fontSize));
    refreshPlayer();
}

int QVXTVHandBase::barHeight() const {
    // Font size 12 gives 21.6, rounded to 22; small fonts stop at 18.
    return std::max(18, int(std::lround(m_fontSize * 1.8)));
}

int QVXTVHandBase::barNaturalWidth() const {
    const QFontMetrics metrics(UIDefs::boldFontOfSize(m_fontSize));
    const int icon = m_playerBtn->icon().isNull() ? 0 : m_playerBtn->iconSize().width() + 4;
    return barHeight() + icon + metrics.horizontalAdvance(m_playerTitle) + 16;
}

// The seat letter gets a square as wide as the bar is high, and the button the rest. The cut
// always starts from m_playerTitle, so a widened bar regains the full name. With height 22, icon
// 20 and a name of 100, the natural width is 162 and the room 104, so nothing is cut.
void QVXTVHandBase::layoutBar(const QRect& frame) {
    m_topView->setGeometry(frame);
    const int h = frame.height();
    m_positionBg->setGeometry(0, 0, h, h);
    m_positionLabel->setGeometry(0, 0, h, h);
    m_playerBtn->setGeometry(h, 0, std::max(0, frame.width() - h), h);
    const int icon = m_playerBtn->icon().isNull() ? 0 : m_playerBtn->iconSize().width() + 4;
    const int room = std::max(0, frame.width() - h - icon - 12);
    m_playerBtn->setText(QFontMetrics(m_playerBtn->font()).elidedText(m_playerTitle, Qt::ElideRight, room));
}

} // namespace qv
