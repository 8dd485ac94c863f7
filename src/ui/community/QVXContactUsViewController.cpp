#include "ui/community/QVXContactUsViewController.h"

#include "accounts/AccountsManager.h"
#include "community/SupportRequests.h"
#include "platform/Config.h"
#include "platform/Localization.h"
#include "server/CoreServer.h"
#include "session/QVCore.h"
#include "ui/kit/ConsoleLog.h"
#include "ui/kit/FileOpenPanel.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/kit/WebEngine.h"
#include "ui/shell/QVXPopupManager.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <functional>

namespace qv {

namespace {

void print(const QString& line) {
    ConsoleLog::line(line);
}

// Applies to the ticket request and the upload alike. Qt counts it as time without any bytes
// moving, so a slow upload that still progresses is not cut off after the 60,000 ms.
constexpr int kTimeoutMs = 60 * 1000;

// Whether the page holds a message being written that was not sent yet, and the token it carries
// for the player's files.
const QString kPageState =
    QStringLiteral("[Array.prototype.some.call(document.querySelectorAll('textarea'),"
                   "function(t){return t.value.trim().length>0;}),"
                   "(function(){var t=document.querySelector('input[name=\"%1\"]');return t?t.value:'';})()]")
        .arg(SupportRequests::kAttachTokenField);

// The page's address says so when a Send found the site's sign-in ended.
const QString kSignedOut = QStringLiteral("signedOut");

const QString kTyped =
    QStringLiteral("(function(){var t=document.querySelector('form textarea');return t?t.value:'';})()");

// What was typed goes back into the page's form: sent when the page is signed in (2), else kept
// there with the page's line (1); 0 without a form.
QString refill(const QString& typed, bool send) {
    return QStringLiteral("(function(t){var a=document.querySelector('form textarea'),"
                          "b=document.querySelector('form button[type=submit]'),"
                          "k=document.querySelector('input[name=\"%1\"]');"
                          "if(!a)return 0;a.value=t;"
                          "if(%2&&b&&k&&k.value){b.click();return 2;}"
                          "var s=document.getElementById('%3');if(s)s.hidden=false;return 1;})(%4[0])")
        .arg(SupportRequests::kAttachTokenField, send ? QStringLiteral("true") : QStringLiteral("false"),
             kSignedOut, QString::fromUtf8(QJsonDocument(QJsonArray{typed}).toJson(QJsonDocument::Compact)));
}

// Each known type sets the kind; there is no default branch, so a type outside these three would
// keep the kind LoginAccount starts with. The ID, token and password are copied whatever the kind
// is.
SupportRequests::LoginAccount loginAccount(const Account& account) {
    SupportRequests::LoginAccount login;
    switch (account.type()) {
    case AccountType::Quavindel:
        login.kind = SupportRequests::AccountKind::password;
        break;
    case AccountType::Facebook:
        login.kind = SupportRequests::AccountKind::facebook;
        break;
    case AccountType::Apple:
        login.kind = SupportRequests::AccountKind::apple;
        break;
    }
    login.fbID = account.fbID();
    login.token = account.token();
    login.password = account.password();
    return login;
}

// The two strings fill %1 and %2 in one pass and the number then takes %3, giving for instance
// "*** Request GetIDMessage error : Connection refused (1) ***".
QString failure(const char* name, QNetworkReply* reply) {
    return QStringLiteral("*** Request %1 error : %2 (%3) ***")
        .arg(QLatin1String(name), reply->errorString())
        .arg(int(reply->error()));
}

} // namespace

QVXContactUsViewController::QVXContactUsViewController(QWidget* parent)
    : QVXViewController(parent) {}

QVXContactUsViewController::~QVXContactUsViewController() {
    // The view still tells of its page as it goes: it goes while this screen is whole, told nothing.
    m_closed = true;
    if (m_web) {
        QWidget* view = m_web->widget();
        m_web = nullptr;
        QObject::disconnect(view, nullptr, this, nullptr);
        delete view;
    }
    print(QStringLiteral("QVXContactUsVC deinit"));
}

std::optional<QUrl> QVXContactUsViewController::signInAddress() const {
    const PlayerInfoPtr player = QVCore::sharedCore().player();
    const AccountPtr account = AccountsManager::sharedInstance().currentAccount();
    if (!player || !account)
        return std::nullopt;
    return SupportRequests::autoLogin(m_serverProtocol, m_urlWebSite, loginAccount(*account),
                                      player->playerID(), Config::sharedCipherKey());
}

bool QVXContactUsViewController::hasSupportAddress() {
    const PlayerInfoPtr player = QVCore::sharedCore().player();
    return player && player->email() && !player->email()->isEmpty();
}

QUrl QVXContactUsViewController::pageAddress() const {
    return signInAddress().value_or(
        SupportRequests::homePage(m_serverProtocol, Config::string(QStringLiteral("productSiteHost"))));
}

void QVXContactUsViewController::initView() {
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, QVColors::lightBackground());
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // Right of the main screen's back button, clear of its focus frame.
    auto* heading = new QHBoxLayout;
    heading->setContentsMargins(136, 12, 46, 10);
    m_titleLabel = new QLabel(L(QStringLiteral("contactQuavindel")), this);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(UIDefs::lightFontOfSize(22));
    ViewUtils::setPaletteColor(m_titleLabel, QPalette::WindowText, QVColors::textOnBackground());
    heading->addWidget(m_titleLabel, 1);
    root->addLayout(heading);

