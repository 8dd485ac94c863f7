#pragma once

#include <QList>
#include <QString>

namespace qv {

// One web link in a message: where it stands (UTF-16 units) and the address it opens.
struct ChatLink {
    qsizetype start = 0;
    qsizetype length = 0;
    QString url;

    bool operator==(const ChatLink&) const = default;
};

// Finds the web links in other players' texts. Only http and https addresses and "www." names
// (opened as http) count; every other scheme stays text. Each occurrence is found where it stands,
// so a link written twice is found twice.
class ChatLinkFinder {
public:
    ChatLinkFinder() = delete;

    static QList<ChatLink> links(const QString& text);
    // Whether an address may be opened from a message: http or https with a host.
    static bool isOpenable(const QString& url);
};

} // namespace qv
