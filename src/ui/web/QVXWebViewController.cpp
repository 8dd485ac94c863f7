/*
 * Shows one web page under a bar with back and forward buttons, a title and a close button. The
 * registered factory copies a WebPageSetup into properties, which must be set before initView,
 * since that builds the bar and the holder, connects the view's signals and ends by calling load.
 * The page comes either from its address or from the HTML answer to a JSON POST. The view's
 * signals keep the buttons in step with its history, and show and resize events refit the bar.
 * m_web and m_bar are null until initView has run, so methods that may run earlier test them.
 */
#include "ui/web/QVXWebViewController.h"

#include "platform/QVLog.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/JsonPostLoader.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/WebView.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/WebPageSetup.h"
#include "ui/web/QVXWKWebViewController.h"
#include "ui/web/WebPageHolder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

namespace {
constexpr int kBarMargin = 10;
constexpr int kBarTop = 5;
constexpr int kNavSide = 40;

QVXRoundedButton* navButton(const QString& glyph, QWidget* parent) {
    auto* b = new QVXRoundedButton(parent);
    b->setTitle(glyph);
    b->setColor(Qt::transparent);
    b->setDrawShadow(false);
    b->setTitleColor(QVColors::mediumGrey());
    b->setFont(UIDefs::boldFontOfSize(22));
    b->setFixedSize(kNavSide, kNavSide);
    return b;
}
} // namespace

QVXWebViewController::QVXWebViewController(QWidget* parent)
    : QVXViewController(parent) {}

// The view belongs to the holder, a child widget that is deleted after this body, so m_web is
// still valid here. It is null when initView never ran.
QVXWebViewController::~QVXWebViewController() {
    if (m_web)
        m_web->stop();
}

void QVXWebViewController::registerScreens() {
    ScreenFactory::registerScreen<WebPageSetup>(QStringLiteral("QVXWebViewController"),
                                                [](const WebPageSetup& setup) {
                                                    auto* page = new QVXWebViewController;
                                                    page->setUrl(setup.url);
                                                    // An absent title stays unset, so initView falls
                                                    // back to titleString(); a title that is present but
                                                    // empty is shown as empty.
                                                    if (setup.titleLabel)
                                                        page->setTitleLabel(*setup.titleLabel);
                                                    page->setShowCloseBtn(setup.showCloseBtn);
                                                    page->setHideNavButtons(setup.hideNavButtons);
                                                    page->setShouldCache(setup.shouldCache);
                                                    // Presence decides, not content: even an empty byte
                                                    // array makes load send a POST.
                                                    if (setup.postData)
                                                        page->setPostData(*setup.postData);
                                                    return page;
                                                });
    QVXWKWebViewController::registerScreens();
}

