/*
 * Shows either the request statistics or the end of the log as read-only text, and mails the
 * statistics with details of the player and device. update() fills the text from the selected
 * segment: index 0 is the statistics, anything else the log. Two sources drive it, and each acts
 * only on its own segment: the two-second timer for the statistics, the didLog notification for
 * the log. Changing the segment or showing the screen again refreshes at once.
 */
#include "ui/shell/QVXStatsViewController.h"

#include "model/EnvInfo.h"
#include "platform/AppInfo.h"
#include "platform/NotificationCenter.h"
#include "server/CoreServer.h"
#include "server/Stats.h"
#include "session/QVCore.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QUrl>
#include <QVBoxLayout>

namespace qv {

QVXStatsViewController::QVXStatsViewController(QWidget* parent)
    : QVXViewController(parent) {
    // Set up before loadViewIfNeeded, because initView already starts the timer.
    m_timer.setInterval(2000);
    connect(&m_timer, &QTimer::timeout, this, &QVXStatsViewController::timerTick);
    loadViewIfNeeded();
}

QVXStatsViewController::~QVXStatsViewController() {
    // The base destructor does this too, but only after this class's members are gone; removing
    // the observer here keeps didLog from running on a half-destroyed screen.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void QVXStatsViewController::initView() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 56, 30, 20);
    layout->setSpacing(14);
    auto* header = new QHBoxLayout;
    m_titleLabel = new QLabel(QStringLiteral("Stats"), this);
    m_titleLabel->setFont(UIDefs::lightFontOfSize(22));
    QPalette palette = m_titleLabel->palette();
    palette.setColor(QPalette::WindowText, QVColors::textOnBackground());
    m_titleLabel->setPalette(palette);
    m_segmentedControl = new QVXTintedSegmentedControl(this);
    m_segmentedControl->setColor(QVColors::QVColorPEBlue());
    m_segmentedControl->setGreenParenthesis(true);
    m_segmentedControl->addButtonWithTitle(QStringLiteral("Stats"));
    m_segmentedControl->addButtonWithTitle(QStringLiteral("Logs"));
    m_segmentedControl->setDelegate(this);
    m_segmentedControl->setSelectedIndex(0);
    m_mailButton = new QVXRoundedButton(this);
    m_mailButton->setTitle(QStringLiteral("Mail"));
    m_mailButton->setColor(QVColors::QVColorPEBlue());
    m_mailButton->setTitleColor(Qt::white);
    m_mailButton->setClickHandler([this](QVXRoundedButton*) { onMail(); });
    header->addWidget(m_titleLabel);
    header->addStretch();
    header->addWidget(m_segmentedControl);
    header->addWidget(m_mailButton);
    layout->addLayout(header);

    m_textView = new QPlainTextEdit(this);
    m_textView->setReadOnly(true);
    m_textView->setFont(UIDefs::fontOfSize(14));
    QPalette text = m_textView->palette();
    text.setColor(QPalette::Text, QVColors::textOnBackground());
    m_textView->setPalette(text);
    layout->addWidget(m_textView, 1);

    NotificationCenter::defaultCenter().addObserver(QStringLiteral("didLog"), this,
                                                    [this](const Notification&) { didLog(); });
    m_timer.start();
    update();
}

// Hides QWidget::update(): calls inside this class refill the text, while a call through a QWidget
// pointer still only asks for a repaint.
void QVXStatsViewController::update() {
    const QString text = m_segmentedControl->selectedIndex() == 0
                             ? QVCore::sharedCore().coreServer().stats().getStatsText()
                             : Stats::getLogs(kLogBytes);
    m_textView->setPlainText(text);
}

void QVXStatsViewController::timerTick() {
    // On the log segment a tick leaves the text alone, since setPlainText replaces the whole
    // document and drops the reader's selection.
    if (m_segmentedControl->selectedIndex() == 0)
        update();
}

void QVXStatsViewController::didLog() {
    if (m_segmentedControl->selectedIndex() == 1)
        update();
}

void QVXStatsViewController::segmentedValueChanged(QVXTintedSegmentedControl*) {
    update();
}

QUrl QVXStatsViewController::mailAddress(const QString& recipient, const QString& subject,
                                         const QString& body) {
    const auto encode = [](const QString& text) {
        // The encoded text is pure ASCII, so fromLatin1 loses nothing. "a & b" becomes
        // "a%20%26%20b", which keeps the "&" from starting a new mail field.
        return QString::fromLatin1(QUrl::toPercentEncoding(text));
    };
    // One arg() call with all three values fills the markers in a single pass. With chained calls,
    // an encoded comma in the recipient, "%2C", would be taken for the marker %2.
    return QUrl(
        QStringLiteral("mailto:%1?SUBJECT=%2&BODY=%3").arg(encode(recipient), encode(subject), encode(body)),
        QUrl::StrictMode);
}

// Mails the statistics whichever segment is selected. Without a player the name is left empty and
// the ID is 0.
void QVXStatsViewController::onMail() {
    QVCore& core = QVCore::sharedCore();
    const PlayerInfoPtr player = core.player();
    QString body;
    body += QStringLiteral("Date: %1\n").arg(QDateTime::currentDateTime().toString());
    body += QStringLiteral("Player: %1\n").arg(player ? player->pseudo().value_or(QString()) : QString());
    body += QStringLiteral("PlayerID: %1\n").arg(player ? player->playerID() : 0);
    body += QStringLiteral("client Version: %1\n").arg(AppInfo::shortVersion());
    body += QStringLiteral("deviceID: %1\n").arg(core.coreServer().deviceID().value_or(QString()));
    body += QStringLiteral("device Info: %1;%2\n")
                .arg(EnvInfo::getDeviceName(), EnvInfo::getSystemVersion().value_or(QString()));
    body += QStringLiteral("deviceType: Mac\n");
    body += QStringLiteral("country code: %1\n").arg(EnvInfo::getCountryCode());
    body += QStringLiteral("langage: %1\n").arg(EnvInfo::getCurrentLanguage());
    body += QStringLiteral("prefered langage: %1\n").arg(EnvInfo::getPreferedLanguage());
    body += core.coreServer().stats().getStatsText();
    QDesktopServices::openUrl(mailAddress(AppInfo::value(QStringLiteral("QVSupportMail")).toString(),
                                          QStringLiteral("Quavindel Mac OSX stat report"), body));
}

void QVXStatsViewController::viewWillAppear() {
    // On the first show the timer already runs, since initView started it; another start() would
    // restart its interval.
    if (!m_timer.isActive())
        m_timer.start();
    update();
}

void QVXStatsViewController::viewWillDisappear() {
    // A hidden screen with the statistics selected would otherwise rebuild them every two seconds.
    m_timer.stop();
}

} // namespace qv
