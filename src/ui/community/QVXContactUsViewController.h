#pragma once

#include "ui/shell/QVXViewController.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QWebEngineView;

namespace qv {

class WebView;

// The support page of the web site, signed in from the stored account where it can be. The page's
// file field is answered with our own panel, and the chosen file goes to the latest message of the
// player's support ticket; the page reloads once the upload is answered. Diagnostics go to stdout,
// never to the player; no credential or the salt ever does.
class QVXContactUsViewController : public QVXViewController {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXContactUsViewController");

    explicit QVXContactUsViewController(QWidget* parent = nullptr);
    ~QVXContactUsViewController() override;

    QString screenClass() const override { return kScreenClass; }
    void viewWillDisappear() override;
    QSize sizeHint() const override { return {900, 640}; }

    QLabel* titleLabel() const { return m_titleLabel; }
    // Null without the engine.
    QWebEngineView* webView() const { return m_webView; }
    // Host of the site used for the automatic login, and of the support service.
    QString urlWebSite() const { return m_urlWebSite; }
    QString urlSupport() const { return m_urlSupport; }

    void chooseFile();
    void getIDMessage(const QByteArray& data, const QString& fileName);

Q_SIGNALS:
    // After each upload answer with a body, when the page is asked to reload.
    void pageReloaded();

protected:
    void initView() override;

private:
    void onTicketAnswer(QNetworkReply* reply, const QString& email, const QByteArray& data,
                        const QString& fileName);
    void onUploadAnswer(QNetworkReply* reply, const QByteArray& data, const QString& fileName);
    // The site's sign-in for the stored account; none without one.
    std::optional<QUrl> signInAddress() const;
    QUrl pageAddress() const;
    static bool hasSupportAddress();
    // The file waits for the message being written and goes with it once it is sent.
    void holdForMessage(const QByteArray& data, const QString& fileName, const QString& text);
    void pageLoaded(bool ok);
    void urlChanged();
    // The site's sign-in ended (the server restarted): signs in again as on opening, then sends
    // what was typed.
    void signInAgain();
    void sendAfterSignIn();
    void releaseHeld();
    void tell(const QString& text);

    struct Held {
        QByteArray data;
        QString fileName;
    };

    QLabel* m_titleLabel = nullptr;
    QWebEngineView* m_webView = nullptr;
    WebView* m_web = nullptr;
    QNetworkAccessManager* m_network = nullptr;
    QString m_serverProtocol;
    QString m_urlWebSite;
    QString m_urlSupport;
    bool m_closed = false;
    std::optional<Held> m_held;
    // Read from the page when a file is chosen.
    QString m_attachToken;
    // Our own reload after an upload sends no held file.
    bool m_reloading = false;
    // idle; signingIn: the sign-in page is loading; sending: the message went again after it;
    // restoring: the sign-in was refused and the form it was typed in is loading; reattaching:
    // the sign-in page is loading for a file whose token was refused.
    enum class Resend { idle, signingIn, sending, restoring, reattaching };
    Resend m_resend = Resend::idle;
    // Once per file: a token refused again is not the sign-in's age.
    bool m_signedInForFile = false;
    QString m_unsent;
    QUrl m_formPage;
};

} // namespace qv
