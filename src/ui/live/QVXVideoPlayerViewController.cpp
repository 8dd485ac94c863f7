/*
 * Shows an embedded video page in a web view on black. A new id takes effect at reload, which
 * stops the old page first and then goes through load to setAddress, where the web view gets its
 * pages. Before initView has made the view these calls do nothing, but the id is kept and
 * initView's own reload plays it.
 */
#include "ui/live/QVXVideoPlayerViewController.h"

#include "live/LiveBoardRules.h"
#include "platform/Config.h"
#include "ui/kit/PlainWidgets.h"
#include "ui/kit/WebEngine.h"

#include <QVBoxLayout>
#include <QWebEngineView>

namespace qv {

QVXVideoPlayerViewController::QVXVideoPlayerViewController(QWidget* parent)
    : QVXViewController(parent) {}

QVXVideoPlayerViewController::~QVXVideoPlayerViewController() = default;

QWebEngineView* QVXVideoPlayerViewController::playerView() const {
    return WebEngine::isEngineView(m_web) ? static_cast<QWebEngineView*>(m_playerView.data()) : nullptr;
}

void QVXVideoPlayerViewController::initView() {
    PlainWidgets::paintBackground(this, Qt::black);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_web = WebEngine::makeView(this);
    m_playerView = m_web->widget();
    m_playerView->setObjectName(QStringLiteral("playerView"));
    m_playerView->setContextMenuPolicy(Qt::NoContextMenu);
    m_web->setBackgroundColor(Qt::black);
    layout->addWidget(m_playerView);
    m_playerView->hide();
    reload();
}

void QVXVideoPlayerViewController::reload() {
    stop();
    if (!m_playerView)
        return;
    if (m_videoID) {
        m_playerView->show();
        load(*m_videoID, LiveBoardRules::videoParameters());
    } else {
        m_playerView->hide();
    }
}

// Does not show the view itself; reload has done so before calling. A refused address hides it
// again, on the blank page reload left.
void QVXVideoPlayerViewController::load(const QString& videoID,
                                        const QList<std::pair<QString, QString>>& parameters) {
    if (!m_playerView)
        return;
    // The id comes from the server: one that could change the page asked for plays nothing.
    const std::optional<QUrl> address =
        LiveBoardRules::videoAddress(Config::string(kLiveVideoEmbedBaseKey), videoID, parameters);
    if (!address) {
        m_playerView->hide();
        return;
    }
    setAddress(*address);
}

void QVXVideoPlayerViewController::stop() {
    if (m_playerView)
        setAddress(QUrl(QStringLiteral("about:blank")));
}

// Reached only with a live m_playerView, as m_web is used unchecked. A reload with a valid id
// counts two loads: the blank page, then the video.
void QVXVideoPlayerViewController::setAddress(const QUrl& address) {
    ++m_loads;
    m_address = address.toString() == QLatin1String("about:blank") ? QUrl() : address;
    m_web->setUrl(address);
}

} // namespace qv
