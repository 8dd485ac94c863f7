#pragma once

#include "ui/shell/QVXViewController.h"

#include <QByteArray>
#include <QPointer>
#include <QUrl>

#include <optional>

class QWebEngineView;

namespace qv {

class JsonPostLoader;
class QVXRoundedButton;
class WebView;

// The deal report page: posts the report to the service's page and shows the HTML it answers,
// whatever its status, in a popup with a close button. The opener sets the address and the body
// (by property when it opens the screen by name).
class QVXReportDealViewController : public QVXViewController {
    Q_OBJECT
    Q_PROPERTY(QUrl url READ url WRITE setUrl)
    Q_PROPERTY(QByteArray postData READ postDataBytes WRITE setPostData)
public:
    static inline const QString kScreenClass = QStringLiteral("QVXReportDealViewController");
    // Whether a page of that many UTF-8 bytes fits the web view's in-memory load, which goes
    // through a base64 address of at most 2 MB.
    static bool fitsWebView(qsizetype utf8Bytes);

    explicit QVXReportDealViewController(QWidget* parent = nullptr);
    ~QVXReportDealViewController() override;

    static void registerScreen();
    QString screenClass() const override { return kScreenClass; }
    QSize sizeHint() const override { return {800, 600}; }

    QUrl url() const { return m_url; }
    void setUrl(const QUrl& url) { m_url = url; }
    const std::optional<QByteArray>& postData() const { return m_postData; }
    QByteArray postDataBytes() const { return m_postData.value_or(QByteArray()); }
    void setPostData(const QByteArray& data) { m_postData = data; }

    // Null without the engine.
    QWebEngineView* webview() const { return m_webview; }
    QVXRoundedButton* closeBtn() const { return m_closeBtn; }
    // The HTML last put in the web view, and its base address.
    const std::optional<QString>& shownHtml() const { return m_shownHtml; }
    QUrl shownBase() const { return m_shownBase; }

    void viewDidAppear() override;
    void viewWillDisappear() override;
    void onCloseBtn();

Q_SIGNALS:
    // The answer's page went into the web view.
    void pageShown();

protected:
    void initView() override;

private:
    QUrl m_url;
    std::optional<QByteArray> m_postData;
    // Bumped at every post and at closing, so that an older answer is dropped.
    quint64 m_generation = 0;
    std::optional<QString> m_shownHtml;
    QUrl m_shownBase;
    QPointer<JsonPostLoader> m_loader;
    QWebEngineView* m_webview = nullptr;
    WebView* m_web = nullptr;
    QVXRoundedButton* m_closeBtn = nullptr;
};

} // namespace qv