    const CoreServer& server = QVCore::sharedCore().coreServer();
    m_serverProtocol = server.protocolStr();
    const QString current = server.server().host();
    const bool production = !current.isEmpty() && current == CoreServer::productionServer().host();
    const SupportRequests::Hosts hosts = SupportRequests::hosts(production);
    m_urlWebSite = hosts.site;
    m_urlSupport = hosts.support;

    m_network = new QNetworkAccessManager(this);
    // Nothing of the visit (history, cookies, cache) outlives the screen; the page's file field
    // opens our own panel.
    m_web = WebEngine::makeView(this, {.privateProfile = true, .onFileField = [this] { chooseFile(); }});
    if (WebEngine::isEngineView(m_web))
        m_webView = static_cast<QWebEngineView*>(m_web->widget());
    root->addWidget(m_web->widget(), 1);
    m_web->onLoadFinished(this, [this](bool ok) { pageLoaded(ok); });
    m_web->onUrlChanged(this, [this] { urlChanged(); });

    m_web->load(pageAddress());
}

// Does its work once: m_web is null if the view was never built, and m_closed blocks a second
// pass. Requests already sent carry on while this object lives; only their popups and the reload
// are suppressed.
void QVXContactUsViewController::viewWillDisappear() {
    QVXViewController::viewWillDisappear();
    if (!m_web || m_closed)
        return;
    // Set before stop() and the blank page, because a load ending as a result of either must not
    // make pageLoaded send a held file.
    m_closed = true;
    m_web->stop();
    m_web->setUrl(QUrl(QStringLiteral("about:blank")));
    m_web->widget()->close();
}

void QVXContactUsViewController::chooseFile() {
    if (m_closed)
        return;
    // The ticket is found by the player's address: without one (a guest's account) a file could
    // not reach it, so he is told before he picks one.
    if (!hasSupportAddress()) {
        tell(L(QStringLiteral("attachmentNeedsEmail")));
        return;
    }
    const std::optional<QString> path = FileOpenPanel::chooseFile(
        this, {QStringLiteral("jpeg"), QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("zip"),
               QStringLiteral("rar"), QStringLiteral("pbn"), QStringLiteral("pdf"), QStringLiteral("gif"),
               QStringLiteral("bmp")});
    if (!path || path->isEmpty())
        return;
    if (QFileInfo(*path).size() > SupportRequests::kMaxAttachmentBytes) {
        QVXPopupManager::sharedManager().showInfoPopup(
            L(QStringLiteral("Information")),
            L(QStringLiteral("attachmentTooLarge")).arg(SupportRequests::kMaxAttachmentBytes / (1024 * 1024)),
            L(QStringLiteral("Ok")), {});
        return;
    }
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        print(QStringLiteral("No file datas"));
        return;
    }
    const qint64 size = file.size();
    // It may have grown since it was chosen.
    if (size > SupportRequests::kMaxAttachmentBytes)
        return;
    const uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
    const QByteArray data = mapped ? QByteArray(reinterpret_cast<const char*>(mapped), size) : file.readAll();
    if (size > 0 && data.size() != size) {
        print(QStringLiteral("No file datas"));
        return;
    }
    const QString fileName = QFileInfo(*path).fileName();
    if (!m_webView) {
        getIDMessage(data, fileName);
        return;
    }
    // Reloading the page after the upload would lose a message being written, and the file was meant
    // for that message: it waits until the message is sent.
    m_web->runJavaScript(kPageState, this, [this, data, fileName](const QVariant& state) {
        if (m_closed)
            return;
        const QVariantList page = state.toList();
        m_attachToken = page.value(1).toString();
        if (page.value(0).toBool())
            holdForMessage(data, fileName, L(QStringLiteral("attachmentWithMessage")).arg(fileName));
        else
            getIDMessage(data, fileName);
    });
}

