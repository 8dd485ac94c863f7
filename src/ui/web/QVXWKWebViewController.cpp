/*
 * Loads one web page under a time limit. The setters only store values; initView builds the
 * widgets from them and calls load() last, which starts the timer and the request. If the page
 * finishes first, the timer stops and loadEnded goes out; if the timer fires first, the page is
 * stopped and loadTimedOut goes out. The running timer is thus the mark of a load still awaited.
 */
#include "ui/web/QVXWKWebViewController.h"

#include "platform/QVLog.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/JsonPostLoader.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/WebView.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/ShellArt.h"
#include "ui/shell/WebPageSetup.h"
#include "ui/web/WebPageHolder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTransform>
#include <QVBoxLayout>

namespace qv {

namespace {
QVXRoundedButton* plainButton(QWidget* parent) {
    auto* b = new QVXRoundedButton(parent);
    b->setColor(Qt::transparent);
    b->setDrawShadow(false);
    b->setImagePosition(QVXRoundedButton::ImagePosition::ImageOnly);
    b->setFixedSize(40, 40);
    return b;
}
} // namespace

QVXWKWebViewController::QVXWKWebViewController(QWidget* parent)
    : QVXViewController(parent) {
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, [this] {
        QVLog::info(QStringLiteral("QVXWKWebViewController: the page took too long"));
        // A single-shot timer is already inactive when its handler runs, so a finish caused by
        // this stop is dropped in initView's handler and does not add a loadEnded.
        if (m_web)
            m_web->stop();
        Q_EMIT loadTimedOut();
    });
}

QVXWKWebViewController::~QVXWKWebViewController() {
    // The web view is null until initView has run. Afterwards it is still alive here, as child
    // widgets are deleted after this body.
    if (m_web)
        m_web->stop();
}

void QVXWKWebViewController::registerScreens() {
    ScreenFactory::registerScreen<WebPageSetup>(QStringLiteral("QVXWKWebViewController"),
                                                [](const WebPageSetup& setup) {
                                                    auto* page = new QVXWKWebViewController;
                                                    // The values must be set before the page is
                                                    // returned, because initView reads them once and
                                                    // later changes do not reach the widgets.
                                                    page->setUrl(setup.url);
                                                    if (setup.titleLabel)
                                                        page->setTitleLabel(*setup.titleLabel);
                                                    page->setShowCloseBtn(setup.showCloseBtn);
                                                    page->setHideNavButtons(setup.hideNavButtons);
                                                    return page;
                                                });
}

void QVXWKWebViewController::initView() {
    setLayerColor(Qt::white);

    m_closeButton = plainButton(this);
    const QPixmap cross = ImageRegistry::named(QStringLiteral("croix"), QSizeF(20, 20));
    // Without the picture the button stays blank but still closes.
    if (!cross.isNull())
        m_closeButton->setImage(QVXHelper::ipMaskedImage(cross, QVColors::textOnBackground()));
    m_closeButton->setClickHandler([this](QVXRoundedButton*) { onCloseBtn(); });

    m_pageTitle = new QLabel(this);
    m_pageTitle->setTextFormat(Qt::PlainText);
    m_pageTitle->setFont(UIDefs::lightFontOfSize(22));
    m_pageTitle->setAlignment(Qt::AlignCenter);
    QPalette palette = m_pageTitle->palette();
    palette.setColor(QPalette::WindowText, QVColors::textOnBackground());
    m_pageTitle->setPalette(palette);
    // Only a title that was never set falls back to titleString(); an empty one that was set stays
    // empty.
    m_pageTitle->setText(m_titleLabel.value_or(titleString()));

    const QPixmap back = ShellArt::named(QStringLiteral("arrow-backward-grey"), QSizeF(22, 22));
    m_backButton = plainButton(this);
    m_backButton->setImage(back);
    m_backButton->setClickHandler([this](QVXRoundedButton*) { onBackBtn(); });
    m_forwardButton = plainButton(this);
    // The forward arrow is the back arrow mirrored, so a single picture serves both.
    m_forwardButton->setImage(back.transformed(QTransform().scale(-1, 1)));
    m_forwardButton->setClickHandler([this](QVXRoundedButton*) { onNextBtn(); });
    m_backButton->setVisible(!m_hideNavButtons);
    m_forwardButton->setVisible(!m_hideNavButtons);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(10, 6, 10, 6);
    bar->addWidget(m_backButton);
    bar->addWidget(m_forwardButton);
    // Keeps the title centred on the popup whether the arrows show or not.
    bar->addSpacing(m_hideNavButtons ? 40 : 0);
    bar->addWidget(m_pageTitle, 1);
    bar->addWidget(m_closeButton);

    m_containerView = new QWidget(this);
    auto* pin = new QVBoxLayout(m_containerView);
    pin->setContentsMargins(0, 0, 0, 0);
    m_holder = new WebPageHolder(m_containerView);
    m_webView = m_holder->webView();
    // The engine's views refuse a certificate that fails, whatever the page asks.
    m_web = m_holder->web();
    pin->addWidget(m_holder);
    m_web->onLoadFinished(this, [this](bool ok) {
        // A finish with no load awaited, such as one after the time limit, is ignored.
        if (!m_limit.isActive())
            return;
        m_limit.stop();
        Q_EMIT loadEnded(ok);
    });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(bar);
    column->addWidget(m_containerView, 1);

    // Comes last, since load() needs the web view and the finish handler in place.
    load();
}

void QVXWKWebViewController::load() {
    // An empty address leaves the page blank. Here, as with a refused address, the timer does not
    // start and neither signal follows.
    if (m_url.isEmpty())
        return;
    if (!JsonPostLoader::isAllowedAddress(m_url)) {
        QVLog::warning(QStringLiteral("QVXWKWebViewController refuses a non-web address"));
        return;
    }
    // The timer starts before the request, so even an immediate finish finds it active and is
    // reported. The default limit of 60000 ms is one minute.
    m_limit.start(m_loadLimitMs);
    m_web->setUrl(m_url);
}

void QVXWKWebViewController::onCloseBtn() {
    QVXPopupManager::sharedManager().closePopup();
}

} // namespace qv
