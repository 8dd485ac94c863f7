/*
 * An orange label that hides itself when built and then follows the session's connection watch on
 * each change notification.
 */
#include "ui/shell/ConnectionNotice.h"

#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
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
    ViewUtils::setPaletteColor(this, QPalette::Window, QVColors::orange());
    ViewUtils::setPaletteColor(this, QPalette::WindowText, Qt::white);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    // The notification's content is ignored: followWatch() reads the watch itself. A connection
    // lost before this label was built therefore shows at the next change or at a direct call of
    // followWatch().
    NotificationCenter::defaultCenter().addObserver(kNotifConnectionLostChanged, this,
                                                    [this](const Notification&) { followWatch(); });
}

ConnectionNotice::~ConnectionNotice() {
    // The observer's lambda captures this, so it must be gone before the label is.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void ConnectionNotice::followWatch() {
    const bool lost = QVCore::sharedCore().connectionWatch().isLost();
    if (lost)
        setText(L(QStringLiteral("connectionLostRetrying")));
    setVisible(lost);
}

} // namespace qv
