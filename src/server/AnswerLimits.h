#pragma once

#include <QtGlobal>

namespace qv {

// The most the client reads from the server in one piece, on every road. Without them a broken or
// hostile server makes the client buffer until its memory or its event loop gives out.
struct AnswerLimits {
    // The largest real answer, a deal ranking of 10,000 rows with 20-letter nicknames and full game
    // ids, is 3.3 MB: this leaves room for five of it.
    static constexpr qint64 kMaxAnswerBytes = 16 * 1024 * 1024;
    // A reply routed over the socket carries a whole answer as one JSON string, its quotes escaped:
    // up to twice the answer.
    static constexpr qint64 kMaxSocketMessageBytes = 2 * kMaxAnswerBytes;
    // Servers send a message as one frame; a frame past this is refused from its header, unread.
    static constexpr qint64 kMaxSocketFrameBytes = kMaxSocketMessageBytes;
};

} // namespace qv