void QVXContactUsViewController::holdForMessage(const QByteArray& data, const QString& fileName,
                                                const QString& text) {
    // A second file takes the first one's place: the player is told which one goes.
    const bool told = m_held && m_held->fileName == fileName;
    m_held = Held{data, fileName};
    if (!told)
        tell(text);
}

void QVXContactUsViewController::pageLoaded(bool ok) {
    if (m_reloading) {
        m_reloading = false;
        return;
    }
    // The page that says the sign-in ended is still the one the message was typed on.
    if (m_closed || m_web->url().fragment() == kSignedOut)
        return;
    switch (m_resend) {
    case Resend::signingIn:
        m_resend = Resend::sending;
        sendAfterSignIn();
        return;
    case Resend::restoring:
        m_resend = Resend::idle;
        m_web->runJavaScript(refill(m_unsent, false), this, [](const QVariant&) {});
        m_unsent.clear();
        return;
    case Resend::sending:
    case Resend::reattaching:
        m_resend = Resend::idle;
        break;
    case Resend::idle:
        break;
    }
    if (!ok || !m_held)
        return;
    // A page after the one the file was chosen on: the message was sent, the file goes to it.
    releaseHeld();
}

void QVXContactUsViewController::releaseHeld() {
    const Held held = *m_held;
    m_held.reset();
    // The token is the page's own: a sign-in made again since the file was chosen has a new one.
    m_web->runJavaScript(kPageState, this, [this, held](const QVariant& state) {
        if (m_closed)
            return;
        const QString token = state.toList().value(1).toString();
        if (!token.isEmpty())
            m_attachToken = token;
        getIDMessage(held.data, held.fileName);
    });
}

void QVXContactUsViewController::urlChanged() {
    if (m_closed || m_web->url().fragment() != kSignedOut)
        return;
    // Refused again right after signing in again: the page keeps the form and says why.
    if (m_resend == Resend::sending)
        m_resend = Resend::idle;
    else if (m_resend == Resend::idle)
        signInAgain();
}

void QVXContactUsViewController::signInAgain() {
    const std::optional<QUrl> address = signInAddress();
    if (!address)
        return;
    m_formPage = m_web->url().adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery);
    m_resend = Resend::signingIn;
    m_web->runJavaScript(kTyped, this, [this, address = *address](const QVariant& typed) {
        if (m_closed)
            return;
        m_unsent = typed.toString();
        m_web->load(address);
    });
}

void QVXContactUsViewController::sendAfterSignIn() {
    m_web->runJavaScript(refill(m_unsent, true), this, [this](const QVariant& result) {
        if (m_closed)
            return;
        const int done = result.toInt();
        if (done == 0) {
            // No form: the sign-in was refused. Back to the form, with what was typed in it.
            m_resend = Resend::restoring;
            m_web->load(m_formPage);
            return;
        }
        if (done == 1)
            m_resend = Resend::idle;
        m_unsent.clear();
    });
}

void QVXContactUsViewController::tell(const QString& text) {
    if (m_closed)
        return;
    QVXPopupManager::sharedManager().showInfoPopup(L(QStringLiteral("Information")), text,
                                                   L(QStringLiteral("Ok")), {});
}

