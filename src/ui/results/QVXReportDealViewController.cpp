/*
 * Posts a prepared body to an address and renders the HTML that comes back in a web view above a
 * close button. The opener has to set the address and the body before the screen appears, because
 * viewDidAppear starts the post and does nothing when either is missing. A post takes a new
 * generation number, and leaving the screen or pressing Close raises it too; the answer handler
 * compares the number it captured before it touches the page. An answer reaches the view only if
 * it carries no error, has HTML and fits the size limit.
 */
#include "ui/results/QVXReportDealViewController.h"

#include "platform/Localization.h"
#include "platform/QVLog.h"
#include "ui/kit/JsonPostLoader.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/WebEngine.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ReportDealSetup.h"
#include "ui/shell/ScreenFactory.h"

#include <QVBoxLayout>
#include <QWebEngineView>

namespace qv {

QVXReportDealViewController::QVXReportDealViewController(QWidget* parent)
    : QVXViewController(parent) {}

QVXReportDealViewController::~QVXReportDealViewController() = default;

void QVXReportDealViewController::registerScreen() {
    ScreenFactory::registerScreen<ReportDealSetup>(kScreenClass, [](const ReportDealSetup& setup) {
        auto* screen = new QVXReportDealViewController;
        screen->setUrl(setup.url);
        // Without a body m_postData stays unset, which viewDidAppear takes as nothing to post; a
        // body that is set but empty is still posted.
        if (setup.postData)
            screen->setPostData(*setup.postData);
        return screen;
    });
}

bool QVXReportDealViewController::fitsWebView(qsizetype utf8Bytes) {
    constexpr qsizetype kLimit = 2 * 1024 * 1024;
    constexpr qsizetype kPrefix = 64;
    // Base64 turns each started group of 3 bytes into 4 characters, hence the rounding up. At most
    // 1572816 bytes fit: 524272 groups give 2097088 characters, and the 64 of the prefix reach the
    // limit exactly.
    return (utf8Bytes + 2) / 3 * 4 + kPrefix <= kLimit;
}

void QVXReportDealViewController::initView() {
    setLayerColor(Qt::white);
    // The engine's views refuse a page whose certificate fails, whatever the page asks.
    m_web = WebEngine::makeView(this);
    // The cast holds only for an engine view; otherwise m_webview stays null and the page is
    // driven through m_web alone.
    if (WebEngine::isEngineView(m_web))
        m_webview = static_cast<QWebEngineView*>(m_web->widget());

    m_closeBtn = new QVXRoundedButton(this);
    m_closeBtn->setObjectName(QStringLiteral("closeBtn"));
    m_closeBtn->setColor(QVColors::red());
    m_closeBtn->setTitle(L(QStringLiteral("Close")).toUpper());
    m_closeBtn->setTitleColor(Qt::white);
    m_closeBtn->setFont(UIDefs::buttonFontMedium());
    m_closeBtn->setRadius(0);
    m_closeBtn->setDrawShadow(false);
    m_closeBtn->setShadowOffset(QSizeF(0, 0));
    m_closeBtn->setFixedHeight(50);
    m_closeBtn->setClickHandler([this](QVXRoundedButton*) { onCloseBtn(); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_web->widget(), 1);
    column->addWidget(m_closeBtn);
}

void QVXReportDealViewController::viewDidAppear() {
    loadViewIfNeeded();
    if (m_url.isEmpty() || !m_postData)
        return;
    const quint64 generation = ++m_generation;
    if (m_loader)
        m_loader->deleteLater();
    m_loader = new JsonPostLoader(this);
    const QPointer<QVXReportDealViewController> self(this);
    // The body holds the whole deal: it is never logged.
    m_loader->post(
        m_url, *m_postData,
        [self, generation](const std::optional<QString>& html, const QUrl& base, const ErrorPtr& error) {
            // The pointer is null once the screen is destroyed, so it is tested before the
            // generation is read through it.
            if (!self || generation != self->m_generation)
                return;
            if (error) {
                QVXMainWindowController::wController().handleError(error);
                return;
            }
            if (!html)
                return;
            if (!fitsWebView(html->toUtf8().size())) {
                QVLog::warning(QStringLiteral("deal report: the answer page is too large to show"));
                return;
            }
            self->m_shownHtml = html;
            self->m_shownBase = base;
            self->m_web->setHtml(*html, base);
            Q_EMIT self->pageShown();
        });
}

void QVXReportDealViewController::viewWillDisappear() {
    QVXViewController::viewWillDisappear();
    ++m_generation;
    if (m_loader)
        m_loader->deleteLater();
    if (m_web)
        m_web->stop();
}

void QVXReportDealViewController::onCloseBtn() {
    // Raised before the popup closes, so an answer that lands during the closing is already stale.
    ++m_generation;
    QVXPopupManager::sharedManager().closePopup();
}

} // namespace qv
