#include "ui/web/WebPageHolder.h"

#include "platform/Localization.h"
#include "platform/QVLog.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QLabel>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace qv {

WebPageHolder::WebPageHolder(QWidget* parent)
    : QStackedWidget(parent) {
    m_view = new QWebEngineView(this);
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
    addWidget(m_view);
    addWidget(m_notice);

    connect(m_view, &QWebEngineView::loadStarted, this, &WebPageHolder::showPage);
    connect(m_view, &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (!ok)
            showNotice(L(QStringLiteral("webPageUnavailable")));
    });
    connect(m_view->page(), &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int code) {
                if (status == QWebEnginePage::NormalTerminationStatus)
                    return;
                QVLog::warning(
                    QStringLiteral("Web page process ended (%1, code %2)").arg(int(status)).arg(code));
                showNotice(L(QStringLiteral("webPageStopped")));
            });
}

bool WebPageHolder::noticeShown() const {
    return currentWidget() == m_notice;
}

void WebPageHolder::showPage() {
    setCurrentWidget(m_view);
}

void WebPageHolder::showNotice(const QString& text) {
    m_notice->setText(text);
    setCurrentWidget(m_notice);
}

} // namespace qv