void QVXContactUsViewController::getIDMessage(const QByteArray& data, const QString& fileName) {
    const PlayerInfoPtr player = QVCore::sharedCore().player();
    if (!player)
        return;
    if (!hasSupportAddress()) {
        tell(L(QStringLiteral("attachmentNeedsEmail")));
        return;
    }
    const QString email = *player->email();
    const QUrl url = SupportRequests::ticketAddress(m_serverProtocol, m_urlSupport, email);
    if (!url.isValid())
        return;
    QNetworkRequest request(url);
    const QByteArray json = "application/json; charset=utf-8";
    request.setHeader(QNetworkRequest::ContentTypeHeader, json);
    request.setRawHeader("Accept", json);
    request.setTransferTimeout(kTimeoutMs);
    QNetworkReply* reply =
        m_network->post(request, SupportRequests::ticketBody(email, SupportRequests::supportSalt()));
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, email, data, fileName] { onTicketAnswer(reply, email, data, fileName); });
}

void QVXContactUsViewController::onTicketAnswer(QNetworkReply* reply, const QString& email,
                                                const QByteArray& data, const QString& fileName) {
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError)
        print(failure("GetIDMessage", reply));
    const QByteArray body = reply->readAll();
    if (body.isEmpty()) {
        tell(L(QStringLiteral("attachmentFailed")));
        return;
    }
    const SupportRequests::MessageChoice choice = SupportRequests::chooseMessage(body);
    switch (choice.error) {
    case SupportRequests::TicketError::notJson:
        print(QStringLiteral("Received not-well-formatted JSON"));
        tell(L(QStringLiteral("attachmentFailed")));
        return;
    case SupportRequests::TicketError::noTicket:
        print(QStringLiteral("ERROR : No ticket"));
        // Nothing written to the support yet: the file goes with the first message.
        holdForMessage(data, fileName, L(QStringLiteral("attachmentNeedsMessage")).arg(fileName));
        return;
    case SupportRequests::TicketError::noMessages:
        print(QStringLiteral("ERROR : No messages"));
        holdForMessage(data, fileName, L(QStringLiteral("attachmentNeedsMessage")).arg(fileName));
        return;
    case SupportRequests::TicketError::none:
        break;
    }
    print(QString::number(choice.messageID));

    const QUrl url = SupportRequests::attachAddress(m_serverProtocol, m_urlSupport, choice.messageID);
    if (!url.isValid())
        return;
    const QString boundary = SupportRequests::newBoundary();
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QString(QStringLiteral("multipart/form-data; boundary=") + boundary));
    request.setTransferTimeout(kTimeoutMs);
    QNetworkReply* upload = m_network->post(
        request, SupportRequests::multipartBody(SupportRequests::attachFields(email, m_attachToken), boundary,
                                                data, QString(), fileName));
    connect(upload, &QNetworkReply::finished, this,
            [this, upload, data, fileName] { onUploadAnswer(upload, data, fileName); });
}

void QVXContactUsViewController::onUploadAnswer(QNetworkReply* reply, const QByteArray& data,
                                                const QString& fileName) {
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError)
        print(failure("SendFileDatas", reply));
    // The token of a sign-in the server forgot (it restarted): signed in again, the file goes
    // once more with the new one.
    const bool refused = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 403;
    const std::optional<QUrl> address = signInAddress();
    if (refused && !m_closed && !m_signedInForFile && m_resend == Resend::idle && address) {
        m_signedInForFile = true;
        m_held = Held{data, fileName};
        m_resend = Resend::reattaching;
        m_web->load(*address);
        return;
    }
    m_signedInForFile = false;
    const QByteArray body = reply->readAll();
    if (body.isEmpty()) {
        tell(L(QStringLiteral("attachmentFailed")));
        return;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        print(QStringLiteral("Received not-well-formatted JSON"));
    else
        print(QString::fromUtf8(doc.toJson(QJsonDocument::Indented)));
    if (m_closed)
        return;
    m_reloading = true;
    m_web->reload();
    Q_EMIT pageReloaded();
}

} // namespace qv