void QVXWebViewController::initView() {
    setLayerColor(Qt::white);

    m_backButton = navButton(QStringLiteral("\u2039"), this);
    m_forwardButton = navButton(QStringLiteral("\u203A"), this);
    // There is no history yet; updateButtons enables each button once the view can move that way.
    m_backButton->setEnabled(false);
    m_forwardButton->setEnabled(false);
    m_backButton->setVisible(!m_hideNavButtons);
    m_forwardButton->setVisible(!m_hideNavButtons);
    m_backButton->setClickHandler([this](QVXRoundedButton*) { goBack(); });
    m_forwardButton->setClickHandler([this](QVXRoundedButton*) { goForward(); });

    m_pageTitle = new QLabel(this);
    m_pageTitle->setTextFormat(Qt::PlainText);
    m_pageTitle->setFont(UIDefs::lightFontOfSize(22));
    QPalette palette = m_pageTitle->palette();
    palette.setColor(QPalette::WindowText, QVColors::textOnBackground());
    m_pageTitle->setPalette(palette);
    m_pageTitle->setAlignment(Qt::AlignCenter);
    if (m_titleLabel)
        m_pageTitle->setText(*m_titleLabel);
    else
        m_pageTitle->setText(titleString());

    m_closeButton = new QVXRoundedButton(this);
    m_closeButton->setColor(Qt::transparent);
    m_closeButton->setDrawShadow(false);
    m_closeButton->setImage(QVXHelper::ipMaskedImage(
        ImageRegistry::named(QStringLiteral("croix"), QSizeF(20, 20)), QVColors::textOnBackground()));
    m_closeButton->setImagePosition(QVXRoundedButton::ImagePosition::ImageOnly);
    m_closeButton->setFixedSize(40, 40);
    m_closeButton->setVisible(m_showCloseBtn);
    m_closeButton->setClickHandler([this](QVXRoundedButton*) { onClose(); });

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(kBarMargin, kBarTop, kBarMargin, kBarTop);
    // Keeps the row at least 40 pixels high even with the navigation buttons hidden, which the
    // centring in keepBarClear counts on.
    bar->addStrut(kNavSide);
    m_bar = bar;
    bar->addWidget(m_backButton);
    bar->addWidget(m_forwardButton);
    bar->addWidget(m_pageTitle, 1);
    bar->addWidget(m_closeButton);

    m_holder = new WebPageHolder(this);
    m_webView = m_holder->webView();
    // The engine's views refuse a page whose certificate fails, whatever the page asks.
    m_web = m_holder->web();
    // The result is ignored because the holder handles failures itself: a failed load also
    // refreshes the buttons and emits pageShown, with the holder's notice in the page's place.
    m_web->onLoadFinished(this, [this](bool) {
        updateButtons();
        Q_EMIT pageShown();
    });
    // The address can change without a full load, so the buttons are refreshed here as well.
    m_web->onUrlChanged(this, [this] { updateButtons(); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(bar);
    column->addWidget(m_holder, 1);

    // Comes last, so that the handlers above are connected before the first load can report
    // anything.
    load();
}

void QVXWebViewController::keepBarClear() {
    // In the main screen its back button lies over this page's top left corner, where the page's own
    // back and forward buttons are: the main screen's is the one way back, and the title sits on its
    // centre line, centred on the page.
    const QWidget* back = mainBackButton();
    // A resize may come before initView. Once m_bar is set, both navigation buttons exist too.
    if (!back || !m_bar)
        return;
    m_backButton->hide();
    m_forwardButton->hide();
    // The same margin goes on both sides to keep the title centred. QRect::right() is one less
    // than the true edge, hence the + 1. With the page at (0, 0) and a 40 by 40 button at (10,
    // 10), side is 49 + 1 - 0 + 10 = 60.
    const int side = std::max(kBarMargin, back->geometry().right() + 1 - x() + kBarMargin);
    // Puts the middle of the 40 pixel row level with the middle of the button: in the same example
    // 10 + 20 - 0 - 20 = 10. A button too high for that gives 0 instead of a negative margin.
    const int top = std::max(0, back->y() + back->height() / 2 - y() - kNavSide / 2);
    const QMargins margins(side, top, side, kBarTop);
    if (m_bar->contentsMargins() != margins)
        m_bar->setContentsMargins(margins);
}

void QVXWebViewController::showEvent(QShowEvent* event) {
    QVXViewController::showEvent(event);
    keepBarClear();
}

void QVXWebViewController::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    keepBarClear();
}

// An empty or refused address returns before m_requested is set, so hasRequested() stays false.
// Otherwise POST data takes precedence over a plain load, and m_shouldCache then has no effect.
void QVXWebViewController::load() {
    if (m_url.isEmpty())
        return;
    if (!JsonPostLoader::isAllowedAddress(m_url)) {
        QVLog::warning(QStringLiteral("QVXWebViewController refuses a non-web address"));
        return;
    }
    m_requested = true;
    if (m_postData) {
        m_loader = new JsonPostLoader(this);
        // The answer comes through a callback, so the guard turns null if the page is deleted
        // first, and the answer is dropped.
        QPointer<QVXWebViewController> guard(this);
        m_loader->post(m_url, *m_postData,
                       [guard](const std::optional<QString>& html, const QUrl& base, const ErrorPtr& error) {
                           if (!guard)
                               return;
                           if (error) {
                               QVXMainWindowController::wController().handleError(error);
                               return;
                           }
                           if (html) {
                               // Ends whatever the view is still loading before the answer
                               // replaces it. The base address lets relative links in the HTML
                               // resolve.
                               guard->m_web->stop();
                               guard->m_web->setHtml(*html, base);
                           }
                       });
        return;
    }
    // With caching allowed the engine may answer from its cache; otherwise the request itself asks
    // for a fresh copy.
    if (m_shouldCache)
        m_web->setUrl(m_url);
    else
        m_web->loadFromServer(m_url);
}

// Updates the buttons at once; the URL and load handlers update them again when the engine has
// really moved.
void QVXWebViewController::goBack() {
    if (m_web && m_web->canGoBack())
        m_web->back();
    updateButtons();
}

void QVXWebViewController::goForward() {
    if (m_web && m_web->canGoForward())
        m_web->forward();
    updateButtons();
}

// Checks the address again, because setUrl can replace m_url at any time without a load and so
// without the check made there.
void QVXWebViewController::homeBtnHandler() {
    // The address goes to the view as an address, never into a script.
    if (m_web && JsonPostLoader::isAllowedAddress(m_url))
        m_web->setUrl(JsonPostLoader::topAddress(m_url));
}

void QVXWebViewController::onClose() {
    QVXPopupManager::sharedManager().closePopup();
}

// m_web is assigned after both buttons are made, so testing it alone is enough to use them.
void QVXWebViewController::updateButtons() {
    if (!m_web)
        return;
    m_backButton->setEnabled(m_web->canGoBack());
    m_forwardButton->setEnabled(m_web->canGoForward());
}

// A page that is left must not go on loading, so the view is stopped before its cache is cleared.
// Without initView there is no view and only the base class acts.
void QVXWebViewController::viewWillDisappear() {
    QVXViewController::viewWillDisappear();
    if (!m_web)
        return;
    m_web->stop();
    m_web->clearHttpCache();
}

} // namespace qv
