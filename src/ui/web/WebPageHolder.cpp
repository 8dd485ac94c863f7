/*
 * Stacks a web view and a notice label so that exactly one of them is visible. The view's own
 * signals choose: a started load brings the page forward, while a failed load or an abnormal end
 * of the page process brings the notice, which stays until the next load starts or showPage is
 * called.
 */
#include "ui/web/WebPageHolder.h"

#include "platform/Localization.h"
#include "platform/QVLog.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/WebEngine.h"

#include <QLabel>
#include <QWebEngineView>

namespace qv {

WebPageHolder::WebPageHolder(QWidget* parent)
    : QStackedWidget(parent) {
    m_web = WebEngine::makeView(this);
    // The cast is valid only for the engine's own view; for any other, m_view stays null while
    // m_web is still usable.
    if (WebEngine::isEngineView(m_web))
        m_view = static_cast<QWebEngineView*>(m_web->widget());
    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("pageNotice"));
    m_notice->setTextFormat(Qt::PlainText);
    m_notice->setWordWrap(true);
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setMargin(40);
    m_notice->setFont(UIDefs::lightFontOfSize(18));
    QPalette palette = m_notice->palette();
    palette.setColor(QPalette::WindowText, QVColors::textOnBackground());
    m_notice->setPalette(palette);
    // A stacked widget shows the first widget added, so the page must be added before the notice.
    addWidget(m_web->widget());
    addWidget(m_notice);

    m_web->onLoadStarted(this, [this] { showPage(); });
    m_web->onLoadFinished(this, [this](bool ok) {
        // Without the engine, no connection would help.
        if (!ok)
            showNotice(L(WebEngine::isEngineView(m_web) ? QStringLiteral("webPageUnavailable")
                                                        : QStringLiteral("webViewUnavailable")));
    });
    m_web->onPageProcessEnded(this, [this](int status, int code) {
        // A normal end is no failure and leaves the current widget as it is.
        if (status == WebView::kNormalEnd)
            return;
        QVLog::warning(QStringLiteral("Web page process ended (%1, code %2)").arg(status).arg(code));
        showNotice(L(QStringLiteral("webPageStopped")));
    });
}

bool WebPageHolder::noticeShown() const {
    return currentWidget() == m_notice;
}

void WebPageHolder::showPage() {
    setCurrentWidget(m_web->widget());
}

// Sets the text before switching, so that an earlier notice does not appear first.
void WebPageHolder::showNotice(const QString& text) {
    m_notice->setText(text);
    setCurrentWidget(m_notice);
}

} // namespace qv
