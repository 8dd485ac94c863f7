#pragma once

#include <QByteArray>
#include <QUrl>

#include <optional>

namespace qv {

// The deal report page: its address and the JSON it is posted.
struct ReportDealSetup {
    QUrl url;
    std::optional<QByteArray> postData;
};

} // namespace qv
