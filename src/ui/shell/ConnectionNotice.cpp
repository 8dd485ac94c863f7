/*
 * Shows an orange line while the connection is lost and, after a loss met while signed out, a
 * green one for a limited time. Each change notification leads to followWatch, which reads the
 * watch and the session afresh and sets text, colour and visibility from them.
 */
#include "ui/shell/ConnectionNotice.h"

#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "server/CoreServer.h"
#include "session/ConnectionWatch.h"
#include "session/QVCore.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"

namespace qv {

ConnectionNotice::ConnectionNotice(QWidget* parent)
    : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setFont(UIDefs::fontOfSize(14));
    setContentsMargins(10, 6, 10, 6);
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::WindowText, Qt::white);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The watch is not read here, so the line stays hidden until a notification or a direct
    // followWatch call.
    hide();
    m_backTimer.setSingleShot(true);
    m_backTimer.setInterval(kBackShownFor);
    connect(&m_backTimer, &QTimer::timeout, this, [this] {
        m_showsBack = false;
        hide();
    });
    NotificationCenter::defaultCenter().addObserver(kNotifConnectionLostChanged, this,
                                                    [this](const Notification&) { followWatch(); });
}

ConnectionNotice::~ConnectionNotice() {
    // The observer's callback captures this and must not outlive the label.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void ConnectionNotice::showLine(const QString& text, const QColor& background) {
    ViewUtils::setPaletteColor(this, QPalette::Window, background);
    setText(text);
    show();
}

void ConnectionNotice::followWatch() {
    QVCore& core = QVCore::sharedCore();
    const bool signedIn = core.coreServer().hasSession();
    // A timer left running from an earlier green line would hide a new orange one.
    m_backTimer.stop();
    m_showsBack = false;
    if (core.connectionWatch().isLost()) {
        m_signedOutLoss = !signedIn;
        showLine(L(signedIn ? QStringLiteral("connectionLostRetrying")
                            : QStringLiteral("serverUnreachableRetrying")),
                 QVColors::orange());
        return;
    }
    // Signed out, nothing else would tell the player that signing in may work now.
    if (std::exchange(m_signedOutLoss, false) && !signedIn) {
        m_showsBack = true;
        showLine(L(QStringLiteral("serverReachableAgain")), QVColors::green());
        m_backTimer.start();
        return;
    }
    hide();
}

} // namespace qv
