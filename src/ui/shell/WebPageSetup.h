#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace qv {

// A web page screen (QVXWebViewController, QVXWKWebViewController).
struct WebPageSetup {
    QUrl url;
    std::optional<QString> titleLabel;
    std::optional<QByteArray> postData;
    bool showCloseBtn = false;
    bool hideNavButtons = false;
    bool shouldCache = false;
};

} // namespace qv
