#pragma once

#include "records/AuthorComments.h"

#include <QString>

#include <optional>

namespace qv {

// The deal result screen's opening properties, for the table and the lists that open it by its
// ScreenFactory name.
class DealResultScreen {
public:
    static inline const QString kScreenClass = QStringLiteral("QVXDealViewController");

    virtual ~DealResultScreen() = default;
    virtual void setDealID(const std::optional<QString>& dealID) = 0;
    virtual void setCategoryID(qint64 categoryID) = 0;
    virtual void setAuthor(const AuthorCommentsPtr& author) = 0;
    virtual void setIsClosedOrPlayed(bool closedOrPlayed) = 0;
    virtual void setIsFromArchive(bool fromArchive) = 0;
    virtual void setFromGame(bool fromGame) = 0;
    virtual void setPlayVoice(bool playVoice) = 0;
    virtual void setDontUpdateTraining(bool dontUpdate) = 0;
};

} // namespace qv
